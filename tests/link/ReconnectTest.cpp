// Reconnect: the reconnect frame, the reconnect window's countdown and attempts, and a link cut in the
// middle of a hand restored on loopback.
#include "chat/SideWindows.h"
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/frmReconnect.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/Process.h"
#include "support/ClientState.h"
#include "support/FakeHall.h"
#include "support/FrameBuilder.h"
#include "support/ScriptedServer.h"
#include "table/NewGame.h"
#include "table/SeatRec.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QThread>
#include <gtest/gtest.h>

namespace FB = FrameBuilder;

namespace {

// Cuts or withholds the link and follows the recovery. The reconnect window counts down, then its
// second timer makes the attempts; an attempt turns the login frame into the reconnect frame, and
// the main form's tick sends it ahead of the frames already queued. Some tests use a fake socket,
// others a scripted server on loopback, and in both the window's timers are fired by hand. The
// link state is global and the form is shared, so SetUp resets the client and builds a new login
// frame.
class ReconnectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClientState::Reset();
        ClientState::FreshProgramFolder();
        HallTitle = QStringLiteral("Orvik山庄");
        hall = std::make_unique<FakeHall>(HallTitle);
        NewGame::CreateDeskControls();
        custom[0].name = QStringLiteral("player1");
        UserTicket = QStringLiteral("TK-1");
        form().BuildLoginFrame();
        GameServer.host = QStringLiteral("127.0.0.1");
    }
    MainForm& form() { return MainForm::instance(); }
    Winsock& sock() { return form().Winsock1; }
    // Valid only while the reconnect window is loaded; once it may have ended, the tests ask
    // frmReconnect::Loaded() instead.
    frmReconnect& dlg() { return *frmReconnect::Current(); }
    std::unique_ptr<FakeHall> hall;
};

TEST_F(ReconnectTest, TheReconnectFrameIsTheLoginFrameWithCommandTokenAndId) {
    sock().SetFake(true);
    // The id is stored low byte first. 384 is 0x180 and gives 0x80, 1; 383 is 0x17F and gives
    // 0x7F, 1. The pair sits on both sides of a half: 384 / 256 is 1.5, so a division that rounds
    // instead of cutting off would put 2 in the second byte.
    struct Case {
        uint32_t id;
        std::array<uint8_t, 4> bytes;
    } cases[] = {
        {0x01020304, {4, 3, 2, 1}},
        {384, {0x80, 1, 0, 0}},
        {383, {0x7F, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        // ReconnectServer changes LoginFrame in place, so each case starts from a rebuilt frame
        // and keeps a copy to compare with.
        form().BuildLoginFrame();
        const Frame login = LoginFrame;
        ReconnectId = static_cast<int32_t>(c.id);
        EchoToken[0] = 0x5A;
        EchoToken[1] = 0xA5;
        ReconnectServer(LoginFrame);
        for (int i = 0; i < kFrameSize; ++i) {
            // Only the command, the two echo token bytes and the four id bytes may differ from the
            // login frame.
            if (i == 3 || i == 260 || i == 261 || (i >= 268 && i <= 271)) continue;
            EXPECT_EQ(LoginFrame[i], login[i]) << "byte " << i;
        }
        EXPECT_EQ(LoginFrame[3], 28);
        EXPECT_EQ(LoginFrame[260], 0x5A);
        EXPECT_EQ(LoginFrame[261], 0xA5);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(LoginFrame[268 + k], c.bytes[k]) << c.id;
    }
    EXPECT_EQ(form().Sysmsg[0]->item(0)->text(), QStringLiteral("正在重新连接服务器..."));
    EXPECT_TRUE(NeedLogin);
    EXPECT_EQ(sock().FakeConnects(), 3);
}

TEST_F(ReconnectTest, CountdownThenAttemptsEveryThreeSecondsAndGiveUpAfter301) {
    sock().SetFake(true);
    frmReconnect::LoadHidden();
    ASSERT_TRUE(frmReconnect::Loaded());
    EXPECT_TRUE(dlg().isHidden());
    EXPECT_EQ(dlg().lbTime->text(), QStringLiteral("1 秒后自动重连"));
    EXPECT_EQ(dlg().lbReconnect->text(), QStringLiteral("网络断开，需要重连吗？"));
    EXPECT_TRUE(dlg().TimerReconnect.Enabled());
    EXPECT_FALSE(dlg().TimerCount.Enabled());

    // The end of the countdown hands over from one timer to the other: TimerReconnect stops and
    // TimerCount, which makes the attempts, starts.
    dlg().TimerReconnect.fire();
    EXPECT_EQ(dlg().lbTime->text(), QStringLiteral("1 秒后自动重连"));
    EXPECT_FALSE(dlg().TimerReconnect.Enabled());
    EXPECT_TRUE(dlg().TimerCount.Enabled());
    EXPECT_TRUE(dlg().isHidden());

    // The server stays unreachable: the fake socket never connects.
    for (int i = 1; i <= 301; ++i) {
        dlg().TimerCount.fire();
        // Puts the socket back to closed, so that the next firing finds a failed attempt; a
        // connected socket would end the window.
        sock().SetFakeState(Winsock::sckClosed);
    }
    EXPECT_EQ(RetryCount, 301);
    EXPECT_EQ(sock().FakeConnects(), 301);
    EXPECT_TRUE(MsgBox::Recorded().empty());
    // Firing 302 finds RetryCount at 301 and makes no further attempt, which is why the connect
    // count below stays at 301. It shows the message, restores the hall and ends the process, seen
    // here as an exception.
    EXPECT_THROW(dlg().TimerCount.fire(), Process::Ended);
    ASSERT_EQ(MsgBox::Recorded().size(), 1u);
    EXPECT_EQ(MsgBox::Recorded()[0].text, QStringLiteral("重连失败，请检查您的网络！"));
    EXPECT_EQ(hall->Restores(), 1);
    EXPECT_EQ(sock().FakeConnects(), 301);
}

TEST_F(ReconnectTest, AConnectedSocketOrCancelEndsTheWindow) {
    sock().SetFake(true);
    frmReconnect::LoadHidden();
    // The button starts the attempts at once, without waiting for the countdown.
    dlg().pbReconnect_Click();
    EXPECT_TRUE(dlg().TimerCount.Enabled());
    sock().SetFakeState(Winsock::sckConnected);
    dlg().TimerCount.fire();
    EXPECT_FALSE(frmReconnect::Loaded());

    // Cancel while connected only unloads the window.
    frmReconnect::LoadHidden();
    // Switched on by hand to show that a cancel on a live link leaves the tick running; the cancel
    // on a closed link further down must stop it.
    form().TimerBong.setEnabled(true);
    dlg().pbCancel_Click();
    EXPECT_FALSE(frmReconnect::Loaded());
    EXPECT_TRUE(form().TimerBong.Enabled());
    EXPECT_EQ(hall->Restores(), 0);

    // Cancel while disconnected: the waiting state beside the hall.
    frmReconnect::LoadHidden();
    sock().SetFakeState(Winsock::sckClosed);
    dlg().pbCancel_Click();
    EXPECT_FALSE(frmReconnect::Loaded());
    EXPECT_FALSE(form().TimerBong.Enabled());
    EXPECT_TRUE(form().isMinimized());
    EXPECT_EQ(FirstReadyPending, -1);
    EXPECT_EQ(hall->Restores(), 1);
}

TEST_F(ReconnectTest, HeartbeatsQueuedDuringTheOutageWaitForTheReconnectFrame) {
    sock().SetFake(true);
    // Queued before the reconnect is asked for, yet expected behind its frame: the server has to
    // know who is back before it gets anything else.
    form().TimerKeepAlive_Timer();
    form().TimerKeepAlive_Timer();
    ReconnectServer(LoginFrame);
    sock().SetFakeState(Winsock::sckConnected);
    // More ticks than the three frames need, with the clock moved on each time, so that a surplus
    // frame would show up in the count.
    for (int i = 0; i < 8; ++i) {
        form().TimerBong_Timer();
        Clock::Advance(50);
    }
    const auto s = FB::Split(sock().TakeFakeSent());
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(FB::Cmd(s[0]), 28);
    EXPECT_EQ(FB::Cmd(s[1]), 24);
    EXPECT_EQ(FB::Cmd(s[2]), 24);
}

// A chat frame from seat bit 2 whose text is line.
Frame chat(const QString& line) {
    Frame f = FB::Make(19, 2, {0, 0, 0, 0});
    FB::PutText(f, 16, line);
    // Gives the frame the echo token 3, 4. The reconnect frame sent later must carry the 3 at byte
    // 260, which shows that the token came from the last whole frame received.
    FB::PutEcho(f, 3, 4);
    return f;
}

QStringList logLines() {
    QStringList out;
    QListWidget* l = Talk::instance().Text1;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text().trimmed();
    return out;
}

TEST_F(ReconnectTest, ALinkCutInTheMiddleOfAHandIsRestoredWithoutLosingOrRepeatingAFrame) {
    ScriptedServer server;
    GameServer.port = server.port();
    ProxyType = 0;
    custom[0].seat = 1;
    // Runs the client on two time scales: each round is one tick and 50 ms on the fake clock, then
    // up to 5 ms of real time for the loopback sockets. The default of 400 rounds is 20 s of
    // client time. The condition is asked once more at the end, so that the last round counts too.
    const auto run = [&](const std::function<bool()>& done, int ticks = 400) {
        for (int i = 0; i < ticks && !done(); ++i) {
            form().TimerBong_Timer();
            Clock::Advance(50);
            WaitUntil(done, 5);
        }
        return done();
    };

    form().ConnectDirect();
    NeedLogin = true;
    ASSERT_TRUE(run([&] { return server.CountOf(18) == 1; })) << "no login";
    g_bCanRecon = -1;
    ReconnectId = 0x0A0B0C0D;

    // One whole chat line and the first half of the next, then the link is cut.
    QByteArray cut = FB::Bytes(chat(QStringLiteral("第一句")));
    // 130 bytes are not a whole frame, so this line must never reach the log, nor may its bytes be
    // joined to the first ones of the new link.
    cut += FB::Bytes(chat(QStringLiteral("半句"))).left(130);
    server.PlayBytes(cut);
    // The cut has to wait until both pieces are in the ring, or it could overtake them.
    ASSERT_TRUE(WaitUntil([] { return RecvQueued() == kFrameSize + 130; }, 3000));
    server.DropClient();
    ASSERT_TRUE(run([] { return frmReconnect::Loaded(); })) << "the watchdog did not notice the cut";

    // Frames queued while the link is down: two heartbeats and a discard.
    form().TimerKeepAlive_Timer();
    // A discard between two heartbeats makes the order visible: the server must get 24, 2, 24
    // behind the reconnect frame, each once.
    MsgHead discard;
    discard.cmd = 2;
    discard.seat = 1;
    discard.Value[3] = 0x41;
    Bianma(discard);
    form().TimerKeepAlive_Timer();

    // On the reconnect frame the server answers with command 29 and a new chat line, which can
    // only be read correctly if decoding starts at a frame boundary.
    server.When(28, {FB::Make(29, 1, {0, 0, 0, 1}), chat(QStringLiteral("第二句"))});
    frmReconnect::Current()->TimerReconnect.fire();
    frmReconnect::Current()->TimerCount.fire();
    ASSERT_TRUE(run([&] { return server.Received().size() >= 5 && logLines().size() >= 2; }))
        << "not resumed";
    // The condition is never true, so all 40 ticks run and a repeated frame would have time to
    // arrive.
    run([] { return false; }, 40); // a little longer: nothing more may come
    // The next attempt finds the socket connected and ends the window.
    frmReconnect::Current()->TimerCount.fire();

    const auto& got = server.Received();
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(FB::Cmd(got[0]), 18);
    EXPECT_EQ(FB::Cmd(got[1]), 28);
    // The id 0x0A0B0C0D lies low byte first: 0x0D at byte 268, 0x0A at byte 271.
    EXPECT_EQ(got[1][268], 0x0D);
    EXPECT_EQ(got[1][271], 0x0A);
    EXPECT_EQ(got[1][260], 3);
    EXPECT_EQ(FB::Cmd(got[2]), 24);
    EXPECT_EQ(FB::Cmd(got[3]), 2);
    EXPECT_EQ(FB::Cmd(got[4]), 24);
    EXPECT_EQ(server.Connections(), 2);
    EXPECT_EQ(logLines(), (QStringList{QStringLiteral("第一句"), QStringLiteral("第二句")}));
    // An empty ring shows that the 130 bytes of the cut frame are gone as well.
    EXPECT_EQ(RecvQueued(), 0);
    EXPECT_FALSE(frmReconnect::Loaded());
    EXPECT_EQ(Reconnected, -1);
}

} // namespace

namespace {
// The reconnect frame waits behind the frames still undecoded; a server that closes the new link before
// it comes is reconnected to again, and the frame goes out on a later link.
TEST_F(ReconnectTest, ALinkClosedBeforeTheReconnectFrameWentOutIsReplaced) {
    ScriptedServer server;
    GameServer.port = server.port();
    ProxyType = 0;
    // Besides the tick and the clock, each round processes Qt events, without which the loopback
    // sockets would make no progress.
    const auto tick = [&] {
        form().TimerBong_Timer();
        Clock::Advance(50);
        QCoreApplication::processEvents();
    };
    form().ConnectDirect();
    NeedLogin = true;
    for (int i = 0; i < 400 && server.CountOf(18) == 0; ++i) {
        tick();
        WaitUntil([&] { return server.CountOf(18) == 1; }, 5);
    }
    ASSERT_EQ(server.CountOf(18), 1) << "no login";
    g_bCanRecon = -1;

    // Frames the client has no handler for, many ticks of them, then the link is cut.
    std::vector<Frame> idle(60, FB::Make(99, 2, {0, 0, 0, 0}));
    server.Play(idle);
    ASSERT_TRUE(WaitUntil([] { return RecvQueued() == 60 * kFrameSize; }, 3000));
    server.DropClient();
    for (int i = 0; i < 40 && !frmReconnect::Loaded(); ++i) {
        WaitUntil([&] { return sock().State() != Winsock::sckConnected; }, 5);
        tick();
    }
    ASSERT_TRUE(frmReconnect::Loaded()) << "the watchdog did not notice the cut";
    frmReconnect::Current()->TimerReconnect.fire();
    frmReconnect::Current()->TimerCount.fire();
    ASSERT_TRUE(WaitUntil(
        [&] { return server.Connections() == 2 && sock().State() == Winsock::sckConnected; }, 3000));
    // Connected, with the frame still waiting: the next attempt's turn finds the link up.
    frmReconnect::Current()->TimerCount.fire();
    // Being connected is not enough to end the window; the reconnect frame must have gone out too.
    // Without the window no further attempt would follow the next cut.
    ASSERT_TRUE(frmReconnect::Loaded()) << "the window ended before the reconnect frame went out";
    ASSERT_GT(RecvQueued(), 0);
    server.DropClient(); // the server closes a link that said nothing
    ASSERT_TRUE(WaitUntil([&] { return sock().State() != Winsock::sckConnected; }, 3000));
    frmReconnect::Current()->TimerCount.fire();
    ASSERT_TRUE(WaitUntil([&] { return server.Connections() == 3; }, 3000));
    // Ticks until the backlog is decoded and the frame can leave on the third link. The count of 1
    // afterwards shows that the link lost in between did not cause a second copy.
    for (int i = 0; i < 400 && server.CountOf(28) == 0; ++i) {
        tick();
        WaitUntil([&] { return server.CountOf(28) == 1; }, 2);
    }
    EXPECT_EQ(server.CountOf(28), 1);
    EXPECT_EQ(RecvQueued(), 0);
    frmReconnect::Current()->TimerCount.fire();
    EXPECT_FALSE(frmReconnect::Loaded()) << "the window ends once the frame is out";
}
} // namespace
