// The match clock on the fake clock: seconds carried over a day and across the 32-bit wrap, the
// countdowns, the automatic sign-up, the match button's lines and the server-time request.
#include "MatchFixture.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "match/Mod_Md5.h"
#include "platform/Clock.h"
#include "platform/ResImage.h"

#include <QLabel>

namespace {

constexpr uint32_t kStart = 1700000000;
constexpr int kId = 101;

int SentOf(int cmd) {
    int n = 0;
    Frame f;
    while (TakeSendFrame(f))
        n += f[3] == cmd;
    return n;
}

class MatchClockTest : public MatchTest {
  protected:
    void SetUp() override {
        MatchTest::SetUp();
        LoggedIn = -1;
    }
    // Configuration, open match 101 (start kStart, 1800 s), the player's list, the server time.
    void Ready(int64_t clockStart, uint32_t serverTime, bool signedUp = true, uint8_t state = 0) {
        Clock::InstallFake(clockStart);
        MainForm::instance();
        WriteFile(QStringLiteral("match/cfg.xml"), ExampleConfig());
        const QString digest = Mod_Md5::FileMD5(QDir(home).filePath(QStringLiteral("match/cfg.xml")));
        Decode(MF(80).text(16, digest).text(48, QStringLiteral("http://127.0.0.1:9/cfg.xml")));
        Decode(MF(82).u8(16, 1).u32(17, kId).u32(21, kStart).u32(25, 1800).u16(29, 20));
        MF list(74);
        list.u8(16, signedUp ? 1 : 0).u32(17, kId).u32(21, kStart).u8(25, state);
        Decode(list);
        ASSERT_EQ(MatchListReady, -1);
        Decode(MF(81).u32(16, serverTime));
        SentOf(0);
    }
    // Runs the main tick's refresh every stepMs for totalMs.
    static void Run(int64_t totalMs, int64_t stepMs) {
        for (int64_t t = 0; t < totalMs; t += stepMs) {
            Clock::Advance(stepMs);
            Mod_Match::RefreshMatchShow();
        }
    }
};

TEST_F(MatchClockTest, CarriesTheRemainderOverADayAndAcrossTheWrap) {
    for (int64_t start : {int64_t(1000000), int64_t(0xFFFFFFFFLL) - 5000}) {
        SCOPED_TRACE(start);
        SetUp();
        Ready(start, kStart - 86400);
        Mod_Match::RefreshMatchShow();
        // Ticks held up to 1850 ms: each pass takes whole seconds and keeps the rest.
        const int64_t steps = 86400000 / 1850;
        Run(steps * 1850, 1850);
        EXPECT_EQ(ServerTime, int32_t(kStart - 86400 + steps * 1850 / 1000));
        const QDateTime t = QDateTime::fromSecsSinceEpoch(ServerTime, Qt::UTC);
        EXPECT_EQ(MatchView.serverTimeText, t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
}

TEST_F(MatchClockTest, GatesAndTexts) {
    Ready(1000000, kStart - 100);
    // Not logged in, or no list: nothing moves.
    LoggedIn = 0;
    Run(5000, 50);
    EXPECT_EQ(ServerTime, int32_t(kStart - 100));
    // Logged in again: the five seconds that passed count at once, then a second at a time.
    LoggedIn = -1;
    Mod_Match::RefreshMatchShow();
    EXPECT_EQ(ServerTime, int32_t(kStart - 95));
    Run(950, 50);
    EXPECT_EQ(ServerTime, int32_t(kStart - 95));
    Run(50, 50);
    EXPECT_EQ(ServerTime, int32_t(kStart - 94));
    // 94 s before the start of a signed match: 4 button lines; the signed row counts down.
    EXPECT_EQ(CurMatchShow[1].LeftSec, 94);
    EXPECT_EQ(MatchBtnLines.size(), 4);
    EXPECT_EQ(MatchBtnLines[2], QStringLiteral("剩2分开始"));
    EXPECT_EQ(MatchView.matchBtnCaption, QStringLiteral(" Tesmor麻将..."));
    EXPECT_TRUE(MatchView.matchTimeShown);
    // The button line turns every 14.5 s.
    Run(13000, 50);
    EXPECT_EQ(MatchView.matchBtnCaption, QStringLiteral(" Tesmor麻将..."));
    Run(1000, 50);
    EXPECT_EQ(MatchView.matchBtnCaption, QStringLiteral("0人已报名"));
    // Running for 600 s of 1800: 20 minutes left everywhere.
    Decode(MF(75).u32(16, kId).u32(20, kStart).u8(24, 1));
    Decode(MF(81).u32(16, kStart + 600));
    Mod_Match::RefreshMatchShow();
    EXPECT_EQ(CurMatchShow[1].LeftSec, 1200);
    EXPECT_EQ(MatchView.matchInfo[0], QStringLiteral("00:20:00"));
    EXPECT_FALSE(MatchView.matchTimeShown);
    ASSERT_EQ(MatchBtnLines.size(), 5);
    EXPECT_EQ(MatchBtnLines[3], QStringLiteral("剩20分结束"));
    EXPECT_EQ(MatchView.matchBtnCaption, QStringLiteral(" Tesmor麻将.."));
    // Past the start while not yet reported: 3 s.
    CurMatch[1].CPstate = 0;
    CurMatchShow[1].CPstate = 0;
    Run(1000, 1000);
    EXPECT_EQ(CurMatchShow[1].LeftSec, 3);
}

TEST_F(MatchClockTest, TimeTexts) {
    struct Case {
        int64_t n;
        const char* text;
    };
    const Case durations[] = {{0, "0秒"},
                              {59, "59秒"},
                              {60, "1分"},
                              {61, "1分1秒"},
                              {3600, "1小时"},
                              {3660, "1小时1分"},
                              {86399, "23小时59分59秒"},
                              {86400, "1天0秒"},
                              {90061, "1天1小时1分1秒"},
                              {-5, "0秒"}};
    for (const Case& c : durations)
        EXPECT_EQ(Mod_Match::TimeNumToStr(c.n, false), QString::fromUtf8(c.text)) << c.n;
    const Case hms[] = {{0, "00:00:00"},    {5, "00:00:05"},    {65, "00:01:05"},
                        {3600, "01:00:00"}, {3725, "01:02:05"}, {360000, "100:00:00"}};
    for (const Case& c : hms)
        EXPECT_EQ(Mod_Match::SecondsToHMS(static_cast<int32_t>(c.n)), QString::fromUtf8(c.text)) << c.n;
    const int64_t t = QDateTime(QDate(2013, 10, 24), QTime(15, 37, 30), Qt::UTC).toSecsSinceEpoch();
    G_MatchType = 2;
    EXPECT_EQ(Mod_Match::TimeNumToStr(t, true), QStringLiteral("10-24 15:37:30"));
    G_MatchType = 1;
    EXPECT_EQ(Mod_Match::TimeNumToStr(t, true), QStringLiteral("15:37:30"));
}

TEST_F(MatchClockTest, AutomaticSignUpOncePerRound) {
    struct Case {
        int64_t ahead;
        int sent;
    };
    for (const Case& c : {Case{120, 1}, Case{1, 1}, Case{121, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.ahead);
        SetUp();
        Ready(1000000, static_cast<uint32_t>(kStart - c.ahead), false);
        Decode(MF(90).u32(16, 120));
        Mod_Match::RefreshMatchShow();
        EXPECT_EQ(SentOf(72), c.sent);
        // Three seconds on, 121 s has come within the lead; the others are spent or past.
        Run(3000, 50);
        EXPECT_EQ(SentOf(72), c.ahead == 121 ? 1 : 0);
    }
    // Lead 0 stops it; a round whose mark was cleared is signed up again once the lead is back.
    SetUp();
    Ready(1000000, kStart - 60, false);
    Mod_Match::RefreshMatchShow();
    EXPECT_EQ(SentOf(72), 0);
    Decode(MF(90).u32(16, 120));
    Run(1000, 1000);
    EXPECT_EQ(SentOf(72), 1);
}

TEST_F(MatchClockTest, AsksForTheTimeEveryThreeMinutesWhileTheListShows) {
    Ready(1000000, kStart - 1000);
    MainForm& f = MainForm::instance();
    auto* panel = new QWidget(&f);
    f.Pic_matchDetail = panel;
    f.show();
    panel->show();
    Mod_Match::RefreshMatchShow();
    Run(179000, 1000);
    EXPECT_EQ(SentOf(81), 0);
    Run(2000, 1000);
    EXPECT_EQ(SentOf(81), 1);
    EXPECT_TRUE(TimeReqStamp.has_value());
    Run(60000, 1000);
    EXPECT_EQ(SentOf(81), 0); // one request outstanding
    Decode(MF(81).u32(16, kStart));
    EXPECT_FALSE(TimeReqStamp.has_value());
    Run(60000, 1000);
    EXPECT_EQ(SentOf(81), 0);
    // The ranking panel in front: no request.
    auto* sort = new QWidget(&f);
    f.Pic_sortDetail = sort;
    sort->show();
    Run(200000, 1000);
    EXPECT_EQ(SentOf(81), 0);
    f.Pic_matchDetail = nullptr;
    f.Pic_sortDetail = nullptr;
}

} // namespace

// A match table's labels follow the table's own match; another signed match leaves them alone.
TEST_F(MatchClockTest, AMatchTableShowsOnlyItsOwnMatch) {
    for (const int32_t table : {999, kId, 0}) {
        SCOPED_TRACE(table);
        SetUp();
        Ready(1000000, kStart - 100);
        G_MatchID = table;
        CurMatchShow[1].SignNum = 7;
        Mod_Match::RefreshMatchShow();
        EXPECT_EQ(MatchView.matchInfo[1], table == 999 ? QString() : QStringLiteral("7"));
        EXPECT_EQ(MatchView.matchTimeShown, table != 999);
    }
}

TEST_F(MatchClockTest, TheMatchTableCountdownGoesWhenTheRoundEnds) {
    Ready(1000000, kStart - 100);
    Decode(MF(75).u32(16, kId).u32(20, kStart).u8(24, 1));
    Decode(MF(81).u32(16, kStart + 1797));
    Mod_Match::RefreshMatchShow();
    EXPECT_EQ(MatchView.matchInfo[0], QStringLiteral("00:00:03"));
    Decode(MF(75).u32(16, kId).u32(20, kStart).u8(24, 2));
    EXPECT_TRUE(MatchView.matchInfo[0].isEmpty());
    Run(2000, 50);
    EXPECT_TRUE(MatchView.matchInfo[0].isEmpty());
}
