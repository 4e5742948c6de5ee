/*
 * Messages are written by hand into the global Msg buffer and passed straight to Cmd_Ready,
 * Cmd_Continue and Cmd_Kickout, with no socket or dispatcher between. The tests then check the
 * globals and widgets that the handlers changed. SettleReady names the four seats, because a ready
 * message identifies its player by name, and SettleContinue adds the shuffle controls and the
 * state before a hand's first continue prompt. Flags use -1 for true.
 */
#include "SettleFixture.h"

#include "dispatch/HandEnd.h"
#include "link/frmOtherExit.h"
#include "platform/ResImage.h"
#include "platform/Timer.h"
#include "platform/WebBrowser.h"

#include <QStringEncoder>

namespace {

class SettleReady : public SettleFixture {
  public:
    void SetUp() override {
        SettleFixture::SetUp();
        Msg.fill(0);
        ResetNetBuffers();
        for (int i = 0; i < 4; ++i) {
            custom[i].name = QStringLiteral("p%1").arg(i);
            MainForm::instance().Nid[i]->setText(custom[i].name);
        }
    }
    // Byte 15 carries the ready value and bytes 16 to 31 the name. The buffer is zeroed first, so
    // a shorter name is followed by zeros and nothing remains of the previous message.
    static void ready(const char* name, int flag = 1) {
        Msg.fill(0);
        Msg[3] = 23;
        Msg[15] = static_cast<uint8_t>(flag);
        for (int i = 0; name[i] && i < 16; ++i)
            Msg[16 + i] = static_cast<uint8_t>(name[i]);
        Rinfo = MsgHead();
        Cmd_Ready(Rinfo);
    }
    // isHidden reads the widget's own state, so a mark counts as shown even if the main window is
    // not on screen, where isVisible would be false.
    static bool mark(int i) { return !MainForm::instance().OK[i]->isHidden(); }
};

TEST_F(SettleReady, TableClearsWhenTheThreeOthersAreReady) {
    // Stands for a hand already played; without it the marks still appear but HandStarted stays 0,
    // as the next test shows.
    HandSeen = 1;
    ready("p1");
    ready("p2");
    EXPECT_TRUE(mark(1));
    EXPECT_TRUE(mark(2));
    EXPECT_FALSE(mark(3));
    EXPECT_EQ(HandStarted, 0);
    ready("p3");
    EXPECT_TRUE(mark(3));
    EXPECT_EQ(HandStarted, -1); // the local player's own mark is not needed
    EXPECT_FALSE(mark(0));
}

TEST_F(SettleReady, MarksNeedANamedSeatAndClearingNeedsAPlayedHand) {
    MainForm::instance().Nid[2]->setText(QString());
    ready("p2");
    EXPECT_FALSE(mark(2)); // empty name label
    ready("p1", 0);
    EXPECT_FALSE(mark(1)); // not the ready value
    ready("nobody");
    ready("p1");
    ready("p3");
    // Shown by hand because seat 2 cannot earn its mark without a name. All three others are now
    // marked, so the repeated ready leaves HandSeen = 0 as the reason the table is not cleared.
    MainForm::instance().OK[2]->show();
    ready("p3");
    EXPECT_TRUE(mark(1));
    EXPECT_EQ(HandStarted, 0); // no hand played since the login
}

TEST_F(SettleReady, SixteenByteNameIsTakenWhole) {
    custom[1].name = QStringLiteral("abcdefghijklmnop");
    MainForm::instance().Nid[1]->setText(custom[1].name);
    Msg.fill(0);
    Msg[15] = 1;
    for (int i = 0; i < 16; ++i)
        Msg[16 + i] = static_cast<uint8_t>('a' + i);
    // The name fills bytes 16 to 31, so this letter lies just past the field. Reading it too would
    // give a 17-letter name that matches no seat.
    Msg[32] = 'q';
    Cmd_Ready(Rinfo);
    EXPECT_TRUE(mark(1));
}

class SettleContinue : public SettleReady {
  public:
    // The rate is stored lowest byte first: 300 becomes 44, 1, 0, 0 in bytes 16 to 19.
    static void prompt(int allowed, int signal, uint32_t rate) {
        Msg.fill(0);
        Msg[3] = 16;
        Msg[11] = static_cast<uint8_t>(allowed);
        Msg[13] = static_cast<uint8_t>(signal);
        for (int k = 0; k < 4; ++k)
            Msg[16 + k] = static_cast<uint8_t>((rate >> (8 * k)) & 0xFF);
        Rinfo = MsgHead();
        Cmd_Continue(Rinfo);
    }
    void SetUp() override {
        SettleReady::SetUp();
        MainForm& mf = MainForm::instance();
        // Pic1 is the parent and owns these controls, so the tests never delete them.
        mf.ImgShuffle = new ucAniGIF(mf.Pic1);
        mf.ImgShuffle->resize(200, 40);
        mf.ImgShuffle->hide();
        mf.LblShuffle = new QLabel(mf.Pic1);
        mf.LblShuffle->hide();
        mf.WebBrowser2 = new WebBrowser(mf.Pic1);
        mf.WebBrowser2->AllowedHost = QStringLiteral("example.com");
        mf.WebBrowser2->hide();
        // Marks the next prompt as the first of this hand end. The handler lowers it to 0, after
        // which further prompts only refresh the rate.
        ShuffleAdOn = -1;
        ShuffleAsk = ShuffleAllowed = ShuffleShown = 0;
        ShuffleCaption[0] = QStringLiteral("正在随机换座中..");
        ShuffleAdUrl = QStringLiteral("http://example.com/ad");
        InGame = -1;
    }
};

TEST_F(SettleContinue, FirstPromptPreparesTheShuffleAndRefreshesTheRate) {
    WealthRate = 5;
    prompt(1, 0, 300);
    MainForm& mf = MainForm::instance();
    EXPECT_EQ(ShuffleAdOn, 0);
    EXPECT_EQ(InGame, 0);
    EXPECT_EQ(ShuffleAllowed, -1);
    EXPECT_EQ(ShuffleAsk, -1);
    EXPECT_TRUE(mf.ImgShuffle->isHidden());
    EXPECT_EQ(mf.ImgShuffle->pos(), QPoint(136, 520));
    EXPECT_EQ(mf.WebBrowser2->geometry(), QRect(136, 560, 200, 80));
    EXPECT_EQ(WealthRate, 300);
    EXPECT_EQ(mf.lbwealth->text(), QStringLiteral("300"));
    EXPECT_FALSE(mf.Imgwealth->isHidden());

    // A second prompt of the same hand end only refreshes the rate.
    prompt(2, 0, 0);
    // Byte 11 = 2 still carries a rate, so 0 is a real value here and the label shows it.
    EXPECT_EQ(WealthRate, 0);
    EXPECT_EQ(mf.lbwealth->text(), QStringLiteral("0"));
    prompt(0, 0, 77);
    EXPECT_EQ(WealthRate, 0); // no rate: the badge hides and the bytes are ignored
    EXPECT_TRUE(mf.Imgwealth->isHidden());
}

TEST_F(SettleContinue, ShuffleSignalShowsTheDisplayAtOnce) {
    prompt(2, 1, 0);
    MainForm& mf = MainForm::instance();
    EXPECT_EQ(ShuffleAllowed, 0); // only byte 11 = 1 allows it
    EXPECT_EQ(ShuffleAsk, -1);
    EXPECT_FALSE(mf.ImgShuffle->isHidden());
    EXPECT_EQ(mf.LblShuffle->text(), QStringLiteral("正在随机换座中.."));
    EXPECT_EQ(ShuffleShown, -1);
    EXPECT_EQ(mf.WebBrowser2->LocationURL, ShuffleAdUrl);
    // Fatal on failure, since the next line dereferences the timer.
    ASSERT_NE(mf.TimerShuffle, nullptr);
    EXPECT_TRUE(mf.TimerShuffle->Enabled());
}

TEST_F(SettleContinue, WatchingOnlyEndsTheHand) {
    WatchMode = -1;
    // Both the permission and the signal are set, so the shuffle staying unasked and hidden comes
    // from WatchMode alone.
    prompt(1, 1, 0);
    EXPECT_EQ(ShuffleAdOn, 0);
    EXPECT_EQ(InGame, 0);
    EXPECT_EQ(ShuffleAsk, 0);
    EXPECT_TRUE(MainForm::instance().ImgShuffle->isHidden());
}

TEST_F(SettleContinue, RateThatDoesNotFitDropsTheFrame) {
    WealthRate = 5;
    // This is 2147483648, one above the largest signed 32-bit value. The flags checked below keep
    // their -1, so the frame is rejected before any state changes.
    prompt(1, 0, 0x80000000u);
    EXPECT_EQ(WealthRate, 5);
    EXPECT_EQ(ShuffleAdOn, -1);
    EXPECT_EQ(InGame, -1);
}

TEST_F(SettleContinue, BranchByValue3) {
    // Only the low byte is the selector; other branches never run the continue prompt.
    prompt(1, 0, 0);
    // The prompt above lowered this to 0. Raising it again makes a second run of the prompt branch
    // visible, because that run would lower it once more.
    ShuffleAdOn = -1;
    Msg[15] = 1;
    Msg[14] = 1;
    Cmd_Continue(Rinfo);
    EXPECT_EQ(ShuffleAdOn, -1);
}

TEST_F(SettleReady, ForcedExitShowsTheNoticeAndLeaves) {
    HandEndOn = true;
    LinkUp = -1;
    custom[0].seat = 4;
    Msg.fill(0);
    Msg[3] = 22;
    QStringEncoder enc("GBK");
    const QByteArray text = enc.encode(QStringLiteral("你被请出ab"));
    // Each Chinese character takes two bytes in GBK, so the text fills bytes 16 to 25 and the
    // zeroed buffer ends it.
    for (int i = 0; i < text.size(); ++i)
        Msg[16 + i] = static_cast<uint8_t>(text[i]);
    // The fake clock adds up the pauses, so the test compares a difference and does not really
    // wait.
    const int64_t paused = Clock::FakePausedMs();
    Cmd_Kickout(Rinfo);
    EXPECT_GE(Clock::FakePausedMs() - paused, 2000); // the 2 s pause, then the leave's own wait
    EXPECT_EQ(frmOtherExit::instance().Label1->text(), QStringLiteral("你被请出ab"));
    EXPECT_FALSE(frmOtherExit::instance().isHidden());
    EXPECT_FALSE(HandEndOn);
    EXPECT_EQ(LinkUp, 0);
    EXPECT_EQ(OtherLeft, -1);
    EXPECT_EQ(HandStarted, 0);
    // The fixture does not destroy this window, so the test hides it itself to keep it from
    // staying open into later tests.
    frmOtherExit::instance().hide();
}

TEST_F(SettleReady, ForcedExitNoticeEndsAtByte216) {
    Msg.fill(0);
    for (int p = 16; p < 216; ++p)
        Msg[p] = 'a';
    Msg[215] = 0xC4; // lead byte in the last position takes byte 216
    Msg[216] = 0xE3;
    Msg[217] = 'z';
    Cmd_Kickout(Rinfo);
    const QString t = frmOtherExit::instance().Label1->text();
    // Bytes 16 to 214 give 199 letters and the pair at 215 and 216 gives one more character, 200
    // in all. Reading on to the z at 217 would change both the size and the last character.
    EXPECT_EQ(t.size(), 200);
    EXPECT_EQ(t.right(1), QStringLiteral("你"));
    frmOtherExit::instance().hide();
}

} // namespace
