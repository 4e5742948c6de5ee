// Match frames, good and malformed, against the state they leave.
#include "MatchFixture.h"
#include "claims/Operate.h"
#include "dispatch/Arrival.h"
#include "dispatch/UserDetail.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "match/Mod_Md5.h"
#include "platform/ResImage.h"
#include "rewards/Mod_Jadetask.h"
#include "rewards/Mod_prize_chip.h"
#include "support/FrameBuilder.h"
#include "table/Image_Resource.h"
#include "table/NewGame.h"
#include "table/SeatRec.h"

namespace {

constexpr uint32_t kStart = 1700000000; // 2023-11-14 22:13:20
constexpr int kId = 101;

// Everything a match frame may change, as one text, so a dropped frame shows as "no change".
QString Snapshot() {
    QStringList s;
    s << QStringLiteral("flags %1 %2 %3 %4 %5 last %6 time %7 lead %8 region %9")
             .arg(MatchOn)
             .arg(MatchListReady)
             .arg(MatchConfigLoaded)
             .arg(MatchListArrived)
             .arg(MatchDownloading)
             .arg(LastMatchState)
             .arg(ServerTime)
             .arg(SignUpLead)
             .arg(Region);
    s << QStringLiteral("cur %1").arg(CurMatchNum);
    for (int i = 1; i < CurMatch.size(); ++i) {
        const MatchCur& r = CurMatch[i];
        s << QStringLiteral("%1 %2 %3 sign %4 %5 st %6 next %7 place %8 %9 rows %10 champ %11 last %12 %13")
                 .arg(r.CId)
                 .arg(r.StratTime)
                 .arg(r.StratSecs.value_or(-1))
                 .arg(r.IsSign)
                 .arg(r.SignNum)
                 .arg(r.CPstate)
                 .arg(r.NextSecs.value_or(-1))
                 .arg(r.MyPlace)
                 .arg(r.MyScore)
                 .arg(r.SortList.size())
                 .arg(r.ChampRow)
                 .arg(r.LastSecs.value_or(-1))
                 .arg(r.Duration);
    }
    for (int i = 1; i < MatchItem.size(); ++i)
        s << QStringLiteral("item %1 %2").arg(MatchItem[i].id).arg(MatchItem[i].num);
    for (int k = 0; k < 4; ++k)
        s << QStringLiteral("gold %1 %2").arg(Detail[k].gold).arg(MatchSeatScore[k].username);
    s << QStringLiteral("log %1 ticker %2 pool %3 %4 wealth %5")
             .arg(Talk::instance().Text1->count())
             .arg(TickerQueue.size())
             .arg(NewPrizePool)
             .arg(PoolRollOn)
             .arg(WealthText);
    return s.join(QLatin1Char('\n'));
}

class MatchFramesTest : public MatchTest {
  protected:
    void SetUp() override {
        MatchTest::SetUp();
        LoggedIn = -1;
        Region = 0;
        NewPrizePool = 0;
        PoolRollOn = 0;
        WealthText.clear();
        for (auto& m : MatchSeatScore)
            m = MatchSeatRec{};
    }
    // The configuration announced and found locally, the open match 101 and the player's list.
    void Ready(uint8_t listState = 0) {
        WriteFile(QStringLiteral("match/cfg.xml"), ExampleConfig());
        const QString digest = Mod_Md5::FileMD5(QDir(home).filePath(QStringLiteral("match/cfg.xml")));
        Decode(MF(80).text(16, digest).text(48, QStringLiteral("http://127.0.0.1:9/cfg.xml")));
        ASSERT_EQ(MatchOn, -1);
        Decode(MF(82).u8(16, 1).u32(17, kId).u32(21, kStart).u32(25, 1800).u16(29, 20));
        Decode(MF(74).u8(16, 1).u32(17, kId).u32(21, kStart).u8(25, listState));
        ASSERT_EQ(MatchListReady, -1);
        ASSERT_EQ(CurMatch[1].DefIdx, 1);
        Talk::instance().Text1->clear();
        SentFrames();
    }
    MatchCur& R() { return CurMatch[1]; }
};

TEST_F(MatchFramesTest, AnnounceLoadsTheLocalCopyAndSetsTheTableValues) {
    WriteFile(QStringLiteral("match/cfg.xml"), ExampleConfig());
    const QString digest = Mod_Md5::FileMD5(QDir(home).filePath(QStringLiteral("match/cfg.xml"))).toUpper();
    Decode(MF(80)
               .text(16, digest)
               .text(48, QStringLiteral(" http://h/x/cfg.xml "))
               .u8(48 + 20 + 2, 0)
               .u32(48 + 20 + 4, 0));
    EXPECT_EQ(MatchOn, -1);
    EXPECT_EQ(MatchConfigLoaded, -1);
    EXPECT_EQ(MatchDownloading, 0);
    EXPECT_EQ(Region, 2);
    EXPECT_EQ(ReserveGold, 200);
    EXPECT_EQ(AllMatchNum, 1);
    // Region and reserve gold are little-endian like every match number.
    Decode(MF(80)
               .text(16, digest)
               .text(48, QStringLiteral("http://h/cfg.xml"))
               .u8(48 + 16 + 2, 1)
               .u32(48 + 16 + 4, 5000));
    EXPECT_EQ(Region, 1);
    EXPECT_EQ(ReserveGold, 5000);
    // An empty address or digest switches the feature off and loads nothing.
    Decode(MF(80).text(16, digest));
    EXPECT_EQ(MatchOn, 0);
    // A name that is no plain configuration name is never used.
    MatchOn = -1;
    Decode(MF(80).text(16, digest).text(48, QStringLiteral("http://h/../../etc/passwd")));
    EXPECT_EQ(MatchDownloading, 0);
    EXPECT_EQ(MatchListReady, 0);
}

TEST_F(MatchFramesTest, SignUpAnswersAndInformation) {
    Ready();
    R().IsSign = 0;
    // Status 1 for the current round.
    Decode(MF(72)
               .u32(16, kId)
               .u32(20, kStart)
               .u8(24, 1)
               .u16(25, 7)
               .u32(27, 0)
               .text(31, QStringLiteral("报名成功")));
    EXPECT_EQ(R().IsSign, 1);
    EXPECT_EQ(R().SignNum, 7);
    EXPECT_TRUE(R().SignTick.has_value());
    EXPECT_EQ(LogLines().last(), QStringLiteral("报名(22:13:20)：报名成功"));
    // Status 0: the record stays, the refusal is shown.
    Decode(MF(72).u32(16, kId).u32(20, kStart).u8(24, 0).u16(25, 9).text(31, QStringLiteral("人满")));
    EXPECT_EQ(R().SignNum, 7);
    EXPECT_EQ(LogLines().last(), QStringLiteral("报名(22:13:20)：人满"));
    // An unknown match shows nothing.
    const int lines = static_cast<int>(LogLines().size());
    Decode(MF(72).u32(16, 999).u32(20, kStart).u8(24, 1).text(31, QStringLiteral("x")));
    EXPECT_EQ(LogLines().size(), lines);
    // The same time of day a day later is another round (on an ordinary table the texts are equal).
    Decode(MF(72).u32(16, kId).u32(20, kStart + 86400).u8(24, 1).u16(25, 3).text(31, QStringLiteral("ok")));
    EXPECT_EQ(R().StratSecs, int64_t(kStart + 86400));
    EXPECT_EQ(R().SignNum, 3);
    // Command 73 with status 1 withdraws, with status 2 only prints.
    Decode(MF(73).u32(16, kId).u8(24, 2).text(25, QStringLiteral("通知")));
    EXPECT_EQ(R().IsSign, 1);
    Decode(MF(73).u32(16, kId).u8(24, 1).text(25, QStringLiteral("已退出")));
    EXPECT_EQ(R().IsSign, 0);
    EXPECT_EQ(LogLines().last(), QStringLiteral("已退出"));
    // Not ready: the feature goes off.
    MatchListReady = 0;
    Decode(MF(72).u32(16, kId).u32(20, kStart).u8(24, 1));
    EXPECT_EQ(MatchOn, 0);
    EXPECT_EQ(MatchDownloading, 0);
}

TEST_F(MatchFramesTest, ListAndStateMoveRoundsThroughTheirLife) {
    Ready();
    EXPECT_EQ(R().IsSign, 1);
    EXPECT_EQ(MatchListArrived, -1);
    // An earlier round queues the stored one behind it.
    Decode(MF(74).u8(16, 1).u32(17, kId).u32(21, kStart - 600).u8(25, 2));
    EXPECT_EQ(R().StratSecs, int64_t(kStart - 600));
    EXPECT_EQ(R().NextSecs, int64_t(kStart));
    EXPECT_EQ(R().NextDuration, 1800);
    EXPECT_EQ(R().CPstate, 1);
    EXPECT_EQ(MatchView.sortMatchId, kId);
    // Started while signed up: running, ranking emptied.
    Decode(MF(75).u32(16, kId).u32(20, kStart - 600).u8(24, 1));
    EXPECT_EQ(R().CPstate, 1);
    EXPECT_EQ(LastMatchState, 1);
    EXPECT_TRUE(LogLines().contains(QStringLiteral("22:03:20比赛开始了！")));
    // A next round while the player plays stays queued, and a second one moves up.
    Decode(MF(83).u32(16, kId).u32(20, kStart + 3600).u32(24, 900));
    EXPECT_EQ(R().NextSecs, int64_t(kStart + 3600));
    EXPECT_EQ(R().StratSecs, int64_t(kStart - 600));
    EXPECT_EQ(LastMatchState, 0);
    // Ended with a ranking: the queued round becomes current, not signed.
    R().Prize.reward[0] = QStringLiteral("p");
    Decode(MF(75).u32(16, kId).u32(20, kStart - 600).u8(24, 2).text(25, QStringLiteral("结束")));
    EXPECT_EQ(R().LastSecs, int64_t(kStart - 600));
    EXPECT_EQ(R().LastPrize.reward[0], QStringLiteral("p"));
    EXPECT_EQ(R().StratSecs, int64_t(kStart + 3600));
    EXPECT_EQ(R().Duration, 900);
    EXPECT_EQ(R().IsSign, 0);
    EXPECT_FALSE(R().NextSecs.has_value());
    EXPECT_TRUE(LogLines().contains(QStringLiteral("22:03:20比赛结束了！")));
    EXPECT_EQ(LogLines().last(), QStringLiteral("结束"));
    // A start for a round the player is not in drops the round.
    Decode(MF(75).u32(16, kId).u32(20, kStart + 3600).u8(24, 1));
    EXPECT_FALSE(R().StratSecs.has_value());
    EXPECT_EQ(LastMatchState, 0);
    EXPECT_EQ(CurMatchShowNum, 0);
    // Another round's state changes nothing but still prints.
    Decode(MF(82).u8(16, 1).u32(17, kId).u32(21, kStart).u32(25, 1800).u16(29, 20));
    Decode(MF(75).u32(16, kId).u32(20, kStart + 1).u8(24, 4).text(25, QStringLiteral("其他")));
    EXPECT_EQ(R().CPstate, 0);
    EXPECT_EQ(LogLines().last(), QStringLiteral("其他"));
    // State 4 is only stored.
    Decode(MF(75).u32(16, kId).u32(20, kStart).u8(24, 4));
    EXPECT_EQ(R().CPstate, 4);
    EXPECT_EQ(LastMatchState, 4);
    // Open matches: a round of -1 means none; count 0 switches off.
    Decode(MF(82).u8(16, 2).u32(17, kId).u32(21, 0xFFFFFFFF).u32(25, 60).u32(31, 7).u32(35, kStart));
    EXPECT_EQ(CurMatchNum, 2);
    EXPECT_FALSE(R().StratSecs.has_value());
    EXPECT_EQ(CurMatch[2].CId, 7);
    Decode(MF(82));
    EXPECT_EQ(MatchOn, 0);
    EXPECT_EQ(MatchListReady, 0);
}

TEST_F(MatchFramesTest, PlacesResultsAndRanking) {
    Ready(2);
    Detail[0].username = QStringLiteral("我");
    R().SignNum = 120;
    // Live place 0 before any place: no place, distance 0.
    Decode(MF(77).u32(16, kId).u32(20, kStart).u32(24, 0).u32(28, 55));
    EXPECT_EQ(R().MyPlace, 0);
    EXPECT_EQ(MatchView.ownPlace[0], QStringLiteral("无排名"));
    EXPECT_EQ(MatchView.ownPlace[1], QStringLiteral("55"));
    EXPECT_EQ(MatchView.ownPlace[2], QStringLiteral("0"));
    EXPECT_EQ(MatchView.sortMatchId, kId);
    // Another round of the same match is ignored.
    Decode(MF(77).u32(16, kId).u32(20, kStart + 5).u32(24, 3).u32(28, 1));
    EXPECT_EQ(R().MyScore, 55);
    // Ranking rows, the local player among them; a later first place extends the list.
    MF rows(79);
    rows.u32(16, kId).u32(20, kStart).u16(24, 1).u16(26, 2);
    rows.text(28, QStringLiteral("甲")).u32(60, 900).text(64, QStringLiteral("我")).u32(96, 700);
    Decode(rows);
    ASSERT_EQ(R().SortList.size(), 3);
    EXPECT_EQ(R().SortList[1].name, QStringLiteral("甲"));
    EXPECT_EQ(R().MyPlace, 2);
    EXPECT_EQ(R().MyScore, 700);
    Decode(MF(77).u32(16, kId).u32(20, kStart).u32(24, 2).u32(28, 700));
    EXPECT_EQ(MatchView.ownPlace[0], QStringLiteral("2/120"));
    EXPECT_EQ(MatchView.ownPlace[2], QStringLiteral("200"));
    // A frame from a lower place cuts the list back to its own last row.
    Decode(MF(79).u32(16, kId).u32(20, kStart).u16(24, 1).u16(26, 1).text(28, QStringLiteral("乙")));
    EXPECT_EQ(R().SortList.size(), 2);
    // Final place 2: places 2 to 3 win the second prize line.
    Decode(MF(78).u32(16, kId).u32(20, kStart).u32(24, 2).u32(28, 710));
    const QStringList log = LogLines();
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log[log.size() - 2], QStringLiteral("恭喜您在22:13:20开始的比赛中取得第2名!"));
    EXPECT_EQ(log.last(), QStringLiteral("获得5000金币+20pcsChip!"));
    // Place 1's jade prize is scaled for the base entrant count 20: 20 x 5.
    EXPECT_EQ(R().Prize.reward[0], QStringLiteral("10000金币+100个翡翠"));
    // A place no line covers adds no line.
    const int n = static_cast<int>(LogLines().size());
    Decode(MF(78).u32(16, kId).u32(20, kStart).u32(24, 9).u32(28, 1));
    EXPECT_EQ(LogLines().size(), n);
    EXPECT_EQ(R().MyPlace, 9);
}

TEST_F(MatchFramesTest, ClockCountsChampionAndCoins) {
    Ready();
    Decode(MF(81).u32(16, kStart - 100));
    EXPECT_EQ(ServerTime, int32_t(kStart - 100));
    EXPECT_TRUE(TimeSyncTick.has_value());
    EXPECT_EQ(TimeSyncTick, TimeAdvanceTick);
    Decode(MF(90).u32(16, 120));
    EXPECT_EQ(SignUpLead, 120);
    // Sign-up count and prize entrants of the current round; another round changes nothing.
    Decode(MF(87).u32(16, kId).u32(20, kStart).u16(24, 33).u32(26, 10));
    EXPECT_EQ(R().SignNum, 33);
    EXPECT_EQ(R().Prize.reward[0], QStringLiteral("10000金币+50个翡翠"));
    Decode(MF(87).u32(16, kId).u32(20, kStart + 1).u16(24, 44));
    EXPECT_EQ(R().SignNum, 33);
    Decode(MF(88).u32(16, kId).u32(20, kStart).u32(24, 2));
    EXPECT_EQ(R().Prize.reward[0], QStringLiteral("10000金币+10个翡翠"));
    // Champion: three lines, one ticker text (the champion's round is not the one that ended last).
    Decode(MF(89)
               .u32(16, kId)
               .u32(20, kStart - 7200)
               .text(24, QStringLiteral("冠军甲"))
               .text(56, QStringLiteral("奖杯")));
    EXPECT_EQ(R().ChampRow, -1);
    const QStringList log = LogLines();
    ASSERT_GE(log.size(), 3);
    EXPECT_EQ(log[log.size() - 3], QStringLiteral("冠军(20:13:20)：冠军甲"));
    EXPECT_EQ(log.last(), QStringLiteral("下一场比赛开始接受报名!"));
    ASSERT_EQ(TickerQueue.size(), 1);
    EXPECT_EQ(TickerQueue[0].text,
              QStringLiteral("20:13:20的比赛已经结束，玩家冠军甲夺得了冠军，获得了奖杯奖励！"));
    EXPECT_EQ(CurMatchShowNum, 2); // the current round and the finished one
    EXPECT_EQ(CurMatchShow[2].ChampRow, -1);
    EXPECT_EQ(CurMatchShow[2].IsSign, 0);
    // Coins: own with the amount in the text, never below 0; another seat by user id only.
    Detail[0].gold = 100;
    Decode(MF(91).u8(16, 0).le(17, 50, 8).text(25, QStringLiteral("获得%d金币,%D")));
    EXPECT_EQ(Detail[0].gold, 150);
    EXPECT_EQ(LogLines().last(), QStringLiteral("获得50金币,50"));
    Decode(MF(91).u8(16, 1).le(17, 1000, 8).text(25, QStringLiteral("扣除")));
    EXPECT_EQ(Detail[0].gold, 0);
    Detail[2].uid = QStringLiteral("u2");
    Detail[0].uid = QStringLiteral("u0");
    Decode(MF(92).le(17, 30, 8).text(25, QStringLiteral("u2")));
    Decode(MF(92).le(17, 30, 8).text(25, QStringLiteral("u0")));
    EXPECT_EQ(Detail[2].gold, 30);
    EXPECT_EQ(Detail[0].gold, 0);
}

TEST_F(MatchFramesTest, GoodsAndPrizeNotices) {
    Ready();
    Decode(MF(85).u8(16, 2).u16(17, 3).u32(19, 12).u16(23, 9).u32(25, 1));
    ASSERT_EQ(MatchItem.size(), 3);
    EXPECT_EQ(MatchItem[1].goodsIdx, 1);
    EXPECT_EQ(MatchItem[2].goodsIdx, 0);
    EXPECT_EQ(Mod_prize_chip::GetMyGoodsNum(3), 12);
    // The goods list asks for the pool notice (not on a match table).
    auto sent = SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][3], 95);
    G_MatchType = 2;
    Decode(MF(85).u8(16, 0));
    EXPECT_TRUE(SentFrames().empty());
    G_MatchType = 1;
    // One item changed: removed at 0, appended again at the end; fewer cigarettes mark the bet.
    Decode(MF(85).u8(16, 2).u16(17, 3).u32(19, 12).u16(23, 9).u32(25, 1));
    BetChanged = 0;
    Decode(MF(86).u16(16, 3).u32(18, 0));
    ASSERT_EQ(MatchItem.size(), 2);
    EXPECT_EQ(MatchItem[1].id, 9);
    EXPECT_EQ(BetChanged, -1);
    Decode(MF(86).u16(16, 3).u32(18, 5));
    EXPECT_EQ(MatchItem[2].id, 3);
    Decode(MF(86).u16(16, 8).u32(18, 0));
    EXPECT_EQ(MatchItem.size(), 3);
    // Ticker and prize notices.
    Decode(MF(93).text(16, QStringLiteral("滚动")));
    EXPECT_EQ(TickerQueue.last().text, QStringLiteral("滚动"));
    Decode(MF(95).u16(16, 5).text(18, QStringLiteral("XX游戏XX欢迎XX游戏XX")));
    EXPECT_EQ(LogLines().last(), QStringLiteral(" Tesmor麻将欢迎 Tesmor麻将"));
    Decode(MF(95).u8(9, 255).u16(16, 6).text(18, QStringLiteral("前XX中XX后")));
    EXPECT_EQ(TickerQueue.last().text, QStringLiteral("后"));
    EXPECT_EQ(TickerQueue.last().color, 255);
    Decode(MF(95).u16(16, 6).text(18, QStringLiteral("一XX个")));
    EXPECT_EQ(TickerQueue.last().text, QStringLiteral("一XX个"));
    EXPECT_EQ(TickerQueue.last().color, -1);
    Decode(MF(95).u16(16, 8).text(19, QStringLiteral("3倍")));
    EXPECT_EQ(WealthText, QStringLiteral("3倍"));
    Decode(MF(95).u16(16, 8).text(19, QStringLiteral("x")));
    EXPECT_EQ(WealthText, QStringLiteral("1"));
    Decode(MF(95).u16(16, 2).text(18, QStringLiteral("公告")));
    EXPECT_EQ(LogLines().last(), QStringLiteral("公告"));
    // Pool value: the first is shown at once, a changed one counts up.
    Decode(MF(95).u16(16, 1).text(18, QStringLiteral("1234")));
    EXPECT_EQ(NewPrizePool, 1234);
    EXPECT_EQ(PoolRollOn, 0);
    Decode(MF(95).u16(16, 1).text(18, QStringLiteral("2000")));
    EXPECT_EQ(NewPrizePool, 2000);
    EXPECT_EQ(PoolRollOn, -1);
}

TEST_F(MatchFramesTest, MatchTableScores) {
    G_MatchType = 2;
    MF f(47);
    f.u32(16, 40000).u32(24, 1000);
    for (int k = 0; k < 8; ++k)
        f.text(28 + 28 * k, QStringLiteral("p%1").arg(k))
            .u32(28 + 28 * k + 20, k * 10)
            .u32(28 + 28 * k + 24, k + 1);
    custom[1].seat = 2;
    PlayerName[1] = QStringLiteral("x");
    Mod_Match::MsgDecode_47(f.f);
    EXPECT_EQ(MatchSeatScore[3].username, QStringLiteral("p3"));
    EXPECT_EQ(MatchSeatScore[3].match_score, 30);
    EXPECT_EQ(MatchSeatScore[3].match_sort, 4);
    EXPECT_EQ(MatchView.matchInfo[2], QStringLiteral("40000"));
    EXPECT_EQ(custom[1].seat, 0);
    EXPECT_EQ(PlayerName[1], QString());
    // Two records leave the others as they were; a 16-byte name is taken whole.
    MF g(47);
    g.u32(24, 2).text(28, QStringLiteral("abcdefghijklmnop")).text(44, QStringLiteral("zz"));
    Mod_Match::MsgDecode_47(g.f);
    EXPECT_EQ(MatchSeatScore[0].username, QStringLiteral("abcdefghijklmnop"));
    EXPECT_EQ(MatchSeatScore[3].username, QStringLiteral("p3"));
}

TEST_F(MatchFramesTest, MalformedFramesAreDroppedWhole) {
    const uint32_t top = 0x80000000u;
    const std::vector<std::pair<const char*, MF>> frames = {
        {"72 id", MF(72).u32(16, top | kId).u32(20, kStart).u8(24, 1).text(31, QStringLiteral("x"))},
        {"72 count",
         MF(72).u32(16, kId).u32(20, kStart).u8(24, 1).u16(25, 32768).text(31, QStringLiteral("x"))},
        {"72 entrants", MF(72).u32(16, kId).u32(20, kStart).u8(24, 1).u32(27, top)},
        {"73 start", MF(73).u32(16, kId).u32(20, top).u8(24, 1).text(25, QStringLiteral("x"))},
        {"74 count", MF(74).u8(16, 29).u32(17, kId).u32(21, kStart - 9)},
        {"74 second entry", MF(74).u8(16, 2).u32(17, kId).u32(21, kStart - 9).u32(26, top)},
        {"75 id", MF(75).u32(16, top | kId).u32(20, kStart).u8(24, 2).text(25, QStringLiteral("x"))},
        {"77 place", MF(77).u32(16, kId).u32(20, kStart).u32(24, 40000).u32(28, 5)},
        {"78 score", MF(78).u32(16, kId).u32(20, kStart).u32(24, 1).u32(28, top)},
        {"79 rows", MF(79).u32(16, kId).u32(20, kStart).u16(24, 1).u16(26, 7)},
        {"79 score", MF(79).u32(16, kId).u32(20, kStart).u16(24, 1).u16(26, 1).u32(60, top)},
        {"79 place 0", MF(79).u32(16, kId).u32(20, kStart).u16(24, 0).u16(26, 1)},
        {"81 time", MF(81).u32(16, top)},
        {"82 count", MF(82).u8(16, 19).u32(17, kId)},
        {"82 base", MF(82).u8(16, 1).u32(17, 5).u32(21, kStart).u16(29, 40000)},
        {"82 length", MF(82).u8(16, 1).u32(17, 5).u32(25, top)},
        {"83 length", MF(83).u32(16, kId).u32(20, kStart + 60).u32(24, top)},
        {"85 count", MF(85).u8(16, 43).u16(17, 3).u32(19, 1)},
        {"85 item", MF(85).u8(16, 2).u16(17, 3).u32(19, 1).u16(23, 4).u32(25, top)},
        {"86 count", MF(86).u16(16, 3).u32(18, top)},
        {"87 count", MF(87).u32(16, kId).u32(20, kStart).u16(24, 32768)},
        {"88 entrants", MF(88).u32(16, kId).u32(20, kStart).u32(24, top)},
        {"89 start", MF(89).u32(16, kId).u32(20, top).text(24, QStringLiteral("x"))},
        {"90 lead", MF(90).u32(16, top)},
        {"91 amount", MF(91).le(17, uint64_t(1) << 63, 8).text(25, QStringLiteral("x"))},
        {"92 amount", MF(92).le(17, ~uint64_t(0), 8).text(25, QStringLiteral("u1"))},
        {"95 mode", MF(95).u16(16, 40000).text(18, QStringLiteral("x"))},
        {"95 pool", MF(95).u16(16, 1).text(18, QStringLiteral("12ab"))},
        {"95 jade", MF(95).u16(16, 7).text(19, QStringLiteral("1;x;2"))},
    };
    for (const auto& [name, frame] : frames) {
        SCOPED_TRACE(name);
        SetUp();
        Ready();
        Detail[1].uid = QStringLiteral("u1");
        // Values a masked field would overwrite with something else.
        SignUpLead = 77;
        ServerTime = 12345;
        Detail[0].gold = Detail[1].gold = 500;
        const QString before = Snapshot();
        Decode(frame);
        EXPECT_EQ(Snapshot(), before);
    }
    // Commands without effect.
    for (int cmd : {76, 84, 96, 97, 98, 99}) {
        const QString before = Snapshot();
        Decode(MF(cmd).u8(16, 255).u32(17, top));
        EXPECT_EQ(Snapshot(), before) << cmd;
    }
}

TEST_F(MatchFramesTest, TextsEndAtTheirField) {
    Ready();
    // A text of 225 bytes without a zero ends at byte 255; a lead byte at 255 takes byte 256.
    MF f(72);
    f.u32(16, kId).u32(20, kStart).u8(24, 0);
    for (int p = 31; p <= 255; ++p)
        f.u8(p, 'a');
    f.u8(256, 'z');
    Decode(f);
    EXPECT_EQ(LogLines().join(QString()).count(QLatin1Char('a')), 225);
    MF g(73);
    g.u32(16, kId).u8(24, 0);
    for (int p = 25; p < 255; ++p)
        g.u8(p, 'b');
    g.u8(255, 0xC2).u8(256, 0xE9);
    Decode(g);
    EXPECT_TRUE(LogLines().join(QString()).endsWith(QStringLiteral("麻")));
}

TEST_F(MatchFramesTest, SendersBuildTheirFrames) {
    EchoToken[0] = 0x12;
    EchoToken[1] = 0x34;
    Mod_Match::Send72(16909060);
    Mod_Match::Send79(7);
    Mod_Match::Send81();
    Mod_prize_chip::Send93(2, 3, 258);
    Mod_prize_chip::Send93(3, -1, 1); // cannot be encoded: nothing sent
    Mod_prize_chip::Send94(5);
    Mod_prize_chip::Send95();
    const auto sent = SentFrames();
    ASSERT_EQ(sent.size(), 6u);
    const int cmds[] = {72, 79, 81, 93, 94, 95};
    for (size_t i = 0; i < sent.size(); ++i) {
        const Frame& f = sent[i];
        EXPECT_EQ(f[3], cmds[i]);
        EXPECT_EQ(f[6], 0);
        EXPECT_EQ(f[260], 0x12);
        EXPECT_EQ(f[261], 0x34);
    }
    EXPECT_EQ(FrameBuilder::Bytes(sent[0]).mid(16, 4), QByteArray("\x04\x03\x02\x01"));
    EXPECT_EQ(sent[1][16], 7);
    EXPECT_EQ(FrameBuilder::Bytes(sent[3]).mid(16, 9), QByteArray("\x02\x03\x00\x00\x00\x02\x01\x00\x00", 9));
    EXPECT_EQ(sent[4][16], 5);
    EXPECT_TRUE(TimeReqStamp.has_value());
    // Nothing else in the frames.
    for (const Frame& f : sent)
        for (int p : {0, 1, 2, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 30, 259, 262, 271})
            EXPECT_EQ(f[p], 0) << int(f[3]) << " byte " << p;
}

TEST_F(MatchFramesTest, SystemLinesCutTheTickerLine) {
    Mod_Match::ShowSysMsg(QStringLiteral("   "));
    EXPECT_EQ(Talk::instance().Text1->count(), 0);
    const QString fifty(50, QLatin1Char('x'));
    Mod_Match::ShowSysMsg(fifty);
    EXPECT_EQ(LogLines().join(QString()), fifty);
    const QString wide(30, QChar(0x9EBB));
    Talk::instance().Text1->clear();
    Mod_Match::ShowSysMsg(wide);
    ASSERT_EQ(LogLines().size(), 2);
    EXPECT_EQ(LogLines()[0].size(), 22);
}

} // namespace

namespace {

// The match type is looked up again once a configuration has loaded, and the layout follows it.
TEST_F(MatchFramesTest, MatchTableLayoutFollowsTheLoadedType) {
    MainForm& f = MainForm::instance();
    Image_Resource::InitResIds();
    NewGame::InitDeskLayout();
    f.show();
    G_MatchType = Mod_Match::GetMatchType(G_MatchID);
    Mod_Match::ShowMainFormByMatchType();
    EXPECT_EQ(G_MatchType, 1);
    EXPECT_TRUE(f.Cash[0]->isVisible());
    EXPECT_FALSE(f.lbl_score[0]->isVisible());
    // A configuration that gives the table's match a type above 1 turns it into a match table.
    QByteArray x = ExampleConfig();
    x.replace("id=\"101\"", "id=\"0\"");
    WriteFile(QStringLiteral("match/cfg.xml"), x);
    const QString digest = Mod_Md5::FileMD5(QDir(home).filePath(QStringLiteral("match/cfg.xml")));
    Decode(MF(80).text(16, digest).text(48, QStringLiteral("http://127.0.0.1:9/cfg.xml")));
    EXPECT_EQ(G_MatchType, 2);
    for (int s = 0; s <= 3; ++s) {
        EXPECT_TRUE(f.lbl_score[s]->isVisible()) << s;
        EXPECT_TRUE(f.lbl_sort[s]->isVisible()) << s;
        EXPECT_FALSE(f.Cash[s]->isVisible()) << s;
        EXPECT_FALSE(f.Level[s]->isVisible()) << s;
    }
    EXPECT_EQ(f.Pic1->palette().brush(QPalette::Window).texture().width(), f.Pic1->width());
    // The match buttons exist once the configuration is in, hidden until the player's list arrives.
    ASSERT_NE(f.ImgShowMatch, nullptr);
    EXPECT_FALSE(f.ImgShowMatch->isVisible());
}

} // namespace
