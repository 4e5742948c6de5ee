#include "FuzzClient.h"

#include "claims/HandRecord.h"
#include "claims/Score.h"
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/Process.h"
#include "support/ClientState.h"
#include "support/FakeHall.h"
#include "table/SeatRec.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QListWidget>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace FuzzClient {

void Start() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // kept to the end: the process ends without tearing Qt down
    ClientState::Reset();
    ClientState::FreshProgramFolder();
    ClientState::BuildTable();
    MainForm::instance().ConnectTableInput();
    HallTitle = QStringLiteral("Orvik山庄");
    new FakeHall(HallTitle); // kept to the end, like the application
}

void Fresh(Mode mode) {
    Clock::InstallFake();
    QFile::remove(HandRecordPath()); // the hands of this input only, as a fresh start leaves it
    ResetNetBuffers();
    ClientState::ResetTable();
    // The account the practice table's seeds give the client: with it the seating finds the local seat,
    // so the inputs reach the local player's paths (prompts, time-outs, its own hand).
    custom[0].name = CmdLineUser = QStringLiteral("player");
    WatchMode = mode == Mode::Watch ? -1 : 0;
    RobotMode = mode == Mode::Robot ? -1 : 0;
    if (RobotMode) TurnTime = 1;
    NeedLogin = LinkUp = false;
    LoginSent = 0;
    g_bCanRecon = 0;
    MsgBox::ClearRecorded();
    // The settlement sheet and the hand history start empty, as in a fresh client; their lines would
    // otherwise pile up over the run and slow every later input. Emptying their lists is much cheaper
    // than building the windows again.
    for (QWidget* w : {Score::exists() ? static_cast<QWidget*>(&Score::instance()) : nullptr,
                       Hero::exists() ? static_cast<QWidget*>(&Hero::instance()) : nullptr})
        if (w)
            for (QListWidget* l : w->findChildren<QListWidget*>())
                l->clear();
    MainForm& f = MainForm::instance();
    f.Winsock1.SetFake(true);
    f.Winsock1.SetFakeState(Winsock::sckConnected);
    f.Winsock1.TakeFakeSent();
}

void Feed(const uint8_t* data, size_t size) {
    MainForm& f = MainForm::instance();
    const size_t frames = size / kFrameSize;
    try {
        f.Winsock1.FakeReceive(
            QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(frames * kFrameSize)));
        for (size_t i = 0; i < frames + 3; ++i) {
            f.TimerBong_Timer();
            Clock::Advance(50);
        }
        // Countdowns step by seconds of the time of day: let a running one run out.
        for (int i = 0; i < 12 && (CountdownOn || HandEndOn); ++i) {
            Clock::Advance(1000);
            f.TimerBong_Timer();
        }
    } catch (const Process::Ended& e) {
        if (e.code != 0) {
            std::fprintf(stderr, "the client ended through a fault handler (code %d)\n", e.code);
            std::abort();
        }
    }
    f.Winsock1.TakeFakeSent();
    // What the input showed (the score sheet) is hidden before Qt may paint it: painting is not the
    // code under test, and a fresh start shows none of it.
    for (QWidget* w : QApplication::topLevelWidgets())
        w->hide();
    QCoreApplication::processEvents(); // posts to the hall, deferred deletes
}

} // namespace FuzzClient
