// The SOCKS5 connector: against microsocks on loopback, and against scripted proxy replies.
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/Mod_Proxy.h"
#include "link/frmReconnect.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "support/ClientState.h"
#include "support/FakeHall.h"
#include "support/FrameBuilder.h"
#include "support/ScriptedServer.h"
#include "table/NewGame.h"
#include "table/SeatRec.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

namespace FB = FrameBuilder;

namespace {

// Runs the SOCKS5 handshake in two ways: through a real microsocks process to a scripted server,
// and over a fake socket fed with reply bytes by hand. ProxyConnect waits for the TCP connection
// and sends the greeting; complete replies then move the handshake on to the credentials if asked
// for, the CONNECT request and at last the login or reconnect frame. Progress is kept in globals
// such as ProxyStep, ProxyDone and the receive ring, so SetUp resets the client state before each
// test.
QByteArray bytes(std::initializer_list<int> v) {
    QByteArray b;
    for (int x : v)
        b.append(static_cast<char>(x));
    return b;
}

std::vector<QString> boxes() {
    std::vector<QString> out;
    for (const auto& m : MsgBox::Recorded())
        out.push_back(m.text);
    return out;
}

class ProxyTest : public ::testing::Test {
  protected:
    // The fake hall is created under the same title that HallTitle holds, and the player's name is
    // set before the login frame is built. ProxyHost is left to the tests that open real sockets,
    // as the fake one needs no address.
    void SetUp() override {
        ClientState::Reset();
        ClientState::FreshProgramFolder();
        HallTitle = QStringLiteral("Orvik山庄");
        hall = std::make_unique<FakeHall>(HallTitle);
        NewGame::CreateDeskControls();
        custom[0].name = QStringLiteral("player1");
        form().BuildLoginFrame();
        ProxyType = 5;
        ProxyAuth.user = QStringLiteral("tesmor");
        ProxyAuth.password = QStringLiteral("s3cret-pw");
        GameServer.host = QStringLiteral("127.0.0.1");
    }
    MainForm& form() { return MainForm::instance(); }
    Winsock& sock() { return form().Winsock1; }
    // Fake socket: the proxy accepts the TCP connection as soon as events are processed.
    void connectFake() {
        sock().SetFake(true);
        // ProxyConnect does not return until its wait is over, so the state change has to be
        // queued before the call. A zero timer runs as soon as that wait processes events.
        QTimer::singleShot(0, [this] { sock().SetFakeState(Winsock::sckConnected); });
        Mod_Proxy::ProxyConnect(sock());
    }
    std::unique_ptr<FakeHall> hall;
};

// microsocks on a free loopback port, with a user name and password.
class Microsocks {
  public:
    // Listening on port 0 makes the system choose a free port; the probe is closed again so that
    // microsocks can bind it. If the program is missing or does not start, ready stays false and
    // the tests stop at their first assertion.
    Microsocks(const QString& user, const QString& pass) {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
        probe.close();
        const QString bin = QStandardPaths::findExecutable(QStringLiteral("microsocks"));
        if (bin.isEmpty()) return;
        proc.start(bin, {QStringLiteral("-i"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                         QString::number(port), QStringLiteral("-u"), user, QStringLiteral("-P"), pass});
        if (!proc.waitForStarted(3000)) return;
        // Ready once it accepts connections.
        ready = WaitUntil(
            [&] {
                // A fresh socket for each try, because tries made before the proxy listens are
                // refused. One try takes at most 100 ms, all of them together about 3 s.
                QTcpSocket s;
                s.connectToHost(QHostAddress::LocalHost, port);
                return s.waitForConnected(100);
            },
            3000);
    }
    ~Microsocks() {
        // Waits for the killed process to finish, so that QProcess is not destroyed while its
        // child still runs.
        proc.kill();
        proc.waitForFinished(2000);
    }
    QProcess proc;
    quint16 port = 0;
    bool ready = false;
};

TEST_F(ProxyTest, LogsInThroughMicrosocksWithUserAndPassword) {
    Clock::UninstallFake(); // real sockets, real time
    Microsocks proxy(QStringLiteral("tesmor"), QStringLiteral("s3cret-pw"));
    ASSERT_TRUE(proxy.ready) << "microsocks did not start";
    ScriptedServer server;
    // The server answers the login with a single frame; the ring check near the end expects
    // exactly that one, kFrameSize bytes.
    server.When(18, {FB::Make(24, 1)});
    GameServer.port = server.port();
    ProxyHost = {QStringLiteral("127.0.0.1"), proxy.port};

    Mod_Proxy::ProxyConnect(sock());
    ASSERT_TRUE(WaitUntil([&] { return server.CountOf(18) == 1; }, 5000)) << "no login through the proxy";
    // Compared inside EXPECT_TRUE, so a mismatch does not print the frame's contents.
    EXPECT_TRUE(server.Received()[0] == LoginFrame) << "login frame changed on the way";
    EXPECT_EQ(ProxyDone, -1);
    EXPECT_TRUE(form().TimerBong.Enabled());
    EXPECT_TRUE(LinkUp);
    EXPECT_EQ(form().Sysmsg[0]->item(0)->text(), QStringLiteral("连接代理服务器成功！"));
    EXPECT_TRUE(WaitUntil([&] { return hall->CountOf(0x303) == 1; }, 2000));
    // From now on the server's frames reach the frame ring.
    EXPECT_TRUE(WaitUntil([] { return RecvQueued() == kFrameSize; }, 3000));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(ProxyTest, MicrosocksRefusesAWrongPassword) {
    Clock::UninstallFake();
    Microsocks proxy(QStringLiteral("tesmor"), QStringLiteral("s3cret-pw"));
    ASSERT_TRUE(proxy.ready) << "microsocks did not start";
    ScriptedServer server;
    GameServer.port = server.port();
    ProxyHost = {QStringLiteral("127.0.0.1"), proxy.port};
    // Only the client's copy changes; microsocks was started with the other password. The greeting
    // therefore succeeds and the refusal comes at the credentials step.
    ProxyAuth.password = QStringLiteral("wrong");

    Mod_Proxy::ProxyConnect(sock());
    ASSERT_TRUE(WaitUntil([] { return !MsgBox::Recorded().empty(); }, 5000));
    EXPECT_EQ(boxes(), std::vector<QString>{QStringLiteral("代理服务器用户验证失败！")});
    EXPECT_EQ(sock().State(), Winsock::sckClosed);
    // The login frame must not leave the client unless the proxy has opened the way to the server.
    EXPECT_EQ(server.CountOf(18), 0);
    EXPECT_FALSE(form().TimerBong.Enabled());
}

TEST_F(ProxyTest, RequestsCarryCredentialBytesAndTheServerAddress) {
    ProxyAuth.user = QStringLiteral("玩家a"); // two double-byte characters: 5 bytes
    // Of this address only 10 is usable: 300 does not fit a byte, x is no number and the fourth
    // part is absent, which gives 10, 0, 0, 0. The port 0x1F90 (8080) goes out high byte first.
    GameServer = {QStringLiteral("10.300.x"), 0x1F90};
    connectFake();
    // Version 5, then two methods on offer: 0 for no authentication and 2 for user name and
    // password.
    EXPECT_EQ(sock().TakeFakeSent(), bytes({5, 2, 0, 2}));
    EXPECT_EQ(ProxyStep, 2);
    EXPECT_TRUE(LinkUp);

    sock().FakeReceive(bytes({5, 2}));
    // Version 1 of the password exchange, then each text behind its length. The length counts
    // encoded bytes, not characters: the name has three characters but 2 + 2 + 1 = 5 bytes, and
    // the password has 9.
    QByteArray want = bytes({1, 5, 0xCD, 0xE6, 0xBC, 0xD2, 'a', 9});
    want.append("s3cret-pw");
    EXPECT_TRUE(sock().TakeFakeSent() == want) << "credentials differ"; // never print them

    sock().FakeReceive(bytes({1, 0}));
    // Parts that are missing, out of range or not numbers go out as 0.
    EXPECT_EQ(sock().TakeFakeSent(), bytes({5, 1, 0, 1, 10, 0, 0, 0, 0x1F, 0x90}));
    EXPECT_EQ(ProxyStep, 6);
}

TEST_F(ProxyTest, RepliesAreJudgedWholeAndWhatFollowsTheConnectReplyIsTheServers) {
    connectFake();
    // Takes the greeting out of the sent bytes, so the next checks see only what the following
    // replies cause.
    sock().TakeFakeSent();
    // A proxy that wants no authentication gets the CONNECT request next.
    sock().FakeReceive(bytes({5}));
    EXPECT_TRUE(sock().TakeFakeSent().isEmpty()) << "half a reply is not judged";
    sock().FakeReceive(bytes({0}));
    EXPECT_EQ(sock().TakeFakeSent().left(4), bytes({5, 1, 0, 1}));

    // The CONNECT reply in three pieces, a whole frame and half of the next one behind it.
    sock().FakeReceive(bytes({5, 0, 0}));
    sock().FakeReceive(bytes({1, 127, 0, 0}));
    EXPECT_EQ(ProxyDone, 0) << "the bound address has not arrived yet";
    const Frame first = FB::Make(24, 2);
    // A CONNECT reply with address type 1 has 4 + 4 + 2 = 10 bytes. Seven have come so far, so the
    // first three here complete it, and everything behind them belongs to the server: one whole
    // frame and 100 bytes.
    QByteArray rest = bytes({1, 0x1F, 0x90}) + FB::Bytes(first) + FB::Bytes(FB::Make(24, 4)).left(100);
    sock().FakeReceive(rest);
    EXPECT_EQ(ProxyDone, -1);
    EXPECT_TRUE(sock().TakeFakeSent() ==
                QByteArray(reinterpret_cast<const char*>(LoginFrame.data()), kFrameSize));
    EXPECT_EQ(RecvQueued(), kFrameSize + 100);
    EXPECT_TRUE(DataArrived);
    // Bytes 3 and 6 hold the command and the 2 passed to Make, so the ring begins exactly at the
    // first frame, with no byte of the proxy's reply ahead of it.
    EXPECT_EQ(RecvBuf[3], 24);
    EXPECT_EQ(RecvBuf[6], 2);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(ProxyTest, FailedRepliesShowTheirMessageAndCloseTheSocket) {
    // In order: no acceptable method (0xFF), a wrong version, rejected credentials, a CONNECT
    // refused with code 5, and a CONNECT reply with code 0 but address type 7. An unknown type
    // gives no length to wait for, so the last one fails after 6 bytes instead of waiting for
    // more.
    struct Case {
        std::vector<QByteArray> replies;
        QString box;
    } cases[] = {
        {{bytes({5, 0xFF})}, QStringLiteral("请求代理失败！")},
        {{bytes({4, 0})}, QStringLiteral("请求代理失败！")},
        {{bytes({5, 2}), bytes({1, 1})}, QStringLiteral("代理服务器用户验证失败！")},
        {{bytes({5, 0}), bytes({5, 5, 0, 1, 0, 0, 0, 0, 0, 0})}, QStringLiteral("通过代理连接主站失败！")},
        {{bytes({5, 0}), bytes({5, 0, 0, 7, 0, 0})}, QStringLiteral("通过代理连接主站失败！")},
    };
    for (const Case& c : cases) {
        // The cases share one socket and one list of boxes; clearing the list lets each case
        // demand exactly one message.
        MsgBox::ClearRecorded();
        connectFake();
        for (const QByteArray& r : c.replies)
            sock().FakeReceive(r);
        EXPECT_EQ(boxes(), std::vector<QString>{c.box}) << c.box.toStdString();
        EXPECT_EQ(sock().State(), Winsock::sckClosed);
        EXPECT_EQ(ProxyDone, 0);
        EXPECT_FALSE(form().TimerBong.Enabled());
    }
}

TEST_F(ProxyTest, AProxyThatClosesMidReplyGivesTheStepsMessage) {
    connectFake();
    sock().FakeReceive(bytes({5, 2}));
    // One byte of the two-byte credentials reply: too little to judge, so the message has to come
    // from the close that follows, chosen by the step the handshake had reached.
    sock().FakeReceive(bytes({1}));
    form().Winsock1_Close();
    EXPECT_EQ(boxes(), std::vector<QString>{QStringLiteral("代理服务器用户验证失败！")});
}

TEST_F(ProxyTest, AnUnreachableProxyEndsTheWaitWithAMessage) {
    // A proxy that never answers: the wait ends after its time-out.
    sock().SetFake(true);
    // The fake socket never connects here, so only the time-out can end the wait, and its length
    // is measured on the program's own clock.
    const int64_t start = Clock::TickMs();
    Mod_Proxy::ProxyConnect(sock());
    EXPECT_GE(Clock::TickMs() - start, kProxyConnectMs);
    EXPECT_EQ(boxes(), std::vector<QString>{QStringLiteral("连接代理服务器失败！")});
    EXPECT_EQ(sock().State(), Winsock::sckClosed);
    EXPECT_FALSE(LinkUp);

    // A refused connection ends it at once.
    MsgBox::ClearRecorded();
    Clock::UninstallFake();
    sock().SetFake(false);
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // The port was free a moment ago and nothing listens on it once the probe is closed, so the
    // connection is refused.
    ProxyHost = {QStringLiteral("127.0.0.1"), probe.serverPort()};
    probe.close();
    Mod_Proxy::ProxyConnect(sock());
    EXPECT_EQ(boxes(), std::vector<QString>{QStringLiteral("连接代理服务器失败！")});

    // A reconnect attempt is not told by a box; its own attempts go on.
    MsgBox::ClearRecorded();
    Mod_Proxy::ProxyConnect(sock(), true);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(ProxyTest, AReconnectThroughTheProxyKeepsQueuedFramesBehindTheReconnectFrame) {
    sock().SetFake(true);
    sock().SetFakeState(Winsock::sckConnected);
    ReconnectId = 0x11223344;
    // Two heartbeats queued before the reconnect; they must reach neither the proxy during the
    // handshake nor the server ahead of the reconnect frame.
    form().TimerKeepAlive_Timer();
    form().TimerKeepAlive_Timer();
    const auto tick = [this] {
        form().TimerBong_Timer();
        Clock::Advance(50);
    };
    QTimer::singleShot(0, [this] { sock().SetFakeState(Winsock::sckConnected); });
    ReconnectServer(LoginFrame);
    EXPECT_EQ(sock().TakeFakeSent(), bytes({5, 2, 0, 2}));
    // Ticks run between the handshake steps on purpose, as a tick would otherwise be what sends
    // the waiting heartbeats.
    tick();
    sock().FakeReceive(bytes({5, 0}));
    tick();
    EXPECT_EQ(sock().TakeFakeSent().size(), 10) << "only the CONNECT request reaches the proxy";
    sock().FakeReceive(bytes({5, 0, 0, 1, 1, 2, 3, 4, 0, 80}));
    for (int i = 0; i < 4; ++i)
        tick();
    const auto s = FB::Split(sock().TakeFakeSent());
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(FB::Cmd(s[0]), 28);
    // The id goes out low byte first, so 0x11223344 puts 0x44 at byte 268.
    EXPECT_EQ(s[0][268], 0x44);
    EXPECT_EQ(FB::Cmd(s[1]), 24);
    EXPECT_EQ(FB::Cmd(s[2]), 24);
}

TEST_F(ProxyTest, AConnectRequestDuringTheWaitStartsNoSecondHandshake) {
    form().HookWindowProc();
    sock().SetFake(true);
    // The hall's connect-now arrives while the first connect still waits.
    FakeHall::PostToClient(form().windowTitle(), kHallLoginWait);
    QTimer::singleShot(0, [this] { sock().SetFakeState(Winsock::sckConnected); });
    Mod_Proxy::ProxyConnect(sock());
    QCoreApplication::processEvents();
    EXPECT_EQ(sock().FakeConnects(), 1);
    EXPECT_EQ(sock().TakeFakeSent(), bytes({5, 2, 0, 2})) << "one greeting";
}

TEST_F(ProxyTest, CredentialLengthsCountTheirBytes) {
    form().ReadCmdLine(QStringLiteral("p$t$1.2.3.4$5$R$5$h$6$用户$密码ab$0$Hall$$0$0$"));
    // Two double-byte characters make 4 bytes; the password adds two single-byte letters to its
    // two characters and makes 6.
    EXPECT_EQ(ProxyAuth.userLen, 4);
    EXPECT_EQ(ProxyAuth.passwordLen, 6);
    const QString longPw = QString(128, QChar(0x5BC6)); // 256 bytes
    // A length travels in one byte, so 255 is the most it can state. At 256 the command line is
    // refused at start-up, before a handshake could send a wrong length.
    EXPECT_THROW(form().ReadCmdLine(QStringLiteral("p$t$1.2.3.4$5$R$5$h$6$u$") + longPw +
                                    QStringLiteral("$0$H$$0$0$")),
                 StartupError);
}

} // namespace
