// Timer, socket control, second-instance lock and message boxes.
#include "platform/MsgBox.h"
#include "platform/SingleInstance.h"
#include "platform/Timer.h"
#include "platform/Winsock.h"
#include "support/ScriptedServer.h"

#include <QCoreApplication>
#include <QLockFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(TimerTest, EnabledAndIntervalAndOneTickAtATime) {
    Timer::SetManual(false);
    // The handler's 30 ms wait is several times this interval, so timeouts fall due while it still
    // runs; a re-entry would find inside set and count as nested.
    Timer t(5);
    int ticks = 0, nested = 0;
    bool inside = false;
    t.onTimer = [&] {
        ++ticks;
        if (inside) ++nested;
        inside = true;
        // A wait that processes events inside the handler: further timeouts must not re-enter.
        WaitUntil([] { return false; }, 30);
        inside = false;
    };
    EXPECT_FALSE(t.Enabled());
    // The condition is never true, so this just lets events run for the given time.
    WaitUntil([] { return false; }, 20);
    EXPECT_EQ(ticks, 0) << "off when created";
    t.setEnabled(true);
    EXPECT_TRUE(WaitUntil([&] { return ticks >= 2; }, 2000));
    EXPECT_EQ(nested, 0);
    t.setEnabled(false);
    // Taken after the timer is off, so any later tick shows as a difference.
    const int seen = ticks;
    WaitUntil([] { return false; }, 30);
    EXPECT_EQ(ticks, seen);
    // A plain QTimer with interval 0 fires on every pass of the event loop; this Timer must stay
    // silent instead, even when enabled.
    t.setInterval(0);
    t.setEnabled(true);
    WaitUntil([] { return false; }, 30);
    EXPECT_EQ(ticks, seen) << "interval 0 never ticks";
}

TEST(TimerTest, AHandlerSwitchingItselfOffStaysOffAndOffOnKeepsTicking) {
    Timer::SetManual(false);
    Timer self(5), bong(5);
    int selfTicks = 0, bongTicks = 0;
    self.onTimer = [&] {
        ++selfTicks;
        // The timer must not be started again after the handler returns, or this choice would be
        // lost.
        self.setEnabled(false);
    };
    bong.onTimer = [&] {
        ++bongTicks;
        bong.setEnabled(false);
        // Off and on within one tick must leave the timer running, so its state has to be read
        // after the handler and not before.
        bong.setEnabled(true);
    };
    self.setEnabled(true);
    bong.setEnabled(true);
    // Three ticks of bong at the same interval give self ample time for a second, unwanted tick.
    EXPECT_TRUE(WaitUntil([&] { return bongTicks >= 3; }, 2000));
    EXPECT_EQ(selfTicks, 1);
    EXPECT_FALSE(self.Enabled());
    EXPECT_TRUE(bong.Enabled());
}

TEST(WinsockTest, ConnectSendReceiveAndClose) {
    QTcpServer server;
    // Port 0 lets the system pick a free port, which serverPort() then tells.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    Winsock w;
    QByteArray got;
    int closes = 0;
    // Appended, because TCP may deliver the three bytes in more than one piece.
    w.onDataArrival = [&](int64_t) { got += w.GetData(); };
    w.onClose = [&] { ++closes; };
    EXPECT_EQ(w.State(), Winsock::sckClosed);
    w.RemoteHost = QStringLiteral("127.0.0.1");
    w.RemotePort = server.serverPort();
    w.Connect();
    // Both ends are awaited: the client can be connected before the server has queued the
    // connection, and nextPendingConnection() would then return null.
    ASSERT_TRUE(WaitUntil(
        [&] { return w.State() == Winsock::sckConnected && server.hasPendingConnections(); }, 3000));
    QTcpSocket* peer = server.nextPendingConnection();
    w.SendData(QByteArray("hello"));
    ASSERT_TRUE(WaitUntil([&] { return peer->bytesAvailable() >= 5; }, 3000));
    EXPECT_EQ(peer->readAll(), QByteArray("hello"));
    peer->write("abc");
    ASSERT_TRUE(WaitUntil([&] { return got.size() >= 3; }, 3000));
    EXPECT_EQ(got, QByteArray("abc"));
    peer->disconnectFromHost();
    ASSERT_TRUE(WaitUntil([&] { return closes == 1; }, 3000));
    EXPECT_EQ(w.State(), Winsock::sckClosing) << "the peer closed; our Close is still due";
    w.Close();
    EXPECT_EQ(w.State(), Winsock::sckClosed);
}

TEST(WinsockTest, HighPortsAndOurOwnCloseRaiseNoCloseEvent) {
    QTcpServer server;
    // A port above 32767 is an ordinary port.
    quint16 port = 0;
    // Takes the first free port of 40000 to 40099. Held in a signed 16-bit number, 40000 would
    // turn into -25536.
    for (quint16 p = 40000; p < 40100 && !port; ++p)
        if (server.listen(QHostAddress::LocalHost, p)) port = p;
    ASSERT_NE(port, 0);
    Winsock w;
    int closes = 0;
    w.onClose = [&] { ++closes; };
    w.RemoteHost = QStringLiteral("127.0.0.1");
    w.RemotePort = port;
    w.Connect();
    ASSERT_TRUE(WaitUntil([&] { return w.State() == Winsock::sckConnected; }, 3000));
    w.Close();
    // Leaves time for a late close event, which would otherwise go uncounted.
    WaitUntil([] { return false; }, 30);
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(w.State(), Winsock::sckClosed);
}

TEST(WinsockTest, RefusedConnectionIsNotConnected) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    // The port was free a moment ago and nobody listens on it once the server closes, so the
    // connection is refused.
    const quint16 port = server.serverPort();
    server.close();
    Winsock w;
    w.RemoteHost = QStringLiteral("127.0.0.1");
    w.RemotePort = port;
    w.Connect();
    ASSERT_TRUE(WaitUntil([&] { return w.State() == Winsock::sckError; }, 3000));
    w.SendData(QByteArray("x")); // ignored, no crash
    w.Close();
    EXPECT_EQ(w.State(), Winsock::sckClosed);
}

TEST(SingleInstanceTest, ALiveLockRefusesAndAnUnwritableFolderDoesNot) {
    QTemporaryDir dir;
    {
        // The lock must bear the name that Acquire uses. It is released at the end of this block,
        // which is what lets the next Acquire succeed.
        QLockFile other(dir.filePath(QStringLiteral("tesmor-table.lock")));
        ASSERT_TRUE(other.tryLock(0));
        EXPECT_FALSE(SingleInstance::Acquire(dir.path()));
    }
    EXPECT_TRUE(SingleInstance::Acquire(dir.path()));
    SingleInstance::Release();
    // No lock file can be made in a folder that does not exist, yet the answer is yes: only a lock
    // held by somebody else refuses the start.
    EXPECT_TRUE(SingleInstance::Acquire(dir.filePath(QStringLiteral("missing"))));
    SingleInstance::Release();
}

TEST(MsgBoxTest, InterceptedBoxesAreRecorded) {
    MsgBox::Intercept(true);
    // Boxes recorded by earlier tests would upset the count below.
    MsgBox::ClearRecorded();
    MsgBox::Show(QStringLiteral("本游戏需从游戏大厅中启动！"), QStringLiteral("警告"));
    ASSERT_EQ(MsgBox::Recorded().size(), 1u);
    EXPECT_EQ(MsgBox::Recorded()[0].title, QStringLiteral("警告"));
}

} // namespace
