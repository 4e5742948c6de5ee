// The props bridge with a real plug-in library: loading, items of the main tick, the settlement without
// a winner, the chest round on the fake clock, bad data from the plug-in and the shut-down.
#include "claims/SettleFixture.h"

#include "chat/SideWindows.h"
#include "platform/Timer.h"
#include "platform/Winsock.h"
#include "support/FakePropDll.h"
#include "support/FrameBuilder.h"
#include "support/Mouse.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <cmath>
#include <functional>

namespace FB = FrameBuilder;

namespace {

// Drives the bridge through the client's own entry points: a test queues items or raises flags,
// the main tick picks them up, and the sheet, caption, chest pictures, chat log and fake socket
// show the result. Flags use -1 for true and 0 for false. Prop_GameDllState is 0 when nothing is
// loaded, 1 when loaded, 2 when loaded with chests and -1 when switched off.
class PropBridge : public SettleFixture {
  public:
    // Opens the same file the bridge loads, so both share one copy of the library's data and
    // whatever a test sets through fake() is what the bridge meets. This handle also keeps the
    // library in memory after the bridge has released its object.
    QLibrary lib{QStringLiteral(TEST_PROP_GOOD)};

    void SetUp() override {
        SettleFixture::SetUp();
        ResetNetBuffers();
        sock().SetFake(true);
        sock().SetFakeState(Winsock::sckConnected);
        // Needed before any load: InitGameDll without a login fails and leaves the state at -1.
        LoggedIn = -1;
        MainForm::instance().CreateOverlayControls();
        freshPlugin();
    }
    // No plug-in loaded, a fresh test object in the library.
    void freshPlugin() {
        PropDllObj = nullptr;
        // Returns to 0 even from -1, since a switched-off plug-in refuses further loads and a test
        // with several cases could not go on.
        Prop_GameDllState = PropSendOn = PropScoreReady = PropScorePending = 0;
        ChestPending = ChestRoundOn = ChestPicked = PropNextShown = 0;
        Mod_Prop::ResetPropEffects();
        PropPrizeText.clear();
        auto reset = reinterpret_cast<void (*)()>(lib.resolve("TestPropReset"));
        // Leaves this function before a null pointer would be called when the library cannot be
        // resolved, and prints the loader's reason.
        ASSERT_TRUE(reset) << lib.errorString().toStdString();
        reset();
        PropPluginPath = QStringLiteral(TEST_PROP_GOOD);
        Talk::instance().Text1->clear();
    }
    void TearDown() override {
        // States 1 and 2 mean loaded; a test that ended with the plug-in shut down or switched off
        // skips the call.
        if (Prop_GameDllState > 0) Mod_Prop::Prop_Exit(1);
        PropDllObj = nullptr;
        Mod_Prop::ResetPropEffects();
        LoggedIn = 0;
        HandEndOn = false;
        SettleFixture::TearDown();
    }
    // Resolves the object anew at each call, so the reference works before the bridge has loaded
    // anything and after it has released the plug-in.
    FakePropDll& fake() { return *reinterpret_cast<FakePropDll* (*)()>(lib.resolve("TestPropFake"))(); }
    static Winsock& sock() { return MainForm::instance().Winsock1; }
    // Calls the timer's handler directly and moves the fake clock by 50 ms after it, so 20 ticks
    // are one second and the first tick of a round still sees the starting time.
    static void tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            MainForm::instance().TimerBong_Timer();
            Clock::Advance(50);
        }
        // Queued events run only here, once after all n ticks. Deferred deletions are not covered
        // by this; tests that need them send them explicitly.
        QCoreApplication::processEvents();
    }
    // Runs the props timer until it stops; the number of its ticks.
    static int runPropTimer(int most = 1000) {
        Timer* t = MainForm::instance().TimerProp;
        int n = 0;
        // The limit turns a timer that never stops into a wrong tick count instead of a hang. The
        // clock moves by the current interval before each firing, so time and ticks stay in step.
        while (t->Enabled() && n < most) {
            Clock::Advance(t->Interval());
            t->fire();
            ++n;
        }
        return n;
    }
    static QStringList chatLog() {
        QStringList out;
        QListWidget* l = Talk::instance().Text1;
        for (int k = 0; k < l->count(); ++k)
            out << l->item(k)->text();
        return out;
    }
    static QString ticker(int line) {
        QListWidget* l = MainForm::instance().Sysmsg[line];
        return l->count() ? l->item(0)->text() : QString();
    }
    static QLabel& caption() { return *MainForm::instance().LbProp; }
    // Asks exists() first, so a run in which no sheet was ever made simply answers false.
    static bool sheetShown() { return Score::exists() && !Score::instance().isHidden(); }

    // A chest description that fits the table.
    static PropChestInfo chests(int16_t interval = 40, int16_t steps = 10) {
        PropChestInfo c;
        // Fifteen x, y pairs in one flat list, three rows of five with 60 pixels between them: j =
        // 7 gives x = 100 + 60 * 2 = 220 and y = 300 + 60 * 1 = 360.
        for (int j = 0; j < 15; ++j) {
            c.pos.push_back(100 + 60 * (j % 5));
            c.pos.push_back(300 + 60 * (j / 5));
        }
        c.centre = {512, 384};
        // One x, y pair for each seat: an opened chest of seat 0 must end at 480, 600 and one of
        // seat 2 at 480, 100.
        c.seatPos = {480, 600, 850, 350, 480, 100, 100, 350};
        c.labelPos = {512, 200};
        // Timer interval in milliseconds, then the number of steps of a flight; the defaults make
        // ten timer ticks.
        c.anim = {interval, steps};
        c.size = {50, 40};
        c.openSize = {80, 64};
        return c;
    }
    void load(bool withChests) {
        // The answers must be in place before InitGameDll, which asks for the chest data while
        // loading. chestInfo is overwritten here, so a test with its own chest data has to load by
        // hand.
        fake().chests = withChests;
        fake().chestInfo = chests();
        ASSERT_TRUE(Mod_Prop::InitGameDll());
    }
    // A hand without winner whose prize is the local player's: the chests come up.
    void ownPrizeRound(double amount) {
        fake().sheetTexts = QStringList(4);
        fake().scores = {amount, 0, 0, 0};
        // Eight texts: entries 0 to 3 lead the line of each seat, entries 4 to 7 name the item
        // that seat won. Only seat 0 gets a lead text here, which makes the round the local
        // player's.
        fake().prizes = QStringList(8);
        fake().prizes[0] = QStringLiteral("我：");
        drawnHandEnds();
        tick();
    }
    // The fourth result of a hand without winner while the plug-in is loaded, and its score message.
    static void drawnHandEnds() {
        // Only raises flags; the score request, the chests and the sheet all come from the next
        // tick().
        PropScorePending = -1;
        PropShowState = 1;
        ChestPending = -1;
        PropScoreReady = -1;
    }
};

// Unloading with Prop_Exit(0) keeps PropDllObj, so the second load starts the same object again
// instead of making another one.
TEST_F(PropBridge, LoadsTheLibraryAndKeepsTheObjectForTheNextLoad) {
    load(false);
    EXPECT_EQ(Prop_GameDllState, 1);
    EXPECT_EQ(PropSendOn, -1);
    // The fifteen pictures are made even when the plug-in offers no chests, and stay hidden and
    // disabled until a round shows them.
    ASSERT_EQ(ImgProp.size(), 15u);
    for (QLabel* l : ImgProp)
        EXPECT_TRUE(l->isHidden() && !l->isEnabled());
    PropDll* first = PropDllObj;

    Mod_Prop::Prop_Exit(0);
    EXPECT_EQ(Prop_GameDllState, 0);
    EXPECT_EQ(PropSendOn, 0);
    EXPECT_TRUE(ImgProp.empty());
    EXPECT_EQ(fake().exits, std::vector<int>{0});
    Mod_Prop::Prop_Exit(1); // not loaded: nothing is called
    EXPECT_EQ(fake().exits, std::vector<int>{0});

    // The chest data is asked for again at every load, so the same object can come back with
    // chests and move the state from 1 to 2.
    fake().chests = true;
    ASSERT_TRUE(Mod_Prop::InitGameDll());
    EXPECT_EQ(PropDllObj, first);
    EXPECT_EQ(Prop_GameDllState, 2);
    EXPECT_EQ(fake().initCalls, 2);
    EXPECT_EQ(fake().baoInfoCalls, 2);
    EXPECT_EQ(ImgProp.size(), 15u);
}

// These failures leave -1, which is final, unlike the 0 left by a plug-in that merely declined to
// start.
TEST_F(PropBridge, WithoutAUsableLibraryPropsStayOff) {
    struct Case {
        const char* what;
        QString path;
        bool loggedIn;
    };
    const Case cases[] = {
        {"missing library", QStringLiteral("/nonexistent/plugin/PropDll"), true},
        {"other interface version", QStringLiteral(TEST_PROP_OLD), true},
        {"not logged in", QStringLiteral(TEST_PROP_GOOD), false},
    };
    for (const Case& c : cases) {
        // Each case must begin unloaded, because the one before it ends at -1.
        PropDllObj = nullptr;
        Prop_GameDllState = 0;
        PropPluginPath = c.path;
        LoggedIn = c.loggedIn ? -1 : 0;
        EXPECT_FALSE(Mod_Prop::InitGameDll()) << c.what;
        EXPECT_EQ(Prop_GameDllState, -1) << c.what;
        EXPECT_EQ(PropDllObj, nullptr) << c.what;
        EXPECT_EQ(PropSendOn, 0) << c.what;
    }
}

// A false from the plug-in's own start drops the object but leaves the state at 0, so a later
// InitGameDll makes a full new attempt.
TEST_F(PropBridge, APlugInThatRefusesToStartIsTriedAgainLater) {
    fake().initResult = false;
    EXPECT_FALSE(Mod_Prop::InitGameDll());
    EXPECT_EQ(Prop_GameDllState, 0);
    EXPECT_EQ(PropDllObj, nullptr);
    fake().initResult = true;
    EXPECT_TRUE(Mod_Prop::InitGameDll());
    EXPECT_EQ(Prop_GameDllState, 1);
}

TEST_F(PropBridge, SystemLinesReachTheChatLogAndTheTicker) {
    load(false);
    const QString longLine = QString(50, QLatin1Char('a'));
    // Item kind 0 is a system line. One tick takes all three items from the queue.
    for (const QString& t : {longLine, QStringLiteral("二"), QStringLiteral("三")})
        fake().items.push_back({0, t, {}, {}, {}});
    tick();
    const QStringList log = chatLog();
    ASSERT_GE(log.size(), 4);
    // A chat row holds 45 characters including its leading space, so 50 letters become a row of 44
    // and a row of 6.
    EXPECT_EQ(log[0], QStringLiteral(" ") + QString(44, QLatin1Char('a')));
    EXPECT_EQ(log[1], QStringLiteral(" aaaaaa"));
    // The ticker has two rows and keeps the newest two lines, so the long first one has already
    // scrolled out.
    EXPECT_EQ(ticker(0), QStringLiteral("二"));
    EXPECT_EQ(ticker(1), QStringLiteral("三"));

    fake().items.push_back({0, longLine, {}, {}, {}});
    tick();
    EXPECT_EQ(ticker(0), QStringLiteral("三"));
    // The ticker cuts where the chat log wraps: the first 45 letters stay, without a leading
    // space, and the other 5 are dropped.
    EXPECT_EQ(ticker(1), QString(45, QLatin1Char('a')));
}

TEST_F(PropBridge, TipLivesItsTicks) {
    load(false);
    // Item kind 1 is a tip. The first list is width, height, left, top, hence QRect(10, 20, 200,
    // 30); the second starts with the timer interval and the lifetime in ticks.
    fake().items.push_back({1, QStringLiteral("道具到了"), {}, {200, 30, 10, 20}, {100, 30, 12, 0xFF, 2}});
    tick();
    EXPECT_TRUE(!caption().isHidden());
    EXPECT_EQ(caption().text(), QStringLiteral("道具到了"));
    EXPECT_EQ(caption().geometry(), QRect(10, 20, 200, 30));
    EXPECT_EQ(runPropTimer(), 30) << "100 ms x 30 ticks";
    EXPECT_TRUE(caption().isHidden());

    // An interval of 0 means no lifetime, even though the tick count is still 30.
    fake().items.push_back({1, QStringLiteral("常驻"), {}, {200, 30, 10, 20}, {0, 30, 12, 0, 0}});
    tick();
    EXPECT_TRUE(!caption().isHidden());
    EXPECT_FALSE(MainForm::instance().TimerProp->Enabled()) << "no lifetime: stays up";
}

TEST_F(PropBridge, OnlyPropsFramesAndNamedKeysPass) {
    load(false);
    // The command sits in byte 3 of a frame, and the frame must have the full length of
    // kFrameSize.
    auto frameOf = [](int cmd) {
        std::vector<uint8_t> b(kFrameSize, 0);
        b[3] = static_cast<uint8_t>(cmd);
        b[100] = 7;
        return b;
    };
    // Of these commands only 44 and 46 belong to the props; 16 and 19 must be dropped although
    // their frames are well formed.
    for (int cmd : {44, 16, 46, 19})
        fake().items.push_back({2, QString(), frameOf(cmd), {}, {}});
    // Every byte is 44, so the command would pass; the length of 10 alone makes the bridge refuse
    // it.
    fake().items.push_back({2, QString(), std::vector<uint8_t>(10, 44), {}, {}});
    // Item kind 4 asks for a key press. A bare number is not an accepted key name, and it must not
    // put a frame on the wire either.
    fake().items.push_back({4, QStringLiteral("200"), {}, {}, {}});
    tick(3);
    const std::vector<Frame> sent = FB::Split(sock().TakeFakeSent());
    std::vector<int> cmds;
    for (const Frame& f : sent)
        cmds.push_back(FB::Cmd(f));
    EXPECT_EQ(cmds, (std::vector<int>{44, 46}));
}

TEST_F(PropBridge, DisplayLength) {
    EXPECT_EQ(Mod_Prop::Prop_LenB(QString()), 0);
    EXPECT_EQ(Mod_Prop::Prop_LenB(QStringLiteral("ab")), 2);
    // A Chinese character counts as two, as in a double-byte code page: 1 + 1 + 2 = 4.
    EXPECT_EQ(Mod_Prop::Prop_LenB(QStringLiteral("ab中")), 4);
}

TEST_F(PropBridge, HandWithoutWinnerSettlesWithThePlugInsLines) {
    load(false);
    // One text for each seat; the bar separates lines on the sheet, so this text fills two.
    fake().sheetTexts = {QStringLiteral("道具|加成"), QString(), QString(), QString()};
    fake().scores = {25, 0, 0, 0};
    Detail[0].gold = 100;
    drawnHandEnds();
    tick();
    ASSERT_TRUE(sheetShown());
    // lines(0) to lines(3) are the seats' texts and lines(4) to lines(7) their final scores. A
    // seat without a plug-in text gets the heading only, with no blank lines.
    EXPECT_EQ(lines(0), (QStringList{QStringLiteral("      黄  庄"), QString(), QStringLiteral("道具"),
                                     QStringLiteral("加成"), QString()}));
    EXPECT_EQ(lines(4), QStringList{QStringLiteral("最终分：25金币")});
    EXPECT_EQ(lines(1), QStringList{QStringLiteral("      黄  庄")});
    EXPECT_EQ(lines(5), QStringList{QStringLiteral("最终分：0金币")});
    // The plug-in's score is really booked: 100 + 25 = 125 gold, and the same 25 goes into the
    // seat's running total.
    EXPECT_EQ(Detail[0].gold, 125);
    EXPECT_EQ(SeatTotal[0], 25);
    EXPECT_EQ(PropShowState, 2);
    EXPECT_EQ(PropScorePending, 0);
    EXPECT_TRUE(HandEndOn);
    EXPECT_EQ(TimeLeft, 15);
    // The plug-in is told exactly once that the hand is over.
    EXPECT_EQ(fake().nextShown, std::vector<bool>{false});
}

// The sheet asks a player for 继续 and starts his clock; a spectator's asks for nothing and starts none.
TEST_F(PropBridge, HandWithoutWinnerAsksOnlyAPlayerToContinue) {
    load(false);
    for (const bool watching : {false, true}) {
        SCOPED_TRACE(watching ? "watching" : "playing");
        WatchMode = watching ? -1 : 0;
        // The playing pass has raised this flag, and the spectator pass must show that it stays
        // down by itself.
        HandEndOn = false;
        fake().sheetTexts = QStringList(4);
        drawnHandEnds();
        tick();
        ASSERT_TRUE(sheetShown());
        // The spectator pass runs second, when the player's prompt was the last text shown, so an
        // empty row proves the prompt was not left standing.
        EXPECT_EQ(ticker(0), watching ? QString() : QStringLiteral("请点击【继续】按钮继续游戏！"));
        EXPECT_EQ(ticker(1), QStringLiteral("游戏将在15秒内开始"));
        EXPECT_EQ(HandEndOn, !watching);
        EXPECT_EQ(MainForm::instance().AnNiu[2]->isEnabled(), !watching) << "start/continue dimmed";
    }
    WatchMode = 0;
}

TEST_F(PropBridge, ReadyDuringThePendingSheetShutsThePlugInDown) {
    load(false);
    fake().sheetTexts = QStringList(4);
    drawnHandEnds();
    // Raised after the hand's flags and before the tick, so the ready is already waiting when the
    // sheet is made. The sheet must still appear first, and only then is the plug-in unloaded.
    PropHandEndA = -1;
    tick();
    EXPECT_TRUE(sheetShown());
    EXPECT_EQ(PropShowState, 0);
    EXPECT_EQ(Prop_GameDllState, 0);
    EXPECT_EQ(fake().exits, std::vector<int>{0});
}

TEST_F(PropBridge, ScoreInfoNotReadyIsAskedAgain) {
    load(false);
    // A result of 0 means not ready yet: the pending flags survive the tick, and the next one asks
    // again until the result is 1.
    fake().scoreResult = 0;
    drawnHandEnds();
    tick(3);
    EXPECT_FALSE(sheetShown());
    fake().scoreResult = 1;
    tick();
    EXPECT_TRUE(sheetShown());
}

TEST_F(PropBridge, NoPrizeMeansNoChestsAndTheSheetAtOnce) {
    load(true);
    fake().sheetTexts = QStringList(4);
    // With chests loaded but no prize text, the same tick that gets the scores must go straight to
    // the sheet.
    drawnHandEnds();
    tick();
    EXPECT_TRUE(sheetShown());
    for (QLabel* l : ImgProp)
        EXPECT_TRUE(l->isHidden());
    EXPECT_EQ(fake().nextShown, std::vector<bool>{false});
}

TEST_F(PropBridge, OwnChestRoundOnTheClockEndsWithTheSheet) {
    load(true);
    fake().sheetTexts = QStringList(4);
    fake().scores = {120, 0, 0, 30};
    fake().prizes = {QStringLiteral("我："),     QString(), QString(), QStringLiteral("他："),
                     QStringLiteral("钥匙一把"), QString(), QString(), QString()};
    drawnHandEnds();
    tick();
    EXPECT_EQ(ChestRoundOn, -1);
    // Only the first five of the fifteen pictures take part in a round. isVisibleTo looks at the
    // label's own state, so the check does not depend on the main form being on screen.
    for (int j = 0; j <= 4; ++j) {
        EXPECT_TRUE(ImgProp[j]->isVisibleTo(ImgProp[j]->parentWidget()) && ImgProp[j]->isEnabled()) << j;
        EXPECT_EQ(ImgProp[j]->geometry(), QRect(100 + 60 * j, 300, 50, 40));
    }
    EXPECT_EQ(caption().text(), QStringLiteral("请选择一个宝箱打开\r\n5"));
    EXPECT_EQ(caption().width(), 252);
    EXPECT_FALSE(sheetShown());

    // 20 ticks of 50 ms are one second, so the countdown drops from 5 to 4.
    tick(20);
    EXPECT_EQ(caption().text(), QStringLiteral("请选择一个宝箱打开\r\n4"));
    // Together with the 21 ticks before, this is the 101st tick; the first ran at time zero, so it
    // falls exactly five seconds into the round.
    tick(80); // no click: at 0 a random chest opens
    EXPECT_EQ(ChestRoundOn, 0);
    EXPECT_EQ(FlyOn, -1);
    // Prop_BaoChs holds the chest number by seat, -1 for none. The pick is random, so the test
    // checks its range and later uses the value to find the picture.
    ASSERT_GE(Prop_BaoChs[0], 0);
    ASSERT_LE(Prop_BaoChs[0], 4);
    for (int j = 0; j <= 4; ++j)
        EXPECT_TRUE(ImgProp[j]->isHidden() && !ImgProp[j]->isEnabled()) << j;
    EXPECT_EQ(fake().gifs, (std::vector<std::pair<int, bool>>{{1, true}}));

    // One timer tick for each of the ten steps; the last one also switches the animation off and
    // fills the caption.
    EXPECT_EQ(runPropTimer(), 10);
    EXPECT_EQ(fake().gifs.back(), (std::pair<int, bool>{1, false}));
    EXPECT_EQ(caption().text(), QStringLiteral("我：120金币\r\n钥匙一把\r\n他：30 金币"));
    QLabel* opened = ImgProp[static_cast<size_t>(Prop_BaoChs[0])];
    EXPECT_EQ(opened->geometry(), QRect(480, 600, 80, 64)) << "flown to the own seat";
    const QStringList log = chatLog();
    EXPECT_TRUE(log.contains(QStringLiteral(" 我：120金币")));
    // The chat row of another seat stops after the amount and a space, while the caption adds the
    // currency word.
    EXPECT_TRUE(log.contains(QStringLiteral(" 他：30 ")));
    EXPECT_TRUE(sheetShown());
    EXPECT_EQ(fake().nextShown, std::vector<bool>{false});
    // The text checked above stays in the label; ending the round only hides it.
    EXPECT_TRUE(caption().isHidden());
}

TEST_F(PropBridge, OtherSeatsChestOpensAfterThreeSecondsAndAClickDoesNothing) {
    load(true);
    fake().sheetTexts = QStringList(4);
    fake().scores = {0, 0, 50, 0};
    fake().prizes = {QString(), QString(), QStringLiteral("二家："), QString(), QString(), QString(),
                     QString(), QString()};
    drawnHandEnds();
    tick();
    for (int j = 0; j <= 4; ++j)
        EXPECT_TRUE(ImgProp[j]->isVisibleTo(ImgProp[j]->parentWidget()) && !ImgProp[j]->isEnabled()) << j;
    EXPECT_EQ(caption().text(), QStringLiteral("请等待其他玩家打开宝箱\r\n5"));
    // The other seat's chest is drawn when the round begins, not when it opens, so it can be read
    // here and compared with the landing place.
    const int16_t chosen = Prop_BaoChs[2];
    EXPECT_TRUE(chosen >= 0 && chosen <= 4);
    Mouse::Click(ImgProp[1]); // not the player's round
    // 1 + 58 = 59 ticks so far; the next one is the 60th, and 60 * 50 ms are the three seconds.
    tick(58);                 // the round's first tick counted too
    EXPECT_EQ(ChestRoundOn, -1);
    tick();
    EXPECT_EQ(ChestRoundOn, 0);
    EXPECT_EQ(Prop_BaoChs[0], -1);
    runPropTimer();
    EXPECT_EQ(ImgProp[static_cast<size_t>(chosen)]->pos(), QPoint(480, 100)) << "flown to seat 2";
    EXPECT_TRUE(sheetShown());
}

// The player's own clicks on the chest images: only a left click, and only the first one, opens a chest.
TEST_F(PropBridge, AClickOpensTheChestOnce) {
    load(true);
    ownPrizeRound(10);
    Mouse::Send(ImgProp[3], QEvent::MouseButtonPress, Qt::RightButton, {5, 5});
    EXPECT_EQ(ChestPicked, 0);
    Mouse::Click(ImgProp[3]);
    EXPECT_EQ(ChestPicked, -1);
    EXPECT_EQ(Prop_BaoChs[0], 3);
    Mouse::Click(ImgProp[2]);
    // Calls the handler directly as well, so the second pick must be refused by ChestPicked itself
    // and not merely by a disabled picture.
    Mod_Prop::ImgProp_Click(2);
    EXPECT_EQ(Prop_BaoChs[0], 3);
    EXPECT_EQ(fake().gifs.size(), 1u);
    // One second is enough to end a round with a pick; it does not wait for the five-second
    // countdown.
    tick(20);
    EXPECT_EQ(ChestRoundOn, 0);
}

TEST_F(PropBridge, BadChestDataIsRefused) {
    fake().chests = true;
    // Interval 0, no steps, positions for two chests and none for the seats. load() is avoided
    // because it would replace this data with a good table.
    PropChestInfo c = chests(0, 0);
    c.pos.resize(4); // two chests only
    c.seatPos.clear();
    fake().chestInfo = c;
    ASSERT_TRUE(Mod_Prop::InitGameDll());
    ownPrizeRound(40);
    Mod_Prop::Prop_FlyBao(20, -1, 0); // past the pictures: nothing happens
    Mod_Prop::Prop_FlyBao(2, 0, 9);
    int16_t bad = 12;
    Mod_Prop::Prop_OpenBao(bad); // not one of the player's chests
    // Checked once for all three calls above: none of them may have started a flight.
    EXPECT_EQ(FlyOn, 0);
    Mod_Prop::ImgProp_Click(0);
    EXPECT_EQ(FlyOn, -1);
    // The interval of 0 from the plug-in must have been raised to at least 1 before reaching the
    // timer.
    EXPECT_GE(MainForm::instance().TimerProp->Interval(), 1);
    EXPECT_LE(runPropTimer(), 2) << "no steps: ends at the first tick";
    EXPECT_EQ(caption().text(), QStringLiteral("我：40金币"));
    EXPECT_TRUE(sheetShown());
}

TEST_F(PropBridge, ShutDownStopsTheRound) {
    load(true);
    ownPrizeRound(10);
    // Starts a flight first, so the shut-down has a running timer, an open round and a visible
    // caption to clear.
    Mod_Prop::ImgProp_Click(0);
    Mod_Prop::Prop_Exit(1);
    EXPECT_EQ(fake().exits, std::vector<int>{1});
    EXPECT_EQ(FlyOn, 0);
    EXPECT_EQ(ChestRoundOn, 0);
    EXPECT_FALSE(MainForm::instance().TimerProp->Enabled());
    EXPECT_TRUE(ImgProp.empty());
    EXPECT_TRUE(caption().isHidden());
}

// A call into the plug-in that throws is that call failing: the plug-in is switched off and released for
// the rest of the run (never called or loaded again) and the table plays on, the settlement included.
TEST_F(PropBridge, APlugInThatThrowsIsSwitchedOffAndTheTablePlaysOn) {
    struct Case {
        const char* member;
        bool loads; // the throw comes after a good load
        std::function<void(PropBridge&)> play;
    };
    const Case cases[] = {
        {"Initdll", false, [](PropBridge&) { EXPECT_FALSE(Mod_Prop::InitGameDll()); }},
        {"GetBaoInfo", false, [](PropBridge&) { EXPECT_FALSE(Mod_Prop::InitGameDll()); }},
        {"CheckSendBuff", true, [](PropBridge&) { tick(); }},
        {"Rec_MSG", true,
         [](PropBridge&) {
             // A props frame from the server is passed on to the plug-in by the tick, and that
             // call is the one that throws.
             sock().FakeReceive(FB::Bytes(FB::Make(44, 1)));
             tick(4);
         }},
        {"GetScoreInfo", true,
         [](PropBridge& t) {
             t.fake().sheetTexts = QStringList(4);
             drawnHandEnds();
             tick(2);
             EXPECT_TRUE(sheetShown()) << "the sheet comes without the plug-in's lines";
             EXPECT_EQ(PropScorePending, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        if (Prop_GameDllState > 0) Mod_Prop::Prop_Exit(1);
        if (Score::exists()) Score::instance().hide();
        LoggedIn = -1;
        freshPlugin();
        if (c.loads) load(true);
        // Set only after load(), so that the load succeeds and the throw hits the member under
        // test later on.
        fake().throwIn = c.member;
        EXPECT_NO_THROW(c.play(*this));
        EXPECT_EQ(Prop_GameDllState, -1);
        // Taken right after the failure: the further ticks and the new load attempt must leave
        // this count unchanged.
        const int calls = fake().calls;
        // The object is expected to be gone after these ticks, not already when the throwing call
        // returns.
        tick(3);
        EXPECT_EQ(PropDllObj, nullptr) << "released";
        // Rules out a missing login as the reason for the refusal that follows.
        LoggedIn = -1;
        EXPECT_FALSE(Mod_Prop::InitGameDll()) << "not loaded again";
        EXPECT_EQ(fake().calls, calls) << "nothing more is asked of it";
    }
}

// A plug-in that throws in the middle of a chest round: the round and its settlement go on without it,
// and once nothing of it waits the table is as without a plug-in: no chest at the next hand, no caption,
// and an idle tick that sleeps.
TEST_F(PropBridge, APlugInThatThrowsMidRoundLeavesNothingBehind) {
    load(true);
    ownPrizeRound(10);
    // The click starts the opening, which calls ShowGif; the throw therefore comes between the
    // pick and the flight.
    fake().throwIn = "ShowGif";
    Mouse::Click(ImgProp[2]);
    EXPECT_EQ(Prop_GameDllState, -1);
    EXPECT_EQ(FlyOn, -1) << "the opening goes on";
    runPropTimer();
    EXPECT_TRUE(sheetShown());
    tick(40);
    EXPECT_EQ(PropSendOn, 0) << "nothing left to poll";

    // The next hand: the ready, then the first deal.
    MainForm& f = MainForm::instance();
    int16_t ready = 2;
    f.AnNiu_Click(ready);
    tick(4);
    // Discards what the ready sent, so the deal starts with an empty record of sent frames.
    sock().TakeFakeSent();
    sock().FakeReceive(FB::Bytes(FB::Make(1, custom[1].seat)));
    tick(4);
    // ImgProp holds guarded pointers, so a picture that has been deleted reads as null and counts
    // as gone.
    for (const QPointer<QLabel>& l : ImgProp)
        EXPECT_TRUE(!l || l->isHidden()) << "a chest on the table";
    // processEvents does not run deleteLater outside an event loop, so the pending deletions are
    // sent by hand before looking for leftovers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Searches by object name under the table, which also finds a picture that ImgProp no longer
    // lists.
    EXPECT_TRUE(f.Pic1->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^ImgProp"))).isEmpty());
    EXPECT_TRUE(caption().isHidden());
    tick(4);
    EXPECT_TRUE(f.TimerBong.Asleep());
    EXPECT_FALSE(f.TimerProp->Enabled());
}

// With the plug-in off in the middle of the choosing, a chest click only takes the chests away; the round
// still opens on the clock and the sheet comes.
TEST_F(PropBridge, AChestClickWithThePlugInOffRetiresTheChestsAndTheRoundStillSettles) {
    load(true);
    ownPrizeRound(10);
    // The main tick polls CheckSendBuff, so one tick switches the plug-in off while the player is
    // still choosing.
    fake().throwIn = "CheckSendBuff";
    tick();
    ASSERT_EQ(Prop_GameDllState, -1);
    ASSERT_EQ(ChestRoundOn, -1);
    const QPointer<QLabel> chest = ImgProp[1];
    Mouse::Click(chest);
    EXPECT_TRUE(ImgProp.empty());
    // The click is not taken as a pick, so the round keeps its countdown.
    EXPECT_EQ(ChestPicked, 0);
    EXPECT_EQ(FlyOn, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(chest.isNull());
    // Five seconds, the whole choosing time; the opening must run on its timer although no picture
    // is left.
    tick(5 * 20);
    EXPECT_EQ(ChestRoundOn, 0);
    EXPECT_EQ(FlyOn, -1);
    runPropTimer();
    EXPECT_TRUE(sheetShown());
    EXPECT_EQ(caption().text(), QStringLiteral("我：10金币"));
}

// The chests' flight waits (running the tick and clicks): a shut-down inside that wait retires the
// pictures, and the flight that was under way touches none of them after it.
TEST_F(PropBridge, AShutDownDuringAChestsFlightLeavesThePicturesAlone) {
    load(true);
    ownPrizeRound(10);
    const QPointer<QLabel> chest = ImgProp[2];
    ASSERT_TRUE(chest && chest->isEnabled());
    // Queued, not called: it can only run when the flight's wait processes events, which puts the
    // shut-down in the middle of the click.
    QTimer::singleShot(0, [] { Mod_Prop::Prop_Exit(1); });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), chest->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Sends the press alone, because the whole wait runs inside it and the picture is already
    // retired when it returns.
    QCoreApplication::sendEvent(chest, &press);
    // Nothing between the press and this line processes events, so the recorded exit proves that
    // the shut-down ran inside the flight.
    EXPECT_EQ(fake().exits, std::vector<int>{1});
    EXPECT_TRUE(ImgProp.empty());
    EXPECT_EQ(FlyOn, 0);
    EXPECT_FALSE(MainForm::instance().TimerProp->Enabled()) << "no flight starts after the shut-down";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(chest.isNull());
}

} // namespace
