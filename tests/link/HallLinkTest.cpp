// Messages between the hall and the table window.
#include "link/Api.h"
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "platform/Process.h"
#include "support/ClientState.h"
#include "support/FakeHall.h"
#include "support/FrameBuilder.h"
#include "table/SeatRec.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace FB = FrameBuilder;

namespace {

// The fake hall is a window found by its title, so HallTitle must be set before it is created. A
// test that posts messages to the client must also hook the window procedure first.
class HallLinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClientState::Reset();
        ClientState::FreshProgramFolder();
        HallTitle = QStringLiteral("Orvik山庄");
        hall = std::make_unique<FakeHall>(HallTitle);
        sock().SetFake(true);
    }
    MainForm& form() { return MainForm::instance(); }
    Winsock& sock() { return form().Winsock1; }
    // The hall posts a message to the table window; returns the hall's answers.
    std::vector<uint32_t> ask(uint32_t msg) {
        hall->Clear();
        EXPECT_TRUE(FakeHall::PostToClient(form().windowTitle(), msg));
        // One round of events is not enough to rely on: the question has to reach the client, and
        // its answer is another posted message that must reach the hall.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        std::vector<uint32_t> out;
        for (const auto& m : hall->Received())
            out.push_back(m.msg);
        return out;
    }
    std::unique_ptr<FakeHall> hall;
};

TEST_F(HallLinkTest, StateQueriesAreAnswered) {
    form().HookWindowProc();
    // The flags use -1 for true. The same question 0x465 gets 0x465 during a hand and 0x400 when
    // idle, while for 0x303 a sent login outweighs InGame and gives 0x466.
    struct Case {
        uint32_t ask;
        int16_t inGame, loginSent;
        uint32_t answer;
    } cases[] = {
        {0x465, -1, 0, 0x465},
        {0x465, 0, 0, 0x400},
        {0x303, -1, -1, 0x466}, // the login reply is awaited, even with a hand marked as running
        {0x303, -1, 0, 0x465},
    };
    for (const Case& c : cases) {
        InGame = c.inGame;
        LoginSent = c.loginSent;
        EXPECT_EQ(ask(c.ask), std::vector<uint32_t>{c.answer}) << std::hex << c.ask;
    }
}

TEST_F(HallLinkTest, IdleQueryLeavesResetsAndAnswersIdle) {
    form().HookWindowProc();
    custom[0].seat = 8;
    custom[1].name = QStringLiteral("x");
    sock().SetFakeState(Winsock::sckConnected);
    form().TimerBong.setEnabled(true);
    form().TimerKeepAlive.setEnabled(true);
    // With InGame and LoginSent both 0, the question 0x303 does more than get an answer: the
    // client sends its leave frame, closes the socket, stops both timers and clears the seats.
    EXPECT_EQ(ask(0x303), std::vector<uint32_t>{0x400});
    const auto s = FB::Split(sock().TakeFakeSent());
    ASSERT_EQ(s.size(), 1u);
    // The frame is zeroed and two bytes are set by hand, so the comparison also fails if an echo
    // token is written into it.
    Frame leave{};
    leave[3] = 16;
    leave[6] = 8;
    EXPECT_EQ(s[0], leave) << "the leave frame: command 16, own seat, nothing else";
    EXPECT_EQ(sock().State(), Winsock::sckClosed);
    EXPECT_FALSE(form().TimerBong.Enabled());
    EXPECT_FALSE(form().TimerKeepAlive.Enabled());
    EXPECT_TRUE(custom[1].name.isEmpty());
    EXPECT_EQ(FirstReadyPending, -1);
}

TEST_F(HallLinkTest, LeaveWithTheSocketClosedSendsNoLeaveFrame) {
    form().HookWindowProc();
    sock().SetFakeState(Winsock::sckClosed);
    // LinkUp contradicts the closed socket on purpose: the socket's state decides whether a leave
    // frame goes out, and LinkUp is cleared either way.
    LinkUp = true;
    EXPECT_EQ(ask(0x400), std::vector<uint32_t>{0x400});
    EXPECT_TRUE(sock().TakeFakeSent().isEmpty());
    EXPECT_FALSE(LinkUp);
}

TEST_F(HallLinkTest, ConnectNowReconnectsDirectly) {
    form().HookWindowProc();
    GameServer = {QStringLiteral("127.0.0.1"), 40001};
    // 28 is planted so that the later 18 shows that connecting rewrites the command of the login
    // frame.
    LoginFrame[3] = 28;
    ask(0x16);
    EXPECT_EQ(sock().FakeConnects(), 1);
    EXPECT_EQ(sock().RemotePort, 40001);
    EXPECT_EQ(LoginFrame[3], 18);
    EXPECT_TRUE(form().TimerBong.Enabled());
    EXPECT_TRUE(NeedLogin);
    EXPECT_EQ(LoginSent, -1);
    // The second request closes the half-open socket before connecting again.
    ask(0x16);
    EXPECT_EQ(sock().FakeConnects(), 2);

    ProxyType = 9; // no such mode: no connection
    // Cleared beforehand because the earlier connects set it; it staying false shows that an
    // unknown mode stops before a login is asked for.
    NeedLogin = false;
    ask(0x16);
    EXPECT_EQ(sock().FakeConnects(), 2);
    EXPECT_FALSE(NeedLogin);
}

TEST_F(HallLinkTest, WithoutTheHallQueriesGoUnansweredAndRestoreEnds) {
    form().HookWindowProc();
    hall->Close();
    EXPECT_EQ(Api::WindowProc(0x465, 0, 0), 0);
    EXPECT_EQ(Api::WindowProc(0x303, 0, 0), 0);
    // Process::Ended is thrown where the client would end, so the test can see it. Both calls end
    // the client when a hall title is set but no such window exists.
    EXPECT_THROW(RestoreHall(), Process::Ended);
    EXPECT_THROW(MinimizeHall(), Process::Ended);
}

TEST_F(HallLinkTest, BlankHallTitleMeansNoHall) {
    // The fake hall is still open under its real title, so an empty message list shows that a
    // title of blanks counts as none and that nothing is sent.
    HallTitle = QStringLiteral("   ");
    EXPECT_NO_THROW(RestoreHall());
    EXPECT_NO_THROW(MinimizeHall());
    Api::SendToHall(0x303);
    QCoreApplication::processEvents();
    EXPECT_TRUE(hall->Received().empty());
}

TEST_F(HallLinkTest, RestoreAndMinimiseReachTheHall) {
    RestoreHall();
    MinimizeHall();
    EXPECT_EQ(hall->Restores(), 1);
    EXPECT_EQ(hall->Minimises(), 1);
}

} // namespace
