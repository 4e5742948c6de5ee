/*
 * Feeds hand-built server frames to the table's dispatcher and checks the globals, windows and
 * message lines they leave behind, from the login reply through seating to a reconnect. An
 * accepted reply resets the stay and may open an advert page, while a refused one surfaces as a
 * thrown Process::Ended. Seating waits for four names and then maps server seat bits to seats
 * relative to the local player. Cases inside one test run in turn on the same globals, so loops
 * set back what their checks depend on, and a few checks build on the seat an earlier step left.
 */
#include "DispatchFixture.h"
#include "platform/Profile.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/WebBrowser.h"

namespace {
// The four values fill header bytes 8 to 15, which is why an advert name, where a test adds one,
// starts at byte 16. The verdict goes last, and 1 is the accepting value.
FrameBuild Login(int verdict, int turn = 20, int limit = 3) {
    return FrameBuild(18, 1, {limit, turn, 0, verdict});
}
} // namespace

TEST_F(DispatchTest, AcceptedLoginStartsTheStay) {
    // Leftovers of an earlier stay are planted first; if these started at 0, the checks for 0
    // below would pass even without a reset. The flags use -1 for true.
    SeatTotal[2] = 55;
    JuNum = 7;
    HandResultPending = -1;
    HoldSend1 = -1;
    PendingSend1[3] = 45;
    Feed(Login(1, 20, 3));
    EXPECT_EQ(LoggedIn, -1);
    // Only the low four bits count: 20 is binary 10100, and masking it with 01111 leaves 00100,
    // which is 4.
    EXPECT_EQ(TurnTime, 4); // 20 And 15
    EXPECT_EQ(TimeoutLimit, 3);
    EXPECT_EQ(g_bCanRecon, -1);
    EXPECT_EQ(JuNum, 0);
    EXPECT_EQ(SeatTotal[2], 0);
    EXPECT_EQ(HandResultPending, 0);
    EXPECT_EQ(HoldSend1, 0);
    EXPECT_EQ(PendingSend1[3], 0); // a held props frame is dropped
    EXPECT_TRUE(MainForm::instance().TimerKeepAlive.Enabled());
    ASSERT_EQ(F().Sysmsg[0]->count(), 1);
    EXPECT_EQ(F().Sysmsg[0]->item(0)->text(), QStringLiteral("连接服务器成功！"));
    EXPECT_TRUE(F().Sysmsg[1]->item(0)->text().startsWith(QStringLiteral("欢迎进入Tesmor麻将 ")));
    // The held frame has to vanish, not go out late, so the login must leave nothing in the send
    // record.
    EXPECT_TRUE(Sent().empty());

    // The second reply carries a turn value of 0 while robot mode is on, and the turn time still
    // comes out as 1.
    RobotMode = -1;
    Feed(Login(1, 0));
    EXPECT_EQ(TurnTime, 1);
}

TEST_F(DispatchTest, AdvertOpensOnlyOnTheAdvertHost) {
    ASSERT_EQ(AdvertHost(), QStringLiteral("ad.tesmor.com")); // the built-in setting
    // The host is compared without regard to case, and both http and https pass. Another host,
    // another scheme, a user part before the host, or a missing scheme keeps the page closed.
    struct Case {
        const char* name;
        bool opens;
    } cases[] = {{"http://ad.tesmor.com/p1.htm", true},
                 {"https://AD.tesmor.com/x?y=1", true},
                 {"http://evil.example/p.htm", false},
                 {"javascript:alert(1)", false},
                 {"file:///etc/passwd", false},
                 {"http://user@ad.tesmor.com/p", false},
                 {"ad.tesmor.com/p", false}};
    for (const Case& c : cases) {
        // Each case starts with a marker in the shuffle address and a hidden, empty browser, so a
        // page opened by the case before cannot satisfy the checks.
        ShuffleAdUrl = "before";
        F().WebBrowser1->LocationURL.clear();
        F().WebBrowser1->hide();
        FrameBuild b = Login(1);
        for (int i = 0; c.name[i]; ++i)
            b.at(16 + i, {c.name[i]});
        Feed(b);
        // The name is stored whether or not it may be opened; the host decides only about the
        // browser and the shuffle page. For an accepted name the shuffle address is that name with
        // ".gamead" appended.
        EXPECT_EQ(AdName, QString::fromLatin1(c.name));
        EXPECT_EQ(Shown(F().WebBrowser1), c.opens) << c.name;
        EXPECT_EQ(F().WebBrowser1->LocationURL.isEmpty(), !c.opens) << c.name;
        EXPECT_EQ(ShuffleAdUrl, c.opens ? QString::fromLatin1(c.name) + ".gamead" : QStringLiteral("before"))
            << c.name;
    }
    // An empty name shows nothing and leaves the shuffle page as it was.
    ShuffleAdUrl = "before";
    Feed(Login(1));
    EXPECT_TRUE(AdName.isEmpty());
    EXPECT_EQ(ShuffleAdUrl, QStringLiteral("before"));
}

TEST_F(DispatchTest, AdvertNameOfHundredBytesIsTakenWhole) {
    FrameBuild b = Login(1);
    // Bytes 16 to 116 inclusive are 101 letters, one more than the name takes, so a size of 100
    // shows that byte 116 is left out.
    for (int i = 16; i <= 116; ++i)
        b.at(i, {'a'});
    Feed(b);
    EXPECT_EQ(AdName.size(), 100);
}

TEST_F(DispatchTest, RefusedLoginTellsTheHallAndEnds) {
    // Verdict 2 has its own text, and the other refusals tried here share one. The exception
    // stands in for the end of the process, which lets the loop go on to the next verdict.
    const std::pair<int, const char*> cases[] = {{2, "启动游戏失败，请重新在大厅就座后进入游戏！"},
                                                 {0, "验证错误，请重新登陆游戏！"},
                                                 {3, "验证错误，请重新登陆游戏！"},
                                                 {255, "验证错误，请重新登陆游戏！"}};
    for (auto [verdict, text] : cases) {
        EXPECT_THROW(Feed(Login(verdict)), Process::Ended) << verdict;
        EXPECT_EQ(F().Sysmsg[0]->item(0)->text(), QString::fromUtf8(text));
        EXPECT_EQ(LoggedIn, 0);
    }
}

TEST_F(DispatchTest, ReconnectReply) {
    CountdownAnim = -1;
    F().Picture_ani[1]->show();
    // Verdict 1 resumes the stay: besides logging in again, it stops the countdown picture set up
    // above and marks a send as pending.
    Feed(FrameBuild(29, 1, {0, 0, 0, 1}));
    EXPECT_EQ(LoggedIn, -1);
    EXPECT_EQ(Reconnected, -1);
    EXPECT_TRUE(SendPending);
    EXPECT_EQ(CountdownAnim, 0);
    EXPECT_FALSE(Shown(F().Picture_ani[1]));

    // Any earlier success does not soften a failed reply: verdict 2 ends the program after one
    // recorded message box.
    EXPECT_THROW(Feed(FrameBuild(29, 1, {0, 0, 0, 2})), Process::Ended);
    ASSERT_EQ(MsgBox::Recorded().size(), 1u);
    EXPECT_EQ(MsgBox::Recorded()[0].text, QStringLiteral("重连服务器失败，退出后请重新入座！"));
}

TEST_F(DispatchTest, FourNamesFixTheSeats) {
    // Relative seats run from the local bit downwards by halving, and wrap from 1 to 8. For local
    // bit 4 that gives 4, 2, 1, 8 as relative seats 0 to 3.
    struct Case {
        int localBit;
        uint8_t bits[4];
    } cases[] = {{1, {1, 8, 4, 2}}, {4, {4, 2, 1, 8}}, {8, {8, 4, 2, 1}}};
    for (const Case& c : cases) {
        for (auto& n : PlayerName)
            n.clear();
        DetailNum = 3; // details of an earlier, unfinished round
        Seat(c.localBit);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(custom[k].seat, c.bits[k]) << c.localBit << " rel " << k;
            EXPECT_EQ(custom[k].name, PlayerName[SeatIdx(c.bits[k])]);
        }
        EXPECT_EQ(custom[0].name, QStringLiteral("me"));
        // The name counter falls back to 0 once the fourth name completes the set, ready for
        // another round of names.
        EXPECT_EQ(ID_num, 0);
        EXPECT_EQ(DetailNum, 0) << "the fourth identity starts the details count anew";
        EXPECT_EQ(AnNiuOff[2], -1);
        EXPECT_EQ(ResIdOf(F().AnNiu[2]), ResAnNiu[4].toInt()) << "start: no hand since the login";
    }
    // A later frame with seat bit 1 is relative seat 2 when the local seat is 4.
    for (auto& n : PlayerName)
        n.clear();
    Seat(4);
    EXPECT_EQ(RelSeat(1), 2);
}

TEST_F(DispatchTest, SeatingEdgeCases) {
    // Same name twice: the higher server index is the local seat.
    FeedName(1, "me");
    FeedName(2, "x");
    FeedName(4, "me");
    FeedName(8, "y");
    EXPECT_EQ(custom[0].seat, 4);

    // Three names: no mapping yet; the fourth completes the set.
    for (auto& n : PlayerName)
        n.clear();
    FeedName(1, "a");
    FeedName(2, "b");
    FeedName(4, "c");
    EXPECT_EQ(ID_num, 3);
    EXPECT_EQ(custom[0].seat, 4);
    FeedName(8, "me");
    EXPECT_EQ(custom[0].seat, 8);

    // A set without the local name leaves the seats as they were.
    for (auto& n : PlayerName)
        n.clear();
    Seat(0);
    EXPECT_EQ(custom[0].seat, 8);
}

TEST_F(DispatchTest, NamesSwitchTheHeartbeatOffOnlyAtAPlainSeatedTable) {
    // The heartbeat stops only if the player is not watching and the match type is 0 or 1. Match
    // type 2 or watch mode keeps it, and FourSecOn follows the timer in each case.
    const struct {
        int16_t watch, match;
        bool stays;
    } cases[] = {{0, 0, false}, {0, 1, false}, {0, 2, true}, {-1, 0, true}};
    for (auto c : cases) {
        WatchMode = c.watch;
        G_MatchType = c.match;
        MainForm::instance().TimerKeepAlive.setEnabled(true);
        FourSecOn = true;
        // A single name is enough to trigger the switch; it does not wait for the seating to be
        // complete.
        FeedName(1, "a");
        EXPECT_EQ(MainForm::instance().TimerKeepAlive.Enabled(), c.stays);
        EXPECT_EQ(FourSecOn, c.stays);
    }
}

TEST_F(DispatchTest, PlugInForgetsTheOtherSeatsWhenTheSeatingIsComplete) {
    RecordingProp prop;
    PropDllObj = &prop;
    Prop_GameDllState = 1;
    Seat(2);
    // The numbers are relative seats, not seat bits: with the local player at bit 2, the other
    // bits would be 1, 4 and 8. Relative seat 0, the player himself, is not cleared.
    EXPECT_EQ(prop.cleared, (std::vector<int16_t>{1, 2, 3}));
}

TEST_F(DispatchTest, AdvertHostAndWebSiteComeFromTheSettingsFile) {
    ClientState::FreshProgramFolder();
    Profile::WriteString("settings", "AdvertHost", "ads.example.org", Settings::FilePath());
    Profile::WriteString("settings", "WebSite", "www.example.org", Settings::FilePath());
    EXPECT_FALSE(AdvertUrl("https://ads.example.org/a.htm").isEmpty());
    // The configured host replaces the built-in one instead of adding to it, so an address on the
    // built-in host is now refused.
    EXPECT_TRUE(AdvertUrl("http://ad.tesmor.com/p1.htm").isEmpty());
    Feed(Login(1));
    EXPECT_EQ(F().Sysmsg[1]->item(0)->text(), QStringLiteral("欢迎进入Tesmor麻将 www.example.org"));
    ProgramFolder::SetOverride(QString());
}

TEST_F(DispatchTest, DetailFramesAmongTheNamesDoNotCountTowardTheSeating) {
    FeedName(1, "a");
    FeedName(2, "me");
    Feed(FrameBuild(20, 1));
    Feed(FrameBuild(40, 2));
    FeedName(4, "b");
    // Five frames have arrived but only three were names, so the count is 3 and the local seat is
    // still unset.
    EXPECT_EQ(ID_num, 3);
    EXPECT_EQ(custom[0].seat, 0);
    FeedName(8, "c");
    EXPECT_EQ(custom[0].seat, 2);
    // From local bit 2 the order is 2, 1, 8, 4, which puts the name from bit 4 at relative seat 3.
    EXPECT_EQ(custom[3].name, QStringLiteral("b"));
}

// The reconnect reply's waiting line is for a player with nothing to do: a turn or offer of his that
// still stands takes his presses again at once, so the line does not stand over it.
TEST_F(DispatchTest, TheReconnectLineIsNotShownOverTheOwnTurn) {
    const QString line = QStringLiteral("正在重连服务器，请等待...！");
    const struct {
        const char* what;
        int promptBit; // 0 none
        bool lineShown;
    } cases[] = {
        {"the player's turn stands", 1, false}, {"another seat's turn", 2, true}, {"no turn", 0, true}};
    for (const auto& c : cases) {
        Seat(1);
        HidePrompt();
        MyTurn = 0;
        // Fourteen tiles let the prompt stand; with an empty hand the client would answer it by
        // itself and no turn would be left to protect.
        custom[0].sum = 14;
        if (c.promptBit) Feed(FrameBuild(6, c.promptBit, {1}));
        LoggedIn = 0; // the link was lost
        Feed(FrameBuild(29, 1, {0, 0, 0, 1}));
        // The count is tested first because item(0) of an empty list is null.
        EXPECT_EQ(F().Sysmsg[0]->count() > 0 && F().Sysmsg[0]->item(0)->text() == line, c.lineShown)
            << c.what;
        // A chat line is not the table playing on: the line stays over it.
        Feed(FrameBuild(19, 4).gbk(16, QStringLiteral("hi")));
        EXPECT_EQ(F().Sysmsg[0]->count() > 0 && F().Sysmsg[0]->item(0)->text() == line, c.lineShown)
            << c.what << ", after a chat line";
    }
}
