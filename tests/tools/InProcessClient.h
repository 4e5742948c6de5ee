#pragma once
// The practice server and the client's table window in one test process: fresh client state and program
// folder, the hall caption both sides use, and the main tick driven while waiting.
#include "Server.h"

#include "link/MainForm.h"
#include "platform/Profile.h"
#include "platform/Settings.h"
#include "support/ClientState.h"
#include "support/ScriptedServer.h"

#include <QCoreApplication>
#include <functional>

// Options of a server that leaves the client to the test: no pauses, seed 5.
inline PracticeServer::Options InProcessPractice(const QString& hallName, const QByteArray& ticket) {
    ClientState::Reset();
    ClientState::FreshProgramFolder();
    const QString hall = QStringLiteral("%1-%2").arg(hallName).arg(QCoreApplication::applicationPid());
    Profile::WriteString(QStringLiteral("settings"), QStringLiteral("HallCaption"), hall,
                         Settings::FilePath());
    PracticeServer::Options o;
    o.startClient = false;
    o.ticket = ticket;
    o.table.seed = 5;
    o.table.timeScale = 0;
    o.hallTitle = hall;
    return o;
}

// Runs the client's main tick until done() or ms have passed.
inline bool TickUntil(MainForm& f, const std::function<bool()>& done, int ms = 10000) {
    return WaitUntil(
        [&] {
            f.TimerBong_Timer();
            return done();
        },
        ms);
}
