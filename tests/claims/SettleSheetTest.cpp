/*
 * Checks the settlement sheet that Operate::ShowScoreSheet builds when a hand ends. The tests
 * write a hand's results into shared globals such as FenInfo, GangTile and custom, call
 * ShowScoreSheet, then read the outcome from the sheet's lists, the player records and the main
 * window. lines(0) to lines(3) are the seats' columns, and lines(4) to lines(7) hold the same
 * seats' final scores. The globals outlive a call, so a test that builds several unrelated sheets
 * calls SetUp() before each one. Without that, ShowScoreSheet builds a further sheet only after
 * HandResultPending is set back to -1.
 */
#include "SettleFixture.h"

#include "claims/HandRecord.h"

#include <QCoreApplication>
#include <QFile>
#include <QScrollBar>

namespace {

using SettleSheet = SettleFixture;

// Gives the index of the first line that starts with prefix, or -1. Matching on the prefix lets a
// test find a line without knowing the amount at its end.
int indexOf(const QStringList& l, const QString& prefix) {
    for (int k = 0; k < l.size(); ++k)
        if (l[k].startsWith(prefix)) return k;
    return -1;
}

bool hasPrefix(const QStringList& l, const QString& prefix) {
    return indexOf(l, prefix) >= 0;
}

// Seat 0 wins 100 from seat 1 on its discard; base 10, coins.
void wonHand() {
    // wonHand is a free function, not a member of the fixture, so the fixture's static helpers
    // need their class name here.
    SettleFixture::coinsRoom(10);
    WinSeat = 0;
    FenInfo[0][4] = 8;
    FenInfo[0][47] = 2;
    // Marks seat 1 as the one who dealt in. The kong tests depend on it: a kong of seat 1 is void
    // in this hand.
    FenInfo[1][6] = 1;
    // Slot 22 carries the final amount, the figure behind FinalScore and the 最终分 line. The
    // multiplier lines do not change it.
    SettleFixture::setAmount(0, 22, 100);
    SettleFixture::setAmount(0, 64, 100);
    SettleFixture::setAmount(1, 22, -100);
    SettleFixture::setAmount(1, 64, -100);
    custom[0].gold = 100;
    custom[1].gold = -100;
}

TEST_F(SettleSheet, AmountsDecodeSignedAndIn64Bits) {
    coinsRoom(10);
    // 00 E8 03 00 ... with sign 2: -256000; with sign 1: 256000.
    FenInfo[0][23] = 0xE8;
    // The amount is stored low byte first from slot 22, with its sign in slot 30: 0xE8 * 256 +
    // 0x03 * 65536 = 59392 + 196608 = 256000.
    FenInfo[0][24] = 0x03;
    FenInfo[0][30] = 2;
    FenInfo[1][23] = 0xE8;
    FenInfo[1][24] = 0x03;
    FenInfo[1][30] = 1;
    // Needs more than 32 bits. As a power of two it is also exact in a double, so the comparison
    // with FinalScore below can be an exact one.
    setAmount(2, 22, int64_t(1) << 60);
    FenInfo[3][1] = 2; // gold bars
    setAmount(3, 22, -7);
    // The starting gold shows that the amount is added to what the seat has: 5 + 256000 = 256005.
    Detail[1].gold = 5;
    Operate::ShowScoreSheet();
    EXPECT_EQ(FinalScore[0], -256000.0);
    EXPECT_EQ(FinalScore[1], 256000.0);
    EXPECT_EQ(FinalScore[2], 1152921504606846976.0);
    EXPECT_EQ(lines(0).last(), QStringLiteral("最终分：-256000金币"));
    EXPECT_EQ(lines(2).last(), QStringLiteral("最终分：1152921504606846976金币"));
    EXPECT_EQ(lines(3).last(), QStringLiteral("最终分：-7金条"));
    EXPECT_EQ(lines(4), QStringList{QStringLiteral("最终分：-256000金币")});
    EXPECT_EQ(lines(7), QStringList{QStringLiteral("最终分：-7金条")});
    // Coins never go below 0; the money label shows them in the seat's currency.
    EXPECT_EQ(Detail[0].gold, 0.0);
    EXPECT_EQ(Detail[1].gold, 256005.0);
    MainForm& mf = MainForm::instance();
    EXPECT_EQ(mf.Cash[1]->text(), QStringLiteral("256005金币"));
    // Seat 3 ends at -7, so its money stops at 0 too, but is labelled in gold bars because slot 1
    // of its FenInfo is 2.
    EXPECT_EQ(mf.Cash[3]->text(), QStringLiteral("0金条"));
    EXPECT_EQ(Hero::instance().Grade[0]->item(0)->text(), QStringLiteral("-256000  金币"));
    EXPECT_EQ(Hero::instance().sumScore[2]->text(), QStringLiteral("1152921504606846976金币"));
}

TEST_F(SettleSheet, DrawnHandHasNoTotalsAndChangesNoCounters) {
    coinsRoom(10);
    // The doublings and the result text are all set, so their absence below comes from the hand
    // having no winner and not from missing input.
    WealthRate = 2;
    WealthText = QStringLiteral("2");
    DiceDouble = 1;
    MainForm::instance().lblDifen->setText(QStringLiteral("7"));
    ResultText = QStringLiteral("胡了");
    Operate::ShowScoreSheet();
    for (int i = 0; i < 4; ++i) {
        const QStringList l = lines(i);
        EXPECT_FALSE(hasPrefix(l, QStringLiteral("小计:")));
        EXPECT_FALSE(hasPrefix(l, QStringLiteral("骰子加倍")));
        EXPECT_FALSE(hasPrefix(l, QStringLiteral("财富加倍")));
        EXPECT_FALSE(hasPrefix(l, QStringLiteral("总分：")));
        EXPECT_FALSE(l.contains(ResultText));
        EXPECT_TRUE(hasPrefix(l, QStringLiteral("胡牌总分：0金币")));
        EXPECT_EQ(l.last(), QStringLiteral("最终分：0金币"));
        // Both counters are unsigned, so a sum of 0 means that neither of them moved.
        EXPECT_EQ(Detail[i].wins + Detail[i].losses, 0u);
    }
}

TEST_F(SettleSheet, OpeningLinesKongsAndFollowDealer) {
    wonHand();
    Detail[2].gold = 1234;
    GangNum = 2;
    GangTile[0] = 0x43; // 3万
    // GangType is indexed by kong first, then by the seat that made it; the value is the kind of
    // kong.
    GangType[0][2] = 3; // concealed, seat 2
    GangTile[1] = 0x15; // 红中
    GangType[1][1] = 1; // on a discard, seat 1: dealt in, so void
    FenInfo[3][14] = 1;
    FenInfo[2][17] = 2;
    Operate::ShowScoreSheet();
    const QStringList c2 = lines(2);
    EXPECT_EQ(c2.mid(0, 3), (QStringList{"   房间底金:  10", " ", "初始：1234金币"}));
    const int sep = c2.indexOf(QStringLiteral("------------------------------"));
    ASSERT_GE(sep, 0);
    // At base 10 each of the other three seats pays 20 for the concealed kong, so seat 2 gets 3 *
    // 20 = 60. The void kong is still listed, at 0.
    EXPECT_EQ(c2.mid(sep + 1, 3), (QStringList{"3万暗杠：60金币", "红中杠：0金币", "跟庄: 20金币"}));
    const QStringList c1 = lines(1);
    const int sep1 = c1.indexOf(QStringLiteral("------------------------------"));
    // Only the seat that made the void kong sees the note 杠无效; seat 2 above has the same line
    // without it.
    EXPECT_EQ(c1.mid(sep1 + 1, 3),
              (QStringList{"3万暗杠：- 20金币", "红中杠：0金币(杠无效)", "跟庄: 20金币"}));
    const QStringList c3 = lines(3);
    // The two kong lines come first after the separator, so the dealer's line is the third. Seat 3
    // pays 20 to each of the other three, 60 in all.
    EXPECT_EQ(c3[c3.indexOf(QStringLiteral("------------------------------")) + 3],
              QStringLiteral("跟庄:- 60金币"));
}

TEST_F(SettleSheet, RobbedKongAndBaohuVoidKongs) {
    wonHand();
    FenInfo[0][13] = 8; // 包胡: seat bit 8 is relative seat 1
    GangNum = 1;
    GangTile[0] = 0x29;
    GangType[0][3] = 2;
    Operate::ShowScoreSheet();
    EXPECT_TRUE(lines(3).contains(QStringLiteral("9条开杠：0金币(杠无效)")));
    EXPECT_TRUE(lines(0).contains(QStringLiteral("9条开杠：0金币")));
    EXPECT_TRUE(lines(1).contains(QStringLiteral("包胡")));
    const int at = indexOf(lines(0), QStringLiteral("胡牌总分："));
    // With no multipliers, two empty rows stand between the hand's total and the closing rule.
    EXPECT_EQ(lines(0).mid(at, 4), (QStringList{"胡牌总分：100金币", "", "", "===================="}));
}

TEST_F(SettleSheet, MultipliersAndCap) {
    struct Case {
        int16_t dice;
        int32_t wealthRate;
        int cap;
        const char* total;
        bool diceLine, wealthLine, capLine;
    } cases[] = {
        {1, 2, 1, "总分：1400金币", true, true, true},
        {0, 2, 1, "总分：200金币", false, true, false},
        {0, 0, 0, "总分：100金币", false, false, false},
    };
    for (const Case& c : cases) {
        // Clears what the previous case left behind; otherwise its doublings, lists and
        // finished-hand state would carry over into this one.
        SetUp();
        wonHand();
        DiceDouble = c.dice;
        MainForm::instance().lblDifen->setText(QStringLiteral("7"));
        WealthRate = c.wealthRate;
        WealthText = QStringLiteral("2");
        FenInfo[0][63] = static_cast<int16_t>(c.cap);
        ResultText = QStringLiteral("清一色胡");
        Operate::ShowScoreSheet();
        const QStringList l = lines(0);
        EXPECT_TRUE(l.contains(QString::fromUtf8(c.total))) << c.total;
        EXPECT_EQ(l.contains(QStringLiteral("小计:100金币")), c.dice || c.wealthRate);
        EXPECT_EQ(l.contains(QStringLiteral("骰子加倍 ×7")), c.diceLine);
        EXPECT_EQ(l.contains(QStringLiteral("财富加倍 ×2")), c.wealthLine);
        EXPECT_EQ(l.contains(QStringLiteral("封顶")), c.capLine);
        EXPECT_TRUE(l.contains(ResultText));
        EXPECT_FALSE(lines(1).contains(ResultText));
    }
}

TEST_F(SettleSheet, ColumnsAlignBeforeTheirTotals) {
    wonHand();
    GangNum = 1;
    GangTile[0] = 0x81;
    GangType[0][0] = 1;
    // Gives seat 2 a line of its own, so the columns have different content above their totals and
    // must be padded to meet at the same row.
    FenInfo[2][73] = 1;
    Operate::ShowScoreSheet();
    const int row = indexOf(lines(0), QStringLiteral("胡牌总分："));
    ASSERT_GT(row, 0);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(indexOf(lines(i), QStringLiteral("胡牌总分：")), row) << i;
    EXPECT_EQ(lines(0)[row - 1], QStringLiteral(" "));
    EXPECT_EQ(lines(0)[row - 2], QString());
}

// The longest sheet the practice server's hands give (its settlement sets the dealer, self-draw, kong bloom,
// last tile, covered tiles and dice doubling; five kongs is the most seen in 200000 of its hands): every
// line of every list shows, and no list shows a scrollbar, at either scale of the table.
TEST_F(SettleSheet, TheLongestHandShowsWholeWithoutAScrollbar) {
    for (float scale : {1.0f, 0.78125f}) {
        ScaleX = ScaleY = scale;
        SetUp();
        coinsRoom(100);
        WinSeat = 0;
        FenInfo[0][4] = 8;
        FenInfo[0][47] = 4;
        FenInfo[0][6] = 2;  // self-draw
        FenInfo[0][11] = 1; // kong bloom
        FenInfo[0][14] = 1; // dealer
        FenInfo[0][73] = 1; // last tile
        for (int i = 0; i < 4; ++i)
            FenInfo[i][15] = 1; // a covered group each
        for (int i = 0; i < 4; ++i) {
            // The three losers' payments add up to the winner's amount: 3 * 32921800 = 98765400.
            setAmount(i, 22, i == 0 ? 98765400 : -32921800);
            setAmount(i, 64, i == 0 ? 14109343 : -4703114);
        }
        custom[0].gold = 14109343;
        DiceDouble = 1;
        MainForm::instance().lblDifen->setText(QStringLiteral("7"));
        ResultText = QStringLiteral("自摸胡牌");
        GangNum = 5;
        const int kongs[5][2] = {{0x43, 3}, {0x15, 2}, {0x29, 1}, {0x81, 3}, {0x37, 2}};
        for (int k = 0; k < 5; ++k) {
            GangTile[k] = static_cast<int16_t>(kongs[k][0]);
            // The kongs go round the seats, so the fifth (k = 4) falls to seat 0 again, which then
            // has two.
            GangType[k][k % 4] = static_cast<int16_t>(kongs[k][1]);
        }
        Operate::ShowScoreSheet();
        Score& sheet = Score::instance();
        sheet.show();
        // Lets Qt lay out the shown lists first; the scrollbar and row checks below need real
        // geometry.
        QCoreApplication::processEvents();
        ASSERT_GE(sheet.State[0]->count(), 31) << "every optional line is on the sheet";
        for (int i = 0; i < 8; ++i) {
            QListWidget* l = sheet.State[i];
            EXPECT_FALSE(l->verticalScrollBar()->isVisible()) << "list " << i << " at " << scale;
            const QRect last = l->visualItemRect(l->item(l->count() - 1));
            // Item rectangles are in viewport coordinates, so a last row that ends inside the
            // viewport means nothing is cut off below.
            EXPECT_LE(last.bottom(), l->viewport()->rect().bottom()) << "list " << i << " at " << scale;
            EXPECT_GE(last.height(), 10) << "rows stay readable";
        }
        sheet.hide();
    }
    // The scale is global and would otherwise carry over into the plain hand below and into later
    // tests.
    ScaleX = ScaleY = 1.0f;
    // A plain hand keeps the design's rows of 12 pixels.
    SetUp();
    wonHand();
    Operate::ShowScoreSheet();
    Score::instance().show();
    QCoreApplication::processEvents();
    QListWidget* l = Score::instance().State[0];
    EXPECT_EQ(l->visualItemRect(l->item(0)).height(), 12);
    EXPECT_FALSE(l->verticalScrollBar()->isVisible());
}

TEST_F(SettleSheet, PlugInTextAddsLinesColourAndAmount) {
    wonHand();
    // The text before the five spaces and the text after the bar become lines of their own, and
    // the 255 is not printed. In this form the list's colour stays 0; in the second half of the
    // test the number ends the text and becomes the colour.
    PropScoreName[0] = QStringLiteral("宝箱奖励     255|abc");
    PropScore[0] = 50;
    Operate::ShowScoreSheet();
    const QStringList l = lines(0);
    EXPECT_EQ(l.mid(l.size() - 4), (QStringList{"", "宝箱奖励", "abc", ""}));
    EXPECT_EQ(ListForeColor(Score::instance().State[0]), 0);
    // The plug-in's 50 is added to the hand's 100, in the final score and in the seat's running
    // total.
    EXPECT_EQ(FinalScore[0], 150.0);
    EXPECT_EQ(SeatTotal[0], 150.0);
    EXPECT_EQ(lines(4), QStringList{QStringLiteral("最终分：150金币")});
    // The text is used up by the sheet, so it cannot appear again on the next hand's.
    EXPECT_TRUE(PropScoreName[0].isEmpty());

    SetUp();
    wonHand();
    PropScoreName[1] = QStringLiteral("红字     255");
    Operate::ShowScoreSheet();
    EXPECT_EQ(ListForeColor(Score::instance().State[1]), 255);
}

TEST_F(SettleSheet, PlayerRecordsTitlesAndCounters) {
    wonHand();
    Detail[0].score = 10;
    Detail[1].score = 30;
    // "雀神" in code page 936.
    FenInfo[0][31] = 0xC8;
    FenInfo[0][32] = 0xB8;
    FenInfo[0][33] = 0xC9;
    FenInfo[0][34] = 0xF1;
    Operate::ShowScoreSheet();
    EXPECT_EQ(Detail[0].title, QStringLiteral("雀神"));
    EXPECT_EQ(MainForm::instance().Level[0]->text(), QStringLiteral("雀神"));
    EXPECT_EQ(Detail[0].wins, 1u);
    EXPECT_EQ(Detail[1].losses, 1u);
    EXPECT_EQ(Detail[2].wins + Detail[2].losses, 0u);
    EXPECT_EQ(Detail[0].score, 110.0);
    // 30 - 100 = -70, which is below zero and is therefore stored as 1.
    EXPECT_EQ(Detail[1].score, 1.0); // negative points become 1
}

TEST_F(SettleSheet, EndsTheHandAndStartsTheCountdown) {
    wonHand();
    ScoreIcons[1].name = QStringLiteral("李四");
    ScoreIcons[1].PicIndex = QStringLiteral("12");
    Operate::ShowScoreSheet();
    MainForm& mf = MainForm::instance();
    EXPECT_EQ(mf.Sysmsg[0]->item(0)->text(), QStringLiteral("请点击【继续】按钮继续游戏！"));
    EXPECT_EQ(mf.Sysmsg[1]->item(0)->text(), QStringLiteral("游戏将在15秒内开始"));
    EXPECT_TRUE(HandEndOn);
    EXPECT_EQ(TimeLeft, 15);
    EXPECT_EQ(mf.Number->text(), QStringLiteral("15"));
    EXPECT_FALSE(mf.Number->isHidden());
    EXPECT_FALSE(mf.Time_Img->isHidden());
    EXPECT_EQ(HandResultPending, 0);
    EXPECT_EQ(InGame, 0);
    EXPECT_EQ(AnNiuOff[2], 0);
    EXPECT_EQ(PropShowState, 2);
    // -1 means switched on: the step that later puts the sheet on screen is now armed.
    EXPECT_EQ(JadeStep2On, -1);
    EXPECT_EQ(Score::instance().ID[1]->text(), QStringLiteral("李四"));
    EXPECT_TRUE(Score::instance().isHidden()); // shown later by the end-of-hand sequence
    EXPECT_EQ(Hero::instance().Num->item(0)->text(), QStringLiteral("1           "));
    EXPECT_TRUE(QFile::exists(HandRecordPath()));
}

TEST_F(SettleSheet, WatchingStartsNoCountdown) {
    wonHand();
    WatchMode = -1;
    Operate::ShowScoreSheet();
    EXPECT_FALSE(HandEndOn);
    EXPECT_TRUE(MainForm::instance().Number->isHidden());
}

TEST_F(SettleSheet, PlugInLeftDuringItsStageIsShutDown) {
    wonHand();
    PropHandEndA = -1;
    Prop_GameDllState = 1;
    Operate::ShowScoreSheet();
    EXPECT_EQ(Prop_GameDllState, 0);
    // An ordinary hand end leaves this at 2; here the plug-in's stage is closed down, so it goes
    // back to 0.
    EXPECT_EQ(PropShowState, 0);
}

TEST_F(SettleSheet, RunsOncePerHandWhicheverPathCallsIt) {
    wonHand();
    Operate::ShowScoreSheet();
    const QStringList first = lines(0);
    // The main tick and the plug-in's stage may call it again for the same hand.
    Operate::ShowScoreSheet();
    Operate::ShowScoreSheet();
    EXPECT_EQ(lines(0), first);
    EXPECT_EQ(SeatTotal[0], 100.0);
    EXPECT_EQ(Detail[0].wins, 1u);
    EXPECT_EQ(Hero::instance().Num->count(), 1);

    // The next hand's results arm it again.
    for (int i = 0; i < 8; ++i)
        Score::instance().State[i]->clear();
    JuNum = 2;
    // The first call set this to 0, which is why the repeated calls above did nothing. FenInfo is
    // unchanged, so the second hand adds another 100 to the total.
    HandResultPending = -1;
    Operate::ShowScoreSheet();
    EXPECT_EQ(SeatTotal[0], 200.0);
    EXPECT_EQ(Hero::instance().Num->count(), 2);
}

TEST_F(SettleSheet, SheetReachesTheScreenOnceAfterTwoSeconds) {
    wonHand();
    Operate::ShowScoreSheet();
    // Stands in for the main tick: it moves the clock by 50 ms, then runs whichever display steps
    // are switched on, in the order prize, jade, sheet.
    auto tick = [] {
        Clock::Advance(50);
        if (MyPrizeAnimOn) Mod_prize_chip::RollMyPrize();
        if (JadeStep1On) Mod_Jadetask::JadeAnimStep1();
        if (JadeStep2On) Mod_Jadetask::JadeAnimStep2();
    };
    for (int t = 0; t < 40; ++t)
        tick();
    EXPECT_TRUE(Score::instance().isHidden()); // 2000 ms: not yet
    // The 41st tick brings the clock to 2050 ms. The pause must be exceeded, not just reached,
    // before the sheet shows.
    tick();
    EXPECT_FALSE(Score::instance().isHidden());
    EXPECT_EQ(JadeStep2On, 0);

    // The player closes it; a later arming of the sheet step (command 16) does not bring it back.
    Score::instance().hide();
    JadeStep2On = -1;
    // Restarts the pause from now, so the 60 ticks below (3000 ms) run well past it. The step
    // still switches itself off, but shows nothing.
    JadeStamp2 = static_cast<uint32_t>(Clock::TickMs());
    for (int t = 0; t < 60; ++t)
        tick();
    EXPECT_TRUE(Score::instance().isHidden());
    EXPECT_EQ(JadeStep2On, 0);
}

} // namespace
