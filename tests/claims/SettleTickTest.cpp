// The sheet with the real main tick: shown after the pause, ready sent by the end-of-hand countdown.
#include "SettleFixture.h"

#include "claims/HandRecord.h"
#include "controls/APNG.h"

#include "platform/Winsock.h"
#include "support/FrameBuilder.h"

#include <QCoreApplication>

namespace FB = FrameBuilder;

namespace {

class SettleTick : public SettleFixture {
  public:
    void SetUp() override {
        SettleFixture::SetUp();
        ResetNetBuffers();
        sock().SetFake(true);
        sock().SetFakeState(Winsock::sckConnected);
        LoggedIn = -1;
        HandStarted = 0;
    }
    void TearDown() override {
        LoggedIn = 0;
        HandEndOn = false;
        SettleFixture::TearDown();
    }
    static Winsock& sock() { return MainForm::instance().Winsock1; }
    static void tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            MainForm::instance().TimerBong_Timer();
            Clock::Advance(50);
        }
        QCoreApplication::processEvents();
    }
    // Seat 0 wins 30 coins from seat 1 in a room of base 10; the sheet is built and waits for its pause.
    static void endWonHand() {
        coinsRoom(10);
        WinSeat = 0;
        setAmount(0, 22, 30);
        setAmount(1, 22, -30);
        Operate::ShowScoreSheet();
    }
    // The next hand's deal (command 4) through the receive path.
    static void deal() {
        sock().FakeReceive(FB::Bytes(FB::Make(4, 1, {3, 4, 0, 0})));
        for (int i = 0; i < 20 && RecvRead != RecvWrite; ++i)
            tick();
        ASSERT_EQ(RecvRead, RecvWrite);
    }
    static int readiesSent() {
        int n = 0;
        for (const Frame& f : FB::Split(sock().TakeFakeSent()))
            if (FB::Cmd(f) == 16 && FB::Value(f, 3) == 1) ++n;
        return n;
    }
    static void press(int16_t button) { MainForm::instance().AnNiu_Click(button); }
    // Seats 1 to 3 say ready (command 23 by name).
    static void othersReady() {
        for (int i = 1; i < 4; ++i) {
            Msg.fill(0);
            Msg[15] = 1;
            const QByteArray n = custom[i].name.toLatin1();
            for (int k = 0; k < n.size(); ++k)
                Msg[16 + k] = static_cast<uint8_t>(n[k]);
            Cmd_Ready(Rinfo);
        }
    }
};

TEST_F(SettleTick, SheetShowsThenTheCountdownSendsReady) {
    custom[0].seat = 4;
    endWonHand();
    tick(20);
    EXPECT_TRUE(Score::instance().isHidden());
    tick(30);
    EXPECT_FALSE(Score::instance().isHidden()) << "shown after a little over 2 s";
    EXPECT_TRUE(FB::Split(sock().TakeFakeSent()).empty());

    tick(12 * 20); // 14.5 s after the hand's end
    EXPECT_TRUE(HandEndOn);
    EXPECT_TRUE(FB::Split(sock().TakeFakeSent()).empty());
    tick(2 * 20);
    const std::vector<Frame> s = FB::Split(sock().TakeFakeSent());
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(FB::Cmd(s[0]), 16);
    EXPECT_EQ(s[0][6], 4);
    EXPECT_EQ(FB::Value(s[0], 3), 1);
    EXPECT_FALSE(HandEndOn);
    EXPECT_EQ(HandStarted, -1);
}

// The countdown starts its first second at the sheet, whenever the last countdown stepped, and the ready
// comes on the second the clock reaches 0: fifteen seconds after it read 15, on late ticks as well. The
// clock counts on when the others' readies clear the table behind the sheet.
TEST_F(SettleTick, TheReadyComesFifteenSecondsAfterTheClockRead15) {
    custom[0].seat = 4;
    coinsRoom(10);
    HandSeen = 1;
    MainForm& mf = MainForm::instance();
    for (int i = 0; i < 4; ++i) {
        custom[i].name = QStringLiteral("p%1").arg(i);
        mf.Nid[i]->setText(custom[i].name);
    }
    for (const int tickMs : {50, 70}) {
        SCOPED_TRACE(testing::Message() << tickMs << " ms ticks");
        HandResultPending = -1;
        HandStarted = 0;
        for (int i = 0; i < 4; ++i)
            mf.OK[i]->hide();
        HandEndStamp = static_cast<float>(Clock::SecondsOfDay() - 30); // the last hand's countdown
        Operate::ShowScoreSheet();
        EXPECT_EQ(mf.Number->text(), QStringLiteral("15"));
        EXPECT_FALSE(mf.Number->isHidden());
        const int64_t start = Clock::TickMs();
        int64_t readyAt = -1;
        bool cleared = false;
        while (readyAt < 0 && Clock::TickMs() - start < 20000) {
            const int64_t at = Clock::TickMs() - start;
            if (!cleared && at >= 3300) {
                othersReady();
                EXPECT_EQ(HandStarted, -1) << "the table was cleared for the next hand";
                cleared = true;
            }
            mf.TimerBong_Timer();
            EXPECT_TRUE(FB::Split(sock().TakeFakeSent()).empty()) << "nothing sent at " << at << " ms";
            if (!HandEndOn) readyAt = at; // queued, sent on the next tick
            if (readyAt < 0) {
                ASSERT_FALSE(mf.Time_Img->isHidden()) << "the clock at " << at << " ms";
                ASSERT_FALSE(mf.Number->isHidden()) << "the clock at " << at << " ms";
                const int shown = mf.Number->text().toInt();
                EXPECT_TRUE(shown == 15 - at / 1000 || shown == 16 - at / 1000) << shown << " at " << at;
            }
            Clock::Advance(tickMs);
        }
        EXPECT_GE(readyAt, 15000);
        EXPECT_LT(readyAt, 15000 + tickMs);
        EXPECT_TRUE(mf.Number->isHidden()) << "the clock goes with the ready";
        tick();
        const std::vector<Frame> sent = FB::Split(sock().TakeFakeSent());
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(FB::Cmd(sent[0]), 16);
        EXPECT_EQ(FB::Value(sent[0], 3), 1);
    }
}

// A spectator's sheet starts no countdown and no ready: the next deal closes it, or keeps it from being
// shown when it comes before the sheet's pause ran out; the ticker asks for no button, and the deal takes
// the sheet's announcement of the start out of it.
TEST_F(SettleTick, TheNextDealClosesASpectatorsSheet) {
    WatchMode = -1;
    coinsRoom(10);
    MainForm& mf = MainForm::instance();
    for (const int beforeDeal : {60, 20}) {
        SCOPED_TRACE(testing::Message() << "deal after " << beforeDeal << " ticks");
        HandResultPending = -1;
        Operate::ShowScoreSheet();
        EXPECT_FALSE(HandEndOn);
        for (int k = 0; k < mf.Sysmsg[0]->count(); ++k)
            EXPECT_FALSE(mf.Sysmsg[0]->item(k)->text().contains(QStringLiteral("继续")));
        tick(beforeDeal);
        EXPECT_EQ(Score::instance().isHidden(), beforeDeal < 40);
        deal();
        EXPECT_TRUE(Score::instance().isHidden());
        for (int list = 0; list <= 1; ++list)
            EXPECT_EQ(mf.Sysmsg[list]->count(), 0) << "the deal took the sheet's line out of the ticker";
        tick(60);
        EXPECT_TRUE(Score::instance().isHidden()) << "a waiting sheet is not put up after the deal";
    }
    EXPECT_TRUE(FB::Split(sock().TakeFakeSent()).empty()) << "a spectator sends nothing";
}

// The hand's own sheet open at the next deal would lie over the new hand: the deal closes it, the won
// hand's and the drawn hand's alike, and 战绩 during the deal opens the hand that was just played.
TEST_F(SettleTick, TheNextDealClosesTheHandsOwnSheet) {
    for (const bool drawn : {false, true}) {
        SCOPED_TRACE(drawn ? "drawn hand" : "won hand");
        coinsRoom(10);
        JuNum = 1;
        HandResultPending = -1;
        if (drawn) {
            for (const uint8_t bit : {1, 2, 4, 8})
                sock().FakeReceive(FB::Bytes(FB::Make(9, bit, {0, 1, 0, 0})));
        } else {
            endWonHand();
        }
        tick(60);
        ASSERT_EQ(HandResultPending, 0);
        ASSERT_FALSE(Score::instance().isHidden());
        const QStringList sheet = lines(0);

        deal();
        EXPECT_TRUE(Score::instance().isHidden()) << "the deal closed the sheet";
        tick(60);
        EXPECT_TRUE(Score::instance().isHidden());
        press(5);
        EXPECT_FALSE(Score::instance().isHidden());
        ASSERT_EQ(lines(0).size(), sheet.size());
        EXPECT_EQ(lines(0).first(), sheet.first().trimmed());
        press(5);
        EXPECT_TRUE(Score::instance().isHidden());
        DealAnimOn = 0;
    }
}

// A sheet the player opened himself (战绩, or a row of 历史) stays until he closes it, as his other
// windows do: between hands through the countdown's ready and the deal, during a hand through the rejoin's
// table picture; also where it shows the very hand whose sheet was put up at its end. Once a hand's end is
// written into it, it is that hand's own sheet again and the next deal closes it.
enum class Opened { InThePause, OverTheHandsSheet, AfterContinue, DuringTheNextHand };
struct OwnSheet {
    const char* what;
    Opened when;
    bool fromHistory; // else 战绩
};
void PrintTo(const OwnSheet& c, std::ostream* os) {
    *os << c.what;
}

class SettleOwnSheet : public SettleTick, public testing::WithParamInterface<OwnSheet> {
  public:
    void open(bool fromHistory) {
        if (fromHistory)
            Hero::instance().RowDoubleClicked(0); // the first hand
        else
            press(5);
    }
    // The link comes back during the hand: the reconnect reply, then the table as it stands.
    void rejoinPicture() {
        QByteArray frames = FB::Bytes(FB::Make(29, 0, {0, 0, 0, 1}));
        frames += FB::Bytes(FB::Make(41, 1, {3, 4, 0x15, 0x23}));
        frames += FB::Bytes(FB::Make(4, 1, {3, 4, 0, 0}));
        for (const uint8_t bit : {1, 2, 4, 8})
            frames += FB::Bytes(FB::Make(40, bit));
        sock().FakeReceive(frames);
        for (int i = 0; i < 40 && RecvRead != RecvWrite; ++i)
            tick();
        ASSERT_EQ(RecvRead, RecvWrite);
    }
};

TEST_P(SettleOwnSheet, StaysUntilThePlayerClosesIt) {
    const OwnSheet& c = GetParam();
    custom[0].seat = 1;
    endWonHand();
    const QStringList sheet = lines(0);
    Score& s = Score::instance();
    switch (c.when) {
    case Opened::InThePause:
        tick(10);
        ASSERT_TRUE(s.isHidden());
        open(c.fromHistory);
        break;
    case Opened::OverTheHandsSheet:
        tick(60);
        ASSERT_FALSE(s.isHidden());
        if (!c.fromHistory) press(5); // 战绩 closes the shown sheet, a second press opens it again
        open(c.fromHistory);
        break;
    case Opened::AfterContinue:
    case Opened::DuringTheNextHand:
        tick(60);
        press(2); // 继续
        ASSERT_TRUE(s.isHidden());
        if (c.when == Opened::DuringTheNextHand) deal();
        open(c.fromHistory);
        break;
    }
    ASSERT_FALSE(s.isHidden());
    if (c.when == Opened::DuringTheNextHand) {
        rejoinPicture();
        ASSERT_EQ(JuNum, 2) << "the picture is of the hand under way";
        EXPECT_FALSE(s.isHidden()) << "the rejoin's table picture left the sheet";
    } else {
        tick(17 * 20); // past the countdown's ready
        EXPECT_EQ(readiesSent(), 1);
        EXPECT_FALSE(s.isHidden()) << "the ready left the sheet";
        deal();
        EXPECT_FALSE(s.isHidden()) << "the deal left the sheet";
    }
    ASSERT_EQ(lines(0).size(), sheet.size());
    EXPECT_EQ(lines(0).first(), sheet.first().trimmed());

    // The hand under way ends in a draw while his sheet is open: that is the hand's own sheet now.
    HandResultPending = -1;
    for (const uint8_t bit : {1, 2, 4, 8})
        sock().FakeReceive(FB::Bytes(FB::Make(9, bit, {0, 1, 0, 0})));
    tick(60);
    ASSERT_FALSE(s.isHidden());
    ASSERT_EQ(lines(0).first().trimmed(), QStringLiteral("黄  庄"));
    deal();
    EXPECT_TRUE(s.isHidden()) << "the next deal closed the drawn hand's sheet";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettleOwnSheet,
    testing::Values(OwnSheet{"ResultInThePause", Opened::InThePause, false},
                    OwnSheet{"HistoryInThePause", Opened::InThePause, true},
                    OwnSheet{"ResultOverTheHandsSheet", Opened::OverTheHandsSheet, false},
                    OwnSheet{"HistoryOverTheHandsSheet", Opened::OverTheHandsSheet, true},
                    OwnSheet{"ResultAfterContinue", Opened::AfterContinue, false},
                    OwnSheet{"HistoryAfterContinue", Opened::AfterContinue, true},
                    OwnSheet{"ResultDuringTheNextHand", Opened::DuringTheNextHand, false},
                    OwnSheet{"HistoryDuringTheNextHand", Opened::DuringTheNextHand, true}),
    [](const testing::TestParamInfo<OwnSheet>& i) { return std::string(i.param.what); });

// A sheet of another hand that the player opens in the pause before the hand's own sheet takes that
// sheet's place: once he closed it, the pause's end does not put the other hand up as this one's.
TEST_F(SettleTick, AnotherHandOpenedInThePauseIsNotPutUpAsThisHands) {
    custom[0].seat = 1;
    coinsRoom(10);
    for (const uint8_t bit : {1, 2, 4, 8})
        sock().FakeReceive(FB::Bytes(FB::Make(9, bit, {0, 1, 0, 0}))); // a drawn hand, shown at once
    tick(10);
    ASSERT_EQ(lines(0).first().trimmed(), QStringLiteral("黄  庄"));
    Score::instance().hide();
    JuNum = 2;
    HandResultPending = -1;
    endWonHand();
    const QStringList second = lines(0);
    tick(10);
    Hero::instance().RowDoubleClicked(0); // the drawn hand
    ASSERT_FALSE(Score::instance().isHidden());
    Score::instance().hide(); // and closed again
    tick(60);
    EXPECT_TRUE(Score::instance().isHidden()) << "the drawn hand was put up as the second";
    press(5);
    EXPECT_EQ(lines(0).first(), second.first().trimmed()) << "战绩 opens the second hand";
}

// A hand the player opens from the history while the hand's end is on its way (between the results and
// the settlement) is not built into this hand's sheet, nor recorded as this hand.
TEST_F(SettleTick, AHandOpenedBeforeTheSheetIsBuiltIsNotMixedIntoIt) {
    endWonHand();
    const QStringList clean = lines(0);
    Score::instance().hide();
    JuNum = 2;
    HandResultPending = -1;
    for (QListWidget* l : Score::instance().State)
        l->clear(); // as the four results do
    Hero::instance().RowDoubleClicked(0);
    ASSERT_FALSE(lines(0).isEmpty());
    endWonHand();
    EXPECT_EQ(lines(0).size(), clean.size()); // the same hand again, on the gold the first one left
    EXPECT_EQ(lines(0).first(), clean.first());
    LoadScoreRecord(2);
    EXPECT_EQ(lines(0).size(), clean.size()) << "the record of the second hand";
}

// A ready ends the sheet's time: a sheet still waiting for its pause, the jade display or the prize roll
// is not put up after it, whether the button or the countdown made it; the roll plays out, and 战绩 opens
// the hand's sheet.
struct EarlyReady {
    const char* what;
    const char* notice; // command 95 of kind 7, or none
    int noticeAt;       // ticks after the hand's end
    int pressAt;        // ticks after the hand's end; -1: the countdown's ready
};

class SettleEarlyReady : public SettleTick, public testing::WithParamInterface<EarlyReady> {};

TEST_P(SettleEarlyReady, NoSheetComesAfterTheReady) {
    const EarlyReady& c = GetParam();
    Mod_Jadetask::InitJadeTask();
    Mod_prize_chip::InitPrizeUI();
    custom[0].seat = 4;
    endWonHand();
    const QStringList sheet = lines(0);
    int readyAt = -1;
    for (int t = 0; t < 25 * 20; ++t) {
        if (c.notice && t == c.noticeAt) {
            ASSERT_TRUE(Mod_Jadetask::RecvJadeNotice(QString::fromLatin1(c.notice)));
        }
        if (t == c.pressAt) {
            ASSERT_TRUE(Score::instance().isHidden()) << "pressed before the sheet came";
            press(2);
        }
        tick();
        if (readyAt < 0 && !HandEndOn) readyAt = t;
        if (readyAt >= 0) {
            ASSERT_TRUE(Score::instance().isHidden()) << (t - readyAt) * 50 << " ms after the ready";
        }
    }
    if (c.pressAt >= 0)
        EXPECT_EQ(readyAt, c.pressAt);
    else
        EXPECT_GT(readyAt, 14 * 20);
    EXPECT_EQ(readiesSent(), 1);
    EXPECT_EQ(MyPrizeDue, 0) << "the roll played out";
    EXPECT_EQ(MyPrizeAnimOn, 0);

    press(5); // 战绩
    EXPECT_FALSE(Score::instance().isHidden());
    ASSERT_EQ(lines(0).size(), sheet.size());
    EXPECT_EQ(lines(0).first(), sheet.first().trimmed());
}

INSTANTIATE_TEST_SUITE_P(Cases, SettleEarlyReady,
                         testing::Values(EarlyReady{"InThePause", nullptr, 0, 10},
                                         EarlyReady{"DuringTheJade", "0;0;0;8", 0, 60},
                                         EarlyReady{"DuringTheRoll", "0;3000;0;0", 0, 80},
                                         // Jade and a prize reported just before the pause ends: the sheet
                                         // would come after the countdown's end.
                                         EarlyReady{"ByTheCountdown", "0;5000;0;8", 38, -1}),
                         [](const testing::TestParamInfo<EarlyReady>& i) {
                             return std::string(i.param.what);
                         });

// The end of one hand and the next: a sheet each, the automatic ready between them, both hands in the
// history and in the record file.
TEST_F(SettleTick, TwoHandsInARowWithTheAutomaticReadyBetween) {
    custom[0].seat = 1;
    coinsRoom(10);
    HandSeen = 1;
    for (int i = 0; i < 4; ++i) {
        custom[i].name = QStringLiteral("p%1").arg(i);
        MainForm::instance().Nid[i]->setText(custom[i].name);
    }
    auto endHand = [](int16_t ju, int winner, int64_t amount) {
        for (int i = 0; i < 8; ++i)
            Score::instance().State[i]->clear();
        for (int i = 0; i < 4; ++i)
            for (int k = 22; k <= 30; ++k)
                FenInfo[i][k] = 0;
        JuNum = ju;
        WinSeat = static_cast<int16_t>(winner);
        setAmount(winner, 22, amount);
        setAmount((winner + 1) % 4, 22, -amount);
        HandResultPending = -1;
        Operate::ShowScoreSheet();
    };
    int readies = 0;
    auto playOut = [&] {
        Score::instance().hide();
        tick(17 * 20);
        for (const Frame& f : FB::Split(sock().TakeFakeSent()))
            if (FB::Cmd(f) == 16 && FB::Value(f, 3) == 1) ++readies;
    };

    endHand(1, 0, 40);
    const QStringList firstSheet = lines(0);
    playOut();
    EXPECT_EQ(readies, 1);
    EXPECT_EQ(ScoreSheetWaiting, 0) << "the first sheet was put on screen";

    // The others say ready; the table is cleared for the next hand.
    HandStarted = 0;
    othersReady();
    EXPECT_EQ(HandStarted, -1);

    endHand(2, 2, 25);
    playOut();
    EXPECT_EQ(readies, 2);
    EXPECT_EQ(ScoreSheetWaiting, 0) << "the second sheet was put on screen";
    EXPECT_EQ(Hero::instance().Num->count(), 2);
    EXPECT_EQ(SeatTotal[0], 40.0);
    EXPECT_EQ(SeatTotal[1], -40.0);
    EXPECT_EQ(SeatTotal[2], 25.0);
    EXPECT_EQ(SeatTotal[3], -25.0);
    EXPECT_EQ(Hero::instance().sumScore[1]->text(), QStringLiteral("-40金币"));

    // The first hand's sheet comes back from the record file.
    Hero::instance().RowDoubleClicked(0);
    QStringList restored = lines(0);
    QStringList expected;
    for (const QString& l : firstSheet)
        expected << (l.trimmed().isEmpty() ? QStringLiteral(" ") : l.trimmed());
    EXPECT_EQ(restored, expected);
}

TEST_F(SettleTick, JadeAndOwnPrizeComeBeforeTheSheet) {
    Mod_Jadetask::InitJadeTask();
    Mod_prize_chip::InitPrizeUI();
    endWonHand();
    ASSERT_TRUE(Mod_Jadetask::RecvJadeNotice(QStringLiteral("0;3000;0;8")));
    tick(60);
    EXPECT_FALSE(MainForm::instance().APNG_Jadefinish->isHidden()) << "jade shown for 5 s";
    EXPECT_TRUE(Score::instance().isHidden());
    tick(60);
    EXPECT_EQ(MyPrizeAnimOn, -1) << "then the prize rolls";
    EXPECT_TRUE(Score::instance().isHidden());
    for (int i = 0; i < 200 && Score::instance().isHidden(); ++i)
        tick();
    EXPECT_EQ(MyPrizeAnimOn, 0);
    EXPECT_FALSE(Score::instance().isHidden()) << "the sheet comes after the roll";
    EXPECT_TRUE(HandEndOn) << "and before the automatic ready puts it away";
}

TEST_F(SettleTick, ReadyButtonSendsOnceAndStopsTheAutomaticReady) {
    custom[0].seat = 2;
    endWonHand();
    tick(60);
    int16_t button = 2;
    MainForm& mf = MainForm::instance();
    mf.AnNiu_Click(button);
    mf.AnNiu_Click(button); // a second press before the server answers sends nothing
    EXPECT_FALSE(HandEndOn);
    EXPECT_TRUE(mf.Number->isHidden());
    EXPECT_FALSE(mf.OK[0]->isHidden());
    EXPECT_TRUE(Score::instance().isHidden());
    EXPECT_EQ(HandStarted, -1);
    tick(20 * 20);
    const std::vector<Frame> s = FB::Split(sock().TakeFakeSent());
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(FB::Cmd(s[0]), 16);
    EXPECT_EQ(s[0][6], 2);
    EXPECT_EQ(FB::Value(s[0], 3), 1);
}

TEST_F(SettleTick, ResultButtonShowsTheRecordedSheet) {
    coinsRoom(10);
    JuNum = 1;
    Operate::ShowScoreSheet();
    const QStringList first = lines(0);
    Score::instance().State[0]->clear();
    Score::instance().State[0]->addItem(QStringLiteral("next hand"));
    JuNum = 2;
    DealAnimOn = -1; // the second hand is being dealt: its sheet does not exist yet
    int16_t button = 5;
    MainForm::instance().AnNiu_Click(button);
    EXPECT_FALSE(Score::instance().isHidden());
    EXPECT_EQ(lines(0).size(), first.size());
    EXPECT_EQ(lines(0).first(), first.first().trimmed());
    MainForm::instance().AnNiu_Click(button);
    EXPECT_TRUE(Score::instance().isHidden());
    DealAnimOn = 0;
}

} // namespace
