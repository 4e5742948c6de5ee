// The main tick's order of work, the keep-alive and the link watchdog.
#include "dispatch/MsgDecode.h"
#include "dispatch/UserDetail.h"
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/frmReconnect.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/Process.h"
#include "platform/Timer.h"
#include "rewards/Mod_Prop.h"
#include "support/ClientState.h"
#include "support/FakeHall.h"
#include "support/FrameBuilder.h"
#include "support/ScriptedServer.h"
#include "table/Image_Resource.h"
#include "table/NewGame.h"
#include "table/SeatRec.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace FB = FrameBuilder;

namespace {

// The tests call the tick handler themselves and move the clock by hand, so no real time has to
// pass. The socket is a fake whose state, received bytes and sent bytes are set and read by the
// test.
class TickTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClientState::Reset();
        ClientState::FreshProgramFolder();
        // The title comes after the reset and before the hall, which is created under that name so
        // that the client can find it.
        HallTitle = QStringLiteral("Orvik山庄");
        hall = std::make_unique<FakeHall>(HallTitle);
        sock().SetFake(true);
        sock().SetFakeState(Winsock::sckConnected);
    }
    MainForm& form() { return MainForm::instance(); }
    Winsock& sock() { return form().Winsock1; }
    // A tick stands for 50 ms, so 20 ticks are one second. The clock moves after the handler,
    // which means the first tick still runs at the time the test started with.
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            form().TimerBong_Timer();
            Clock::Advance(50);
        }
        QCoreApplication::processEvents(); // posted hall messages arrive
    }
    // Takes the bytes out of the fake socket, so each call returns just the frames that left since
    // the call before.
    std::vector<Frame> sent() { return FB::Split(sock().TakeFakeSent()); }
    void queue(int cmd, int v0 = 0) {
        MsgHead h;
        h.cmd = static_cast<int16_t>(cmd);
        h.Value[0] = static_cast<int16_t>(v0);
        Bianma(h);
    }
    std::unique_ptr<FakeHall> hall;
};

TEST_F(TickTest, SendPumpSendsOneFramePerTickAndKeepsFramesWhileDisconnected) {
    queue(24, 1);
    queue(24, 2);
    tick();
    auto s = sent();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(FB::Value(s[0], 0), 1);
    sock().SetFakeState(Winsock::sckClosed);
    // One frame is still waiting from before. Ticks without a connection must neither send it nor
    // drop it.
    tick(3);
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(SendPending) << "nothing can be sent";
    EXPECT_EQ(SendQueued(), kFrameSize) << "but the frame stays queued";
    sock().SetFakeState(Winsock::sckConnected);
    queue(24, 3);
    // The old frame leaves before the new one, so the order of queueing survives the lost
    // connection.
    tick(3);
    s = sent();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(FB::Value(s[0], 0), 2);
    EXPECT_EQ(FB::Value(s[1], 0), 3);
    EXPECT_TRUE(form().TimerBong.Enabled()) << "the tick switches itself back on";
}

TEST_F(TickTest, ReceivePumpWaitsForTheDataToSettleThenDecodesOnePerTick) {
    // The two frames carry different echo tokens, so that EchoToken shows which of them was
    // dispatched last.
    Frame a = FB::Make(9, 1);
    FB::PutEcho(a, 0x11, 0x22);
    Frame b = FB::Make(9, 1);
    FB::PutEcho(b, 0x33, 0x44);
    sock().FakeReceive(FB::Bytes({a, b}));
    tick();
    EXPECT_EQ(RecvRead, 0) << "one tick after the data nothing is decoded";
    tick();
    EXPECT_EQ(RecvRead, kFrameSize);
    EXPECT_EQ(EchoToken[0], 0x11) << "the dispatcher took the frame";
    // Still set because a whole frame is waiting. The second frame needs no settling of its own
    // and is decoded on the very next tick, after which the flag goes back to 0.
    EXPECT_EQ(RecvBusy, -1);
    tick();
    EXPECT_EQ(RecvRead, 2 * kFrameSize);
    EXPECT_EQ(EchoToken[0], 0x33);
    EXPECT_EQ(RecvBusy, 0);
}

TEST_F(TickTest, Command21WaitsAloneWhileAHandResultIsPending) {
    // The held frame comes from seat 2, so it is another player's and not the client's own.
    custom[0].seat = 1;
    HandResultPending = -1;
    Frame held = FB::Make(21, 2);
    FB::PutEcho(held, 0x55, 0);
    Frame behind = FB::Make(14, 1);
    FB::PutEcho(behind, 0x66, 0);
    sock().FakeReceive(FB::Bytes({held, behind}));
    // Five ticks cover the two for settling and one for each frame.
    tick(5);
    EXPECT_EQ(RecvRead, 2 * kFrameSize) << "the frame behind it is not blocked";
    EXPECT_EQ(JokerCard, 100);
    EXPECT_EQ(DeferredFrameCount(), 1);
    EXPECT_EQ(EchoToken[0], 0x66);
    EXPECT_TRUE(form().TimerKeepAlive.Enabled()) << "another seat's command 21 starts the keep-alive";
    tick(3);
    EXPECT_EQ(DeferredFrameCount(), 1) << "held while the results are pending";
    HandResultPending = 0;
    // The held frame is no longer in the receive buffer, so it does not have to settle again and
    // is dispatched on the first tick after the results are done.
    tick();
    EXPECT_EQ(DeferredFrameCount(), 0);
    EXPECT_EQ(Msg[3], 21);
    EXPECT_EQ(EchoToken[0], 0x66) << "a held frame does not bring back its old token";
}

TEST_F(TickTest, LoginGoesOutOnceConnectedWithNothingUndecodedAndTheHallIsToldMeanwhile) {
    form().BuildLoginFrame();
    NeedLogin = true;
    // Set after the login frame was built, so the 7 found in the sent frame shows that the token
    // is filled in when the frame is sent.
    EchoToken[0] = 7;
    sock().SetFakeState(Winsock::sckConnecting);
    tick(3);
    EXPECT_EQ(hall->CountOf(kHallLoginWait), 0);
    tick();
    EXPECT_EQ(hall->CountOf(kHallLoginWait), 1) << "told every fourth tick, also before the connection";
    EXPECT_TRUE(sent().empty());
    sock().SetFakeState(Winsock::sckConnected);
    // Ten bytes are less than a frame, so they can never be decoded and keep the login waiting
    // until the buffers are reset.
    sock().FakeReceive(QByteArray(10, '\0')); // bytes that wait undecoded
    tick(4);
    EXPECT_TRUE(sent().empty()) << "not while received bytes wait";
    EXPECT_TRUE(NeedLogin);
    ResetNetBuffers();
    tick(4);
    auto s = sent();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(FB::Cmd(s[0]), 18);
    EXPECT_EQ(s[0][260], 7) << "the login frame carries the echo token";
    EXPECT_FALSE(NeedLogin);
    EXPECT_TRUE(LinkUp);
    EXPECT_EQ(LoginSent, -1);
    // Eight ticks are two more rounds of the four-tick login check, enough for a second login to
    // show up.
    tick(8);
    EXPECT_TRUE(sent().empty()) << "sent once";
}

TEST_F(TickTest, OneTickSendsThenDecodesThenLogsIn) {
    // A queued frame, a received frame and a due login meet in one tick: the queued frame leaves first
    // with the token it was queued with, the received frame is dispatched next (new token), and the
    // login frame, now that nothing waits undecoded, goes out last with the new token.
    form().BuildLoginFrame();
    NeedLogin = true;
    EchoToken[0] = 1;
    queue(24);
    Frame in = FB::Make(24, 1);
    FB::PutEcho(in, 2, 0);
    sock().FakeReceive(FB::Bytes(in));
    // The counters are put one step before they come due: the data needs a second tick to settle
    // and the login its fourth, so a single call of the handler has all the work at once.
    RecvIdleTicks = 1;
    LoginTicks = 3;
    SendTicks = 0;
    form().TimerBong_Timer();
    const auto s = sent();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(FB::Cmd(s[0]), 24);
    EXPECT_EQ(s[0][260], 1);
    EXPECT_EQ(FB::Cmd(s[1]), 18);
    EXPECT_EQ(s[1][260], 2);
}

TEST_F(TickTest, PropsFramesOfCommand45AreHeldOnce) {
    HoldSend1 = -1;
    HoldSend2 = -1;
    queue(45, 1035);   // first value 1032..1039: held in PendingSend1
    queue(45, 1035);   // the flag is spent: sent
    queue(45, 3090);   // 3088..3095 while no hand runs: PendingSend2
    // As a 16-bit value -32000 is 0x8300, so its high byte is 0x83.
    queue(45, -32000); // byte 8 >= 0x80 is never held
    // One tick for each of the four queued frames, of which two are put aside and two leave.
    tick(4);
    auto s = sent();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(FB::Value(s[0], 0), 1035);
    EXPECT_EQ(FB::Value(s[1], 0), -32000);
    EXPECT_EQ(FB::Value(PendingSend1, 0), 1035);
    EXPECT_EQ(FB::Value(PendingSend2, 0), 3090);
    EXPECT_EQ(HoldSend1, 0);
    EXPECT_EQ(HoldSend2, 0);
}

TEST_F(TickTest, DecisionCountdownStepsBySecondsAndAnswersAtZero) {
    LoggedIn = -1;
    CountdownOn = true;
    MyTurn = -1;
    TimeLeft = 2;
    TurnTime = 8;
    tick(); // first step at once: the previous step was long ago
    EXPECT_EQ(TimeLeft, 1);
    tick(10);
    EXPECT_EQ(TimeLeft, 1) << "half a second later: no step";
    // The first step came at time 0 and this batch ends with the tick at 1000 ms, the first one a
    // full second later.
    tick(10);
    EXPECT_EQ(TimeLeft, 8) << "reached 0 and reset to the turn time";
    EXPECT_FALSE(CountdownOn);
    EXPECT_EQ(ClaimPhase, 3);
    EXPECT_EQ(TimeoutCount, 1);

    // An answer under way at zero: nothing happens and the countdown stays on.
    CountdownOn = true;
    ClaimPhase = 2;
    TimeLeft = 0;
    // Twenty-one ticks span a full second, so a step does fall due in this time and is seen to
    // change nothing.
    tick(21);
    EXPECT_TRUE(CountdownOn);
    EXPECT_EQ(TimeLeft, 0);
}

TEST_F(TickTest, TooManyTimeOutsPressTheBossKey) {
    form().show();
    LoggedIn = -1;
    TimeoutLimit = 2;
    // One below the limit, so the single time-out that follows reaches it.
    TimeoutCount = 1;
    CountdownOn = true;
    MyTurn = -1;
    TimeLeft = 0;
    tick();
    EXPECT_EQ(BossKey, -1);
    EXPECT_TRUE(form().isMinimized());
    EXPECT_GE(hall->Minimises(), 1);
}

TEST_F(TickTest, EndOfHandCountdownSendsReadyOrDeclinesKoupai) {
    custom[0].seat = 4;
    LoggedIn = -1;
    HandEndOn = true;
    TimeLeft = 0;
    tick();
    tick(20);
    auto s = sent();
    ASSERT_EQ(s.size(), 1u);
    // 16 is the ready frame, with the client's own seat in byte 6.
    EXPECT_EQ(FB::Cmd(s[0]), 16);
    EXPECT_EQ(s[0][6], 4);
    EXPECT_EQ(FB::Value(s[0], 3), 1);
    EXPECT_EQ(HandStarted, -1);
    EXPECT_FALSE(HandEndOn);

    HandEndOn = true;
    // With an offer open, the same countdown answers the offer instead of reporting ready.
    // HandEndOn had to be set again because the first run switched it off.
    KouOffered = -1;
    tick(21);
    s = sent();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(FB::Cmd(s[0]), 8) << "koupai declined, no ready frame";
    EXPECT_EQ(FB::Value(s[0], 3), 0);
    EXPECT_EQ(KouOffered, 0);
}

TEST_F(TickTest, WatchdogStartsReconnectingOrEndsWithoutTheHall) {
    LinkUp = true;
    LoggedIn = -1;
    sock().SetFakeState(Winsock::sckClosed);
    tick();
    EXPECT_FALSE(frmReconnect::Loaded()) << "reconnecting not allowed: the check repeats";
    g_bCanRecon = -1;
    tick();
    EXPECT_TRUE(frmReconnect::Loaded());
    EXPECT_EQ(LoggedIn, 0);
    EXPECT_FALSE(LinkUp);

    // The watchdog cleared this when it began to reconnect, so it is set again to make the check
    // run once more, now with the hall closed.
    LinkUp = true;
    hall->Close();
    EXPECT_THROW(form().TimerBong_Timer(), Process::Ended);
}

TEST_F(TickTest, ALinkClosedBehindTheLoginReplyReconnectsOnceTheReplyIsDecoded) {
    // The server accepted the login and the link closed before the reply was decoded: the client was
    // logged in and reconnects, it does not end as if the login had never been answered.
    LinkUp = true;
    LoginSent = -1;
    // A second frame follows the reply, so bytes are still waiting when the closed link is first
    // seen.
    Frame reply = FB::Make(18, 0, {0, 8, 0, 1});
    sock().FakeReceive(FB::Bytes(std::vector<Frame>{reply, FB::Make(24)}));
    sock().SetFakeState(Winsock::sckClosed);
    // Six ticks are enough to let the data settle, decode both frames and then have the watchdog
    // act.
    ASSERT_NO_THROW(tick(6));
    // The test does not set this itself. Decoding the login reply did, and it is what lets the
    // watchdog reconnect instead of ending the program.
    EXPECT_EQ(g_bCanRecon, -1);
    EXPECT_TRUE(frmReconnect::Loaded());
    EXPECT_TRUE(MsgBox::Recorded().empty());

    // A link that closes with no reply in it still ends the start.
    ClientState::Reset();
    // The reset is followed by the same fake socket setup as in SetUp, this time closed from the
    // beginning.
    sock().SetFake(true);
    sock().SetFakeState(Winsock::sckClosed);
    LinkUp = true;
    LoginSent = -1;
    EXPECT_THROW(tick(), Process::Ended);
}

TEST_F(TickTest, TickStaysOnWhenThePropsPluginIsGone) {
    PropSendOn = -1;
    Prop_GameDllState = 0;
    PropScorePending = -1;
    tick();
    // The pending score is dropped, and the handler still has to reach its end, where it switches
    // its own timer back on.
    EXPECT_EQ(PropScorePending, 0);
    EXPECT_TRUE(form().TimerBong.Enabled());
}

TEST_F(TickTest, KeepAliveAndChatTimers) {
    custom[0].seat = 2;
    // The keep-alive handler just queues its frame; the tick after it does the sending.
    form().TimerKeepAlive_Timer();
    tick();
    auto s = sent();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(FB::Cmd(s[0]), 24);
    EXPECT_EQ(s[0][6], 2);
    ChatMaySend = 0;
    form().TimerChat.setEnabled(true);
    form().TimerChat_Timer();
    EXPECT_EQ(ChatMaySend, -1);
    EXPECT_FALSE(form().TimerChat.Enabled());
}

TEST_F(TickTest, IdleTickTouchesNothing) {
    // A hundred ticks are more than any of the limits below, so a counter that ran on without
    // starting over would be caught.
    tick(100);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(hall->Received().size(), 0u);
    EXPECT_LT(DBQS_Num, 60);
    EXPECT_LT(LoginTicks, 4);
    EXPECT_LT(BlinkTicks, 8);
    EXPECT_LT(BubbleTicks, 40);
}

// An idle tick sleeps; whatever gives it work wakes it, and the work is done on the ticks it would have
// been done on awake.
TEST_F(TickTest, AnIdleTickSleepsAndWakesForAFrameToSendOrReceive) {
    Timer& t = form().TimerBong;
    tick();
    EXPECT_TRUE(t.Asleep());
    EXPECT_TRUE(t.Enabled()) << "asleep, the tick is still on";

    queue(24, 7); // e.g. the keep-alive
    EXPECT_FALSE(t.Asleep());
    tick();
    auto s = sent();
    ASSERT_EQ(s.size(), 1u) << "the frame leaves on the next tick";
    EXPECT_EQ(FB::Value(s[0], 0), 7);
    tick();
    EXPECT_TRUE(t.Asleep());

    Frame f = FB::Make(9, 1);
    FB::PutEcho(f, 0x5A, 0);
    sock().FakeReceive(FB::Bytes(f));
    EXPECT_FALSE(t.Asleep());
    tick();
    EXPECT_EQ(RecvRead, 0) << "the data settles for two ticks, as awake";
    tick();
    EXPECT_EQ(RecvRead, kFrameSize);
    EXPECT_EQ(EchoToken[0], 0x5A);

    // A countdown or a blink keeps it awake.
    for (bool* flag : {&CountdownOn, &HandEndOn, &BlinkOn}) {
        *flag = true;
        // Setting a plain bool cannot wake the timer. The test calls the handler itself, which
        // then sees the flag and stays awake.
        tick();
        EXPECT_FALSE(t.Asleep());
        *flag = false;
    }
    tick();
    EXPECT_TRUE(t.Asleep());
    sock().SetFakeState(Winsock::sckClosed);
    form().Winsock1_Close();
    EXPECT_FALSE(t.Asleep()) << "a lost link wakes the watchdog";
}

} // namespace

namespace {

class TickControlsTest : public TickTest {
  protected:
    void SetUp() override {
        // The base setup comes first because it resets the state on which the resource ids and the
        // table's controls are then built.
        TickTest::SetUp();
        Image_Resource::InitResIds();
        NewGame::InitDeskLayout();
        NewGame::InitDeskPanels();
        BlinkOn = true;
    }
};

TEST_F(TickControlsTest, LastDiscardBlinksThreeTimesThenStaysShown) {
    ResImage* tile = form().MJ_Image[40];
    tile->show();
    BlinkImg = 40;
    BlinkCount = 3;
    std::vector<bool> seen;
    for (int step = 0; step < 5; ++step) {
        // A blink step takes eight ticks, or 400 ms. A count of 3 gives hidden, shown, hidden, and
        // then the tile is shown and stays so.
        tick(8);
        // The form is not shown in this test, so isVisible() would be false throughout. isHidden()
        // looks at the tile's own state.
        seen.push_back(!tile->isHidden());
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true, true}));
    // A new blink shows the previous tile again.
    form().MJ_Image[41]->hide();
    tile->hide();
    // Stands for a blink cut short while its tile was hidden, which would leave a gap on the table
    // if the next blink did not show it again.
    BlinkPrevImg = 40;
    BlinkImg = 41;
    BlinkCount = 3;
    tick(8);
    EXPECT_FALSE(tile->isHidden());
}

TEST_F(TickControlsTest, ClockCountsDownInGreenThenRed) {
    LoggedIn = -1;
    CountdownOn = true;
    MyTurn = 0;
    TimeLeft = 7;
    form().Number->show();
    // The first tick steps at once, from 7 to 6, which is still green. At 5 the colour changes to
    // red.
    tick();
    EXPECT_EQ(form().Number->text(), QStringLiteral("6"));
    EXPECT_EQ(form().Number->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    tick(20);
    EXPECT_EQ(form().Number->text(), QStringLiteral("5"));
    EXPECT_EQ(form().Number->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    TimeLeft = 1;
    tick(20);
    EXPECT_TRUE(form().Number->isHidden()) << "another seat's countdown only hides the clock at zero";
    EXPECT_EQ(TimeLeft, TurnTime);
}

TEST_F(TickControlsTest, VipBadgeAlternatesEvery500ms) {
    VipAnimOn = -1;
    Detail[1].vip = 2;
    VipFrameMax[1] = 1;
    form().img_vip[1]->show();
    form().img_vip[2]->show(); // level 0: hidden at its next step
    std::vector<int> ids;
    for (int i = 0; i < 3; ++i) {
        tick(10);
        ids.push_back(form().img_vip[1]->resId());
    }
    // The ids are 907, 905 and 907: the badge swaps between two pictures, one swap for every ten
    // ticks of 50 ms.
    EXPECT_EQ(ids, (std::vector<int>{899 + 8, 897 + 8, 899 + 8}));
    EXPECT_TRUE(form().img_vip[2]->isHidden());
}

TEST_F(TickControlsTest, BubbleHiddenAfterTwoSeconds) {
    BubbleOn = -1;
    BubbleSeat = 2;
    form().Speak[2]->show();
    // Two seconds are 40 ticks, so after 39 the bubble must still be there and the next one hides
    // it.
    tick(39);
    EXPECT_FALSE(form().Speak[2]->isHidden());
    tick();
    EXPECT_TRUE(form().Speak[2]->isHidden());
    BubbleSeat = 7; // out of range: skipped, never a fault
    EXPECT_NO_THROW(tick(40));
}

} // namespace
