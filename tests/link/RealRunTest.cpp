// The real client process, started with a hall command line, logs in to the scripted server on loopback.
#include "platform/Profile.h"
#include "platform/Timer.h"
#include "support/ClientState.h"
#include "support/FakeHall.h"
#include "support/FrameBuilder.h"
#include "support/ScriptedServer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace FB = FrameBuilder;

namespace {

// Starts the table program as a child process with its own home directory and follows it from the
// command line to the login, the heartbeat and an answer to the hall. The fake hall and the
// scripted server must be up first, because their caption and port go into the command line. The
// child runs on real time, so each step waits for an event with a limit.
TEST(RealRunTest, ClientLogsInKeepsTheLinkAliveAndAnswersTheHall) {
    ClientState::Reset(); // shares this program's window-link directory with the child
    Timer::SetManual(false);
    const QString bin = qEnvironmentVariable("TESMOR_BIN_DIR");
    ASSERT_FALSE(bin.isEmpty()) << "run through ctest";
    QTemporaryDir home;
    // The process id makes both captions unique, so runs side by side do not find each other's
    // windows.
    const QString tag = QString::number(QCoreApplication::applicationPid());
    const QString hallCaption = QStringLiteral("Hall-") + tag;
    const QString tableCaption = QStringLiteral("Table-") + tag;
    const QString settings = home.filePath(QStringLiteral("settings.ini"));
    // Written before the client starts, so that it comes up under the captions used here; the
    // table caption is the address for the hall's question below.
    Profile::WriteString(QStringLiteral("settings"), QStringLiteral("HallCaption"), hallCaption, settings);
    Profile::WriteString(QStringLiteral("settings"), QStringLiteral("TableCaption"), tableCaption, settings);

    FakeHall hall(hallCaption);
    ASSERT_TRUE(hall.listening());
    ScriptedServer server;
    server.When(18, {FB::Make(18, 1, {0, 0, 0, 1})});

    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TESMOR_HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    client.setProcessEnvironment(env);
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString line = QStringLiteral("player1$TK-123456$127.0.0.1$%1$Room$0$$0$$$0$%2$$0$0$")
                             .arg(server.port())
                             .arg(hallCaption);
    client.start(bin + QStringLiteral("/tesmor-table"), {line});
    ASSERT_TRUE(client.waitForStarted(5000));

    ASSERT_TRUE(WaitUntil([&] { return server.CountOf(18) == 1; }, 10000)) << "no login frame";
    // Starts all zero, so comparing the whole frame also catches stray bytes outside the command,
    // byte 14, the name from byte 16 and the ticket from byte 32.
    Frame want{};
    want[3] = 18;
    want[14] = 1;
    const QByteArray name("player1"), ticket("TK-123456");
    for (int i = 0; i < name.size(); ++i)
        want[static_cast<size_t>(16 + i)] = static_cast<uint8_t>(name[i]);
    for (int i = 0; i < ticket.size(); ++i)
        want[static_cast<size_t>(32 + i)] = static_cast<uint8_t>(ticket[i]);
    EXPECT_TRUE(server.Received()[0] == want) << "login frame differs"; // never print the ticket

    EXPECT_TRUE(WaitUntil([&] { return hall.CountOf(0x303) >= 1; }, 5000)) << "hall not told of the login";
    EXPECT_GE(hall.CountOf(0x16), 1);
    EXPECT_GE(hall.Restores(), 1);

    // The heartbeat every 5 s.
    EXPECT_TRUE(WaitUntil([&] { return server.CountOf(24) >= 1; }, 8000)) << "no keep-alive";

    // The hall asks whether a hand is played: no, idle.
    hall.Clear();
    EXPECT_TRUE(FakeHall::PostToClient(tableCaption, 0x465));
    EXPECT_TRUE(WaitUntil([&] { return hall.CountOf(0x400) == 1; }, 5000));

    client.kill();
    // Lets the process finish before its temporary home is removed.
    client.waitForFinished(3000);
}

} // namespace
