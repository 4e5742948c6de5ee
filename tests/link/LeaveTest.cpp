// Leaving the table through the exit dialog or the other-player-left dialog, the client reset, and the
// hall's connect-now message that starts the client again.
#include "chat/ChatState.h"
#include "chat/SideWindows.h"
#include "chat/frmBiaoqing.h"
#include "dispatch/UserDetail.h"
#include "link/Api.h"
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/frmExit.h"
#include "link/frmOtherExit.h"
#include "link/frmReconnect.h"
#include "match/Mod_Match.h"
#include "platform/Clock.h"
#include "platform/Process.h"
#include "platform/ProgramFolder.h"
#include "platform/Timer.h"
#include "support/ClientState.h"
#include "support/FakeHall.h"
#include "support/FrameBuilder.h"
#include "table/NewGame.h"
#include "table/SeatRec.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace FB = FrameBuilder;

namespace {

// Each test starts seated, connected and in the middle of a hand, with every item the reset must
// clear given a value first. A field that is already empty would prove nothing.
class LeaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClientState::Reset();
        folder = ClientState::FreshProgramFolder();
        HallTitle = QStringLiteral("Orvik山庄");
        hall = std::make_unique<FakeHall>(HallTitle);
        NewGame::CreateDeskControls();
        form().HookWindowProc();
        form().show();
        sock().SetFake(true);
        sock().SetFakeState(Winsock::sckConnected);
        // Seated at a table in the middle of a hand.
        custom[0].seat = 4;
        custom[0].name = QStringLiteral("player1");
        custom[2].name = QStringLiteral("player3");
        Detail[0].username = QStringLiteral("老王");
        Detail[0].userNo = 77;
        Detail[0].gold = 500;
        // These flags use -1 for true and 0 for false, so a test for 1 would miss them.
        InGame = -1;
        HandStarted = -1;
        LinkUp = true;
        g_bCanRecon = -1;
        EchoToken[0] = 9;
        form().TimerBong.setEnabled(true);
        form().TimerKeepAlive.setEnabled(true);
        Talk::instance().Text1->addItem(QStringLiteral(" 一句话"));
        // The file is closed when the object goes out of scope at the end of the set-up, so it
        // exists on disk before a test checks that leaving deletes it.
        QFile info(folder + QStringLiteral("/info.qv"));
        info.open(QIODevice::WriteOnly);
        info.write("x");
    }
    MainForm& form() { return MainForm::instance(); }
    Winsock& sock() { return form().Winsock1; }
    // Taking the sent bytes also empties the record, so a second call returns only what was sent
    // since the first.
    std::vector<Frame> sent() { return FB::Split(sock().TakeFakeSent()); }
    // The common end state of both dialogs: socket closed, timers stopped, window minimised and
    // the hall restored once. The count of one restore is absolute, so a test can use this check
    // after one leave only.
    void expectWaitingBesideTheHall() {
        EXPECT_EQ(sock().State(), Winsock::sckClosed);
        EXPECT_FALSE(form().TimerBong.Enabled());
        EXPECT_FALSE(form().TimerKeepAlive.Enabled());
        EXPECT_TRUE(form().isMinimized());
        EXPECT_EQ(hall->Restores(), 1);
        EXPECT_EQ(InGame, 0);
        EXPECT_FALSE(LinkUp);
        EXPECT_EQ(FirstReadyPending, -1);
        EXPECT_EQ(AnNiuOff[2], -1);
        EXPECT_TRUE(custom[0].name.isEmpty());
        EXPECT_EQ(custom[0].seat, 0);
        EXPECT_TRUE(Detail[0].username.isEmpty());
        EXPECT_EQ(Detail[0].gold, 0);
        EXPECT_EQ(Detail[0].userNo, 77) << "identity fields stay";
        EXPECT_EQ(Talk::instance().Text1->count(), 0);
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/info.qv")));
    }
    QString folder;
    std::unique_ptr<FakeHall> hall;
};

TEST_F(LeaveTest, ExitDialogSendsTheLeaveFrameResetsAndHandsOverToTheHall) {
    frmExit::ShowExitAsk();
    ASSERT_TRUE(frmExit::Visible());
    frmExit& dlg = frmExit::instance();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("退出"));
    EXPECT_EQ(dlg.pbCloseMe->resId(), 130);
    EXPECT_EQ(dlg.pbCancel->resId(), 132);
    EXPECT_EQ(dlg.pbCloseMe->size(), QSize(65, 30));
    // The reconnect window is loaded unseen, so that its absence at the end shows that leaving
    // unloads it.
    frmReconnect::LoadHidden();

    const int64_t paused = Clock::FakePausedMs();
    dlg.pbCloseMe_Click();
    // The wait is measured as a difference because the fake clock adds up its pauses. 400 ms pass
    // between sending the leave frame and the reset.
    EXPECT_EQ(Clock::FakePausedMs() - paused, 400);
    const auto s = sent();
    ASSERT_EQ(s.size(), 1u);
    Frame leave{};
    leave[3] = 16;
    leave[6] = 4;
    EXPECT_TRUE(s[0] == leave) << "the leave frame is command 16, the seat bit and zeros, no token";
    expectWaitingBesideTheHall();
    EXPECT_EQ(g_bCanRecon, 0);
    EXPECT_EQ(LeaveRequested, -1);
    EXPECT_FALSE(frmExit::Loaded());
    EXPECT_FALSE(frmReconnect::Loaded());
}

// The next table starts without the last one's match drawer arrow, match time or emoticon pause.
TEST_F(LeaveTest, TheResetPutsAwayTheMatchDrawerAndTheEmoticonPause) {
    // The match type must be set before the match controls are made and shown, as their display
    // depends on it. The drawer button and the time label are then switched on by hand to give the
    // reset something to undo.
    G_MatchType = 2;
    Mod_Match::initMatchUI();
    Mod_Match::ShowMainFormByMatchType();
    MainForm& f = form();
    ASSERT_TRUE(f.ImgOpenMatchBtn && f.lbl_matchtime);
    f.ImgOpenMatchBtn->setEnabled(true);
    f.ImgOpenMatchBtn->show();
    f.lbl_matchtime->setText(QStringLiteral("12:30"));
    f.lbl_matchtime->show();
    Detail[0].gold = 5000;
    frmBiaoqing::instance().ucAni_DBQ_Click(0);
    // A value of 0 means that no emoticon pause is running, so the click must first make it
    // something else for the later check to count.
    ASSERT_NE(DBQ_click_time, 0) << "the emoticon went out and its pause began";
    frmExit::instance().pbCloseMe_Click();
    EXPECT_TRUE(f.ImgOpenMatchBtn->isHidden());
    EXPECT_FALSE(f.ImgOpenMatchBtn->isEnabled());
    EXPECT_TRUE(f.lbl_matchtime->text().isEmpty());
    EXPECT_TRUE(f.lbl_matchtime->isHidden());
    EXPECT_EQ(DBQ_click_time, 0);
    G_MatchType = 0;
}

TEST_F(LeaveTest, AfterAReconnectTheLeaveWaitsLongerAndUnconnectedItSendsNothing) {
    Reconnected = -1;
    sock().SetFakeState(Winsock::sckClosed);
    const int64_t paused = Clock::FakePausedMs();
    frmExit::instance().pbCloseMe_Click();
    // A client that has reconnected waits 800 ms instead of 400, and it does so even though the
    // closed socket leaves it nothing to send.
    EXPECT_EQ(Clock::FakePausedMs() - paused, 800);
    EXPECT_TRUE(sent().empty());
    expectWaitingBesideTheHall();
}

TEST_F(LeaveTest, ASecondLeaveCannotStartInsideTheFirstOnesWait) {
    // The hall's leave message and a second click both arrive during the leave frame's wait.
    FakeHall::PostToClient(form().windowTitle(), kHallIdle);
    frmExit& dlg = frmExit::instance();
    // The timer fires as soon as events are handled, and that first happens inside the wait of the
    // click below. The second click thus runs nested in the first, which is the case to be
    // stopped.
    QTimer::singleShot(0, [&dlg] { dlg.pbCloseMe_Click(); });
    dlg.pbCloseMe_Click();
    // Gives the answer to the hall time to arrive before it is counted.
    QCoreApplication::processEvents();
    const auto s = sent();
    ASSERT_EQ(s.size(), 1u) << "one leave frame";
    EXPECT_EQ(FB::Cmd(s[0]), 16);
    EXPECT_EQ(hall->Restores(), 1);
    // Stopping the nested leave must not swallow the reply: the hall waits for its idle message
    // whichever way the leave was started.
    EXPECT_EQ(hall->CountOf(kHallIdle), 1) << "the hall still gets its answer";
}

TEST_F(LeaveTest, OnAMatchTableTheKeepAliveRunsUntilTheReset) {
    G_MatchType = 2;
    // Leaving has two steps, the leave frame and the reset. On a match table the first step keeps
    // the keep-alive timer running, and the second stops it.
    Api::exitBianma();
    EXPECT_TRUE(form().TimerKeepAlive.Enabled());
    Api::ResetGame();
    EXPECT_FALSE(form().TimerKeepAlive.Enabled());
    G_MatchType = 0;
}

TEST_F(LeaveTest, WithTheHallGoneLeavingEndsAfterTheReset) {
    hall->Close();
    // The client ends because there is no hall to hand over to, but the timer and the socket
    // checked below are already stopped and closed by then: the reset comes before the search for
    // the hall.
    EXPECT_THROW(frmExit::instance().pbCloseMe_Click(), Process::Ended);
    EXPECT_FALSE(form().TimerBong.Enabled());
    EXPECT_EQ(sock().State(), Winsock::sckClosed);
    EXPECT_THROW(frmOtherExit::instance().imgOK_Click(), Process::Ended);
}

// Handed over to the hall (a leave, a kick-out, a gold shortage), the client waits for the hall's
// connect-now; a hall that goes away instead ends it, where before it stayed for ever.
TEST_F(LeaveTest, HandedOverTheClientEndsWhenTheHallGoes) {
    frmExit::instance().pbCloseMe_Click();
    ASSERT_FALSE(form().TimerBong.Enabled());
    Timer& watch = Api::HallWatch();
    ASSERT_TRUE(watch.Enabled());
    // Fired by hand instead of waiting for its interval. With the hall still open it must do
    // nothing, so the end after the close comes from the missing hall alone.
    watch.fire();
    hall->Close();
    EXPECT_THROW(watch.fire(), Process::Ended);

    // Started again by the hall, the tick's own watchdog takes over.
    hall = std::make_unique<FakeHall>(HallTitle);
    form().TimerBong.setEnabled(true);
    // A running TimerBong tells the watch that the client is active again, so it switches itself
    // off on its next turn.
    watch.fire();
    EXPECT_FALSE(watch.Enabled());
}

TEST_F(LeaveTest, OtherPlayerLeftDialogStaysOrLeavesWithoutALeaveFrame) {
    frmOtherExit& dlg = frmOtherExit::instance();
    EXPECT_EQ(dlg.imgOK->size(), QSize(70, 30));
    // Cancel means staying at the table: the hand and the link flag are cleared, but the socket
    // stays connected and the window stays open, with StayChosen at -1 to record the choice.
    dlg.imgCancel_Click();
    EXPECT_EQ(StayChosen, -1);
    EXPECT_EQ(InGame, 0);
    EXPECT_FALSE(LinkUp);
    EXPECT_EQ(sock().State(), Winsock::sckConnected) << "the socket is left alone";
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(frmOtherExit::Loaded());
    EXPECT_FALSE(form().isMinimized());

    // Cancel unloaded the dialog, so the instance is fetched again; the earlier reference must not
    // be used any more.
    frmOtherExit::instance().imgOK_Click();
    EXPECT_TRUE(sent().empty()) << "the server already ended the table";
    expectWaitingBesideTheHall();
}

TEST_F(LeaveTest, TheHallsConnectNowStartsTheClientAgain) {
    frmExit::instance().pbCloseMe_Click();
    // Throws away the leave frame of the first half, so that it does not mix with what follows.
    sent();
    // As the stored command is 28 here, finding 18 afterwards shows that the restart sets the
    // frame up as a first login again.
    LoginFrame[3] = 28;
    const int before = sock().FakeConnects();
    FakeHall::PostToClient(form().windowTitle(), kHallLoginWait);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(sock().FakeConnects(), before + 1);
    EXPECT_TRUE(form().TimerBong.Enabled());
    EXPECT_TRUE(NeedLogin);
    EXPECT_EQ(LoginFrame[3], 18);
}

TEST_F(LeaveTest, ExitDialogWarnsForTheCurrentState) {
    // The countdown outweighs the rest: at -1 only the third label shows, even with a hand
    // running. Without it, the first label is always shown and the second joins it only for a
    // player in a running hand, not for a watcher.
    struct Case {
        int16_t countdown, inGame, watch;
        bool l1, l2, l3;
    } cases[] = {
        {-1, -1, 0, false, false, true},
        {0, -1, 0, true, true, false},
        {0, -1, -1, true, false, false},
        {0, 0, 0, true, false, false},
    };
    for (const Case& c : cases) {
        CountdownAnim = c.countdown;
        InGame = c.inGame;
        WatchMode = c.watch;
        // The dialog picks its labels from the globals when it is shown, so they are set first. It
        // also has to be on screen, since a label in a hidden window never counts as visible.
        frmExit::ShowExitAsk();
        frmExit& dlg = frmExit::instance();
        EXPECT_EQ(dlg.Label1->isVisible(), c.l1);
        EXPECT_EQ(dlg.Label2->isVisible(), c.l2);
        EXPECT_EQ(dlg.Label3->isVisible(), c.l3);
        // Cancelling unloads the dialog, so the next case starts with a new one and not with the
        // labels of the last.
        dlg.pbCancel_Click();
        EXPECT_FALSE(frmExit::Loaded());
    }
    CountdownAnim = 0;
}

} // namespace
