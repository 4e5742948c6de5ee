#include "DispatchFixture.h"
#include "link/ChatRecv.h"

#include "claims/HandRecord.h"

#include <QFile>

class ResultTest : public DispatchTest {
  protected:
    void SetUp() override {
        DispatchTest::SetUp();
        Seat(2); // relative seats 0..3 are bits 2, 1, 8, 4
    }
    void Result(int seatBit, uint64_t amount, int sign = 1, const QByteArray& text = {}) {
        FrameBuild b(9, seatBit, {0, sign});
        b.le(16, amount, 8);
        for (int i = 0; i < text.size(); ++i)
            b.at(46 + i, {static_cast<uint8_t>(text[i])});
        Feed(b);
    }
};

TEST_F(ResultTest, AmountsAtTheirFullWidthWithTheSignFlag) {
    const struct {
        uint64_t bytes;
        int sign;
        int32_t gold;
    } cases[] = {{0x2710, 1, 10000},
                 {0x2710, 0, -10000},
                 {0xFFFFFFFFFFFFD8F0ull, 1, -10000},
                 {0xFFFFFFFFFFFFD8F0ull, 0, 10000},
                 {0x7FFFFFFF, 1, 2147483647},
                 {0xFFFFFFFF80000000ull, 1, INT32_MIN}};
    for (auto c : cases) {
        Fen_Num = 0;
        Result(1, c.bytes, c.sign);
        EXPECT_EQ(custom[1].gold, c.gold) << std::hex << c.bytes << " sign " << c.sign;
        EXPECT_EQ(Rinfo.seat, 1);
    }
}

TEST_F(ResultTest, AmountBeyondTheSeatRecordIsDroppedWhole) {
    custom[3].gold = 5;
    for (uint64_t big : {0x80000000ull, 0x100000000ull, 0x8000000000000000ull}) {
        Result(4, big);
        EXPECT_EQ(custom[3].gold, 5);
        EXPECT_EQ(Fen_Num, 0);
        EXPECT_EQ(HandResultPending, 0);
        EXPECT_EQ(HoldSend1, 0);
    }
    Result(4, 0x80000000ull, 0); // -2^31 fits
    EXPECT_EQ(custom[3].gold, INT32_MIN);
}

TEST_F(ResultTest, FirstThreeResultsOnlyRecordAmounts) {
    Score::instance().State[1]->addItem("old");
    Score::instance().State[5]->addItem("old");
    Result(1, 100);
    Result(8, 0);
    Result(4, 0);
    EXPECT_EQ(Fen_Num, 3);
    EXPECT_EQ(HandResultPending, -1);
    EXPECT_EQ(HoldSend1, -1);
    EXPECT_EQ(HoldSend2, -1);
    EXPECT_EQ(Score::instance().State[1]->count(), 0);
    EXPECT_EQ(Score::instance().State[5]->count(), 0);
    EXPECT_FALSE(Shown(&Score::instance()));
    EXPECT_EQ(Hero::instance().Num->count(), 0);

    // A won hand: the fourth result waits for the settlement values.
    Result(2, 0, 1, QByteArray("  zimo") + QByteArray(3, '\0'));
    EXPECT_EQ(Fen_Num, 0);
    EXPECT_EQ(HandResultPending, -1);
    EXPECT_EQ(ResultText, QStringLiteral("zimo"));
    EXPECT_FALSE(Shown(&Score::instance()));
}

TEST_F(ResultTest, DrawnHandShowsItsSheetAndStartsTheCountdown) {
    JuNum = 3;
    ScoreIcons[2] = {"p8", "12"};
    const QByteArray text = Gbk(QStringLiteral("黄庄黄庄黄庄黄庄黄庄"));
    ASSERT_EQ(text.size(), 20);
    for (int bit : {1, 2, 4})
        Result(bit, 0);
    Result(8, 0, 1, text);
    Score& s = Score::instance();
    EXPECT_EQ(ResultText, QStringLiteral("黄庄黄庄黄庄黄庄黄庄")); // 20 bytes kept whole
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(s.State[i]->count(), 1);
        EXPECT_EQ(s.State[i]->item(0)->text(), QStringLiteral("      黄  庄"));
        EXPECT_EQ(s.State[i + 4]->item(0)->text(), QStringLiteral("最终分：0金币"));
        EXPECT_EQ(Hero::instance().Grade[i]->item(0)->text(), QStringLiteral("0        金币"));
    }
    EXPECT_EQ(s.ID[2]->text(), QStringLiteral("p8"));
    EXPECT_EQ(s.Tou[2]->resId(), 401 + 2); // avatar index 12: the third female avatar
    EXPECT_EQ(Hero::instance().Num->item(0)->text(), QStringLiteral("3           "));
    EXPECT_TRUE(Shown(&s));
    EXPECT_EQ(HandResultPending, 0);
    EXPECT_EQ(InGame, 0);
    EXPECT_EQ(AnNiuOff[2], 0);
    EXPECT_EQ(F().Sysmsg[0]->item(0)->text(), QStringLiteral("请点击【继续】按钮继续游戏！"));
    EXPECT_EQ(F().Sysmsg[1]->item(0)->text(), QStringLiteral("游戏将在15秒内开始"));
    EXPECT_TRUE(HandEndOn);
    EXPECT_EQ(TimeLeft, 15);
    EXPECT_EQ(F().Number->text(), QStringLiteral("15"));
    EXPECT_TRUE(Shown(F().Number) && Shown(F().Time_Img));
}

TEST_F(ResultTest, DrawnHandWithThePlugInLeavesTheSheetToIt) {
    RecordingProp prop;
    PropDllObj = &prop;
    Prop_GameDllState = 1;
    PropScore = {1.0};
    for (int bit : {1, 2, 4, 8})
        Result(bit, 0);
    EXPECT_EQ(prop.showEnds, 1);
    EXPECT_EQ(ChestPending, -1);
    EXPECT_EQ(PropScorePending, -1);
    EXPECT_TRUE(PropScore.empty());
    EXPECT_EQ(HandResultPending, 0);
    EXPECT_EQ(Score::instance().State[0]->count(), 0);
    EXPECT_FALSE(HandEndOn);
}

TEST_F(ResultTest, DrawnHandWhileWatchingStartsNoCountdown) {
    WatchMode = -1;
    for (int bit : {1, 2, 4, 8})
        Result(bit, 0);
    EXPECT_FALSE(HandEndOn);
    EXPECT_EQ(HandResultPending, 0);
}

namespace {
QStringList Ticker(int list) {
    QStringList out;
    const QListWidget* l = MainForm::instance().Sysmsg[list];
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}
} // namespace

// The end-of-hand lines ask for 继续 and announce the start: once the next hand is dealt they go, and
// only they; a newer line moves up into the upper line's place.
TEST_F(ResultTest, TheNextDealTakesTheEndOfHandLinesOutOfTheTicker) {
    const QString go = QStringLiteral("请点击【继续】按钮继续游戏！");
    const QString soon = QStringLiteral("游戏将在15秒内开始");
    const QString chat = QStringLiteral("p1说道: 再来");
    const QString notice = QStringLiteral("系统提示: 欢迎");
    for (const bool watching : {false, true}) {
        SCOPED_TRACE(watching ? "watching" : "playing");
        WatchMode = watching ? -1 : 0;
        for (int bit : {1, 2, 4, 8})
            Result(bit, 0);
        EXPECT_EQ(Ticker(0), watching ? QStringList{} : QStringList{go});
        EXPECT_EQ(Ticker(1), QStringList{soon});
        ChatRecv::ShowOnSystemLines(chat); // the upper line scrolls out, as chat does
        Feed(FrameBuild(4, 1, {3, 4, 2, 5}));
        EXPECT_EQ(Ticker(0), QStringList{chat});
        EXPECT_TRUE(Ticker(1).isEmpty());
    }
    WatchMode = 0;
    const struct {
        QStringList before[2], after[2];
    } cases[] = {
        {{{go}, {soon}}, {{}, {}}},
        {{{soon}, {chat}}, {{chat}, {}}},
        {{{notice}, {soon}}, {{notice}, {}}},
        {{{chat}, {notice}}, {{chat}, {notice}}},
        {{{}, {}}, {{}, {}}},
    };
    for (const auto& c : cases) {
        for (int list = 0; list <= 1; ++list) {
            F().Sysmsg[list]->clear();
            F().Sysmsg[list]->addItems(c.before[list]);
        }
        Feed(FrameBuild(4, 1, {3, 4, 2, 5}));
        for (int list = 0; list <= 1; ++list)
            EXPECT_EQ(Ticker(list), c.after[list])
                << c.before[0].join('|').toStdString() << " / " << c.before[1].join('|').toStdString()
                << ", list " << list;
    }
    // A deal dropped for its dice changes nothing.
    F().Sysmsg[0]->clear();
    F().Sysmsg[0]->addItem(go);
    Feed(FrameBuild(4, 1, {3, 4, 9, 5}));
    EXPECT_EQ(Ticker(0), QStringList{go});
}

// The hand's end offers the toolbar again; a spectator's start/continue takes no press, so it stays dimmed.
TEST_F(ResultTest, TheHandsEndLightsASpectatorsToolbarButContinue) {
    for (const bool watching : {false, true}) {
        SCOPED_TRACE(watching ? "watching" : "playing");
        WatchMode = watching ? -1 : 0;
        Feed(FrameBuild(41, 1, {3, 4, 0x29, 0x28}));
        for (int i = 0; i <= 2; ++i)
            EXPECT_FALSE(F().AnNiu[i]->isEnabled()) << i;
        for (int bit : {1, 2, 4, 8})
            Result(bit, 0);
        EXPECT_TRUE(F().AnNiu[0]->isEnabled() && F().AnNiu[1]->isEnabled());
        EXPECT_EQ(F().AnNiu[2]->isEnabled(), !watching);
    }
    WatchMode = 0;
}

TEST_F(ResultTest, SettlementValuesFillTheirRowsAndTheFourthShowsTheSheet) {
    HandResultPending = -1;
    FrameBuild b(17, 8);
    b.at(10, {0xFF, 0xFE}).at(14, {0x80, 0x00});
    b.at(16, {200}).at(96, {7}).at(97, {9});
    Feed(b);
    EXPECT_EQ(Rinfo.seat, 2);
    EXPECT_EQ(FenInfo[2][0], -2);
    EXPECT_EQ(FenInfo[2][1], -32768);
    EXPECT_EQ(FenInfo[2][2], 200);
    EXPECT_EQ(FenInfo[2][82], 7);
    EXPECT_EQ(FinalCount, 1);
    Feed(FrameBuild(17, 8).at(14, {0x7F, 0xFF})); // the same seat again overwrites and counts
    EXPECT_EQ(FenInfo[2][1], 32767);
    EXPECT_EQ(FenInfo[2][2], 0);
    Feed(FrameBuild(17, 1));
    EXPECT_EQ(HandResultPending, -1);
    Feed(FrameBuild(17, 2));
    EXPECT_EQ(FinalCount, 0);
    EXPECT_EQ(PropScorePending, -1);
    EXPECT_EQ(HandResultPending, 0); // the sheet was shown
}

// The history lists the hands as they were played, whatever the link did: a reconnect reply during a
// hand is followed by that hand's picture (41 and 4 again), which is no new hand. Steps: N a new hand
// (41, 4), R an accepted reconnect reply, J the picture's 41 alone (the link lost again before its 4),
// P the picture (41, 4), D a drawn hand's four results, W a won hand's four results, S its four
// settlements. Each row then opens its own hand's sheet.
TEST_F(ResultTest, HandsAreNumberedAsPlayedAcrossRejoins) {
    ClientState::FreshProgramFolder();
    const struct {
        const char* steps;
        int hands;
    } cases[] = {
        {"NRPD", 1},       {"NRPRPRPRPDNRPRPRPRPD", 2}, // four cuts in each of two hands
        {"NRRPD", 1},                                   // lost again before the picture
        {"NRJRPDND", 2},                                // lost again between the picture's 41 and its 4
        {"NDRND", 2},      // a reconnect between hands: the next deal is the next hand
        {"NRDND", 2},      // the hand's end came without a picture
        {"NWRSND", 2},     // lost between a win's results and its settlement, which came without a picture
        {"NRPWRPWSND", 2}, // the end cut and sent again with the picture
    };
    Hero& hero = Hero::instance();
    for (const auto& c : cases) {
        Feed(FrameBuild(18, 0, {0, 0, 0, 1})); // the login reply numbers afresh
        QFile::remove(HandRecordPath());
        hero.Num->clear();
        for (QListWidget* g : hero.Grade)
            g->clear();
        int dealt = 0;
        for (const char* s = c.steps; *s; ++s) {
            switch (*s) {
            case 'N':
                ++dealt;
                [[fallthrough]];
            case 'P':
                Feed(FrameBuild(41, 2, {3, 4, 0x15, 0x23}));
                Feed(FrameBuild(4, 2, {3, 4, 2, 5}));
                break;
            case 'J':
                Feed(FrameBuild(41, 2, {3, 4, 0x15, 0x23}));
                break;
            case 'R':
                Feed(FrameBuild(29, 0, {0, 0, 0, 1}));
                break;
            case 'D':
            case 'W':
                ScoreIcons[0].name = QStringLiteral("hand %1").arg(dealt);
                for (int bit : {1, 2, 4, 8})
                    Result(bit, *s == 'W' && bit == 2 ? 300 : 0);
                break;
            case 'S':
                for (int bit : {1, 2, 4, 8})
                    Feed(FrameBuild(17, bit));
                break;
            }
        }
        ASSERT_EQ(hero.Num->count(), c.hands) << c.steps;
        EXPECT_EQ(JuNum, c.hands) << c.steps;
        for (int r = 0; r < c.hands; ++r) {
            EXPECT_EQ(hero.Num->item(r)->text().trimmed().toStdString(), std::to_string(r + 1)) << c.steps;
            Score::instance().ID[0]->clear();
            hero.RowDoubleClicked(r);
            EXPECT_EQ(Score::instance().ID[0]->text().toStdString(), "hand " + std::to_string(r + 1))
                << c.steps << " row " << r;
        }
    }
}

// A login reply starts the stay afresh: a hand a rejoin was waiting for is not the hand dealt next.
TEST_F(ResultTest, TheLoginReplyEndsTheRejoinOfAHand) {
    Feed(FrameBuild(41, 2, {3, 4, 0x15, 0x23}));
    Feed(FrameBuild(4, 2, {3, 4, 2, 5}));
    Feed(FrameBuild(29, 0, {0, 0, 0, 1}));
    ASSERT_TRUE(RejoinHand);
    Feed(FrameBuild(18, 0, {0, 0, 0, 1}));
    Feed(FrameBuild(41, 2, {3, 4, 0x15, 0x23}));
    Feed(FrameBuild(4, 2, {3, 4, 2, 5}));
    EXPECT_EQ(JuNum, 1);
}
