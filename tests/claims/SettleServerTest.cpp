// Two hands in a row served through the client's socket event, rings, decoder, dispatcher and main tick:
// each ends with its sheet and the automatic ready, the others' ready marks clear the table, and both
// hands are in the history and in the record file.
#include "chat/SideWindows.h"
#include "claims/HandRecord.h"
#include "claims/OperateSettle.h"
#include "controls/ucAniGIF.h"
#include "dispatch/DispatchFixture.h"
#include "link/Api.h"
#include "platform/ProgramFolder.h"
#include "platform/Winsock.h"
#include "rewards/Mod_Prop.h"
#include "support/FrameBuilder.h"
#include "support/Mouse.h"
#include "support/ScriptedServer.h"
#include "ui/table/InputState.h"
#include "ui/table/Toolbar.h"

#include <QCoreApplication>
#include <string_view>

namespace FB = FrameBuilder;

namespace {

class SettleServer : public DispatchTest {
  protected:
    void SetUp() override {
        DispatchTest::SetUp();
        ClientState::FreshProgramFolder();
        sock().SetFake(true);
        sock().SetFakeState(Winsock::sckConnected);
    }
    // Over loopback TCP to the scripted server instead of the socket's fake mode.
    void useServer() {
        server = std::make_unique<ScriptedServer>();
        sock().SetFake(false);
        sock().RemoteHost = QStringLiteral("127.0.0.1");
        sock().RemotePort = server->port();
        sock().Connect();
        ASSERT_TRUE(
            WaitUntil([&] { return sock().State() == Winsock::sckConnected && server->HasClient(); }, 5000));
    }
    std::unique_ptr<ScriptedServer> server;
    int readiesSeen = 0;
    void TearDown() override {
        ProgramFolder::SetOverride(QString());
        DispatchTest::TearDown();
    }
    Winsock& sock() { return F().Winsock1; }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            F().TimerBong_Timer();
            Clock::Advance(50);
        }
        QCoreApplication::processEvents();
    }
    void play(const std::vector<Frame>& frames) {
        if (server) {
            const int32_t from = RecvWrite;
            const int32_t want = static_cast<int32_t>(frames.size()) * kFrameSize;
            server->Play(frames);
            ASSERT_TRUE(WaitUntil([&] { return (RecvWrite - from + kRingSize) % kRingSize >= want; }, 5000));
        } else {
            sock().FakeReceive(FB::Bytes(frames));
        }
        for (int i = 0; i < 10 * static_cast<int>(frames.size()) + 10 && RecvRead != RecvWrite; ++i)
            tick();
        ASSERT_EQ(RecvRead, RecvWrite) << "frames left undecoded";
        tick(2);
    }
    // Ready frames the client sent since the last call.
    int readiesSent() {
        auto isReady = [](const Frame& f) { return FB::Cmd(f) == 16 && FB::Value(f, 3) == 1; };
        if (!server) {
            int n = 0;
            for (const Frame& f : FB::Split(sock().TakeFakeSent()))
                if (isReady(f)) ++n;
            return n;
        }
        auto count = [&] {
            int n = 0;
            for (const Frame& f : server->Received())
                if (isReady(f)) ++n;
            return n;
        };
        WaitUntil([&] { return count() > readiesSeen; }, 2000);
        const int n = count() - readiesSeen;
        readiesSeen = count();
        return n;
    }
    static Frame Name(int bit, const char* name) {
        Frame f = FB::Make(3, static_cast<uint8_t>(bit));
        FB::PutText(f, 16, QString::fromLatin1(name));
        return f;
    }
    // Hand result of a seat: the amount as a magnitude, Value(1) = 0 makes it negative.
    static Frame Result(int bit, int amount) {
        Frame f = FB::Make(9, static_cast<uint8_t>(bit), {0, amount < 0 ? 0 : 1, 0, 0});
        FB::PutLE32(f, 16, static_cast<uint32_t>(amount < 0 ? -amount : amount));
        return f;
    }
    // Settlement record of a seat in a coins room of base 10.
    static Frame Settle(int bit, int amount) {
        Frame f = FB::Make(17, static_cast<uint8_t>(bit), {0, 10, 0, 1});
        const int m = amount < 0 ? -amount : amount;
        f[36] = static_cast<uint8_t>(m & 255);
        f[37] = static_cast<uint8_t>(m >> 8);
        if (amount < 0) f[44] = 2;
        return f;
    }
    void handEnds(int winnerBit, int loserBit, int amount) {
        std::vector<Frame> frames;
        for (int b : {1, 2, 4, 8})
            frames.push_back(Result(b, b == winnerBit ? amount : b == loserBit ? -amount : 0));
        for (int b : {1, 2, 4, 8})
            frames.push_back(Settle(b, b == winnerBit ? amount : b == loserBit ? -amount : 0));
        frames.push_back(FB::Make(16, 0, {0, 0, 0, 0})); // continue prompt
        play(frames);
    }
    void othersReady() {
        std::vector<Frame> frames;
        for (const char* n : {"east", "west", "north"}) {
            Frame f = FB::Make(23, 0, {0, 0, 0, 1});
            FB::PutText(f, 16, QString::fromLatin1(n));
            frames.push_back(f);
        }
        play(frames);
    }
    void twoHands();
    // Login, the four seats (the local player on bit 2) and a new hand opened by the wild-tile command.
    void seatedHand() {
        F().ConnectTableInput();
        play({FB::Make(18, 0, {3, 8, 0, 1})});
        play({Name(1, "east"), Name(2, "me"), Name(4, "west"), Name(8, "north")});
        for (int i = 0; i < 4; ++i)
            F().Nid[i]->setText(custom[i].name);
        play({FB::Make(41, 2, {3, 4, 0x15, 0x14}), FB::Make(4, 2, {3, 4, 2, 5})});
    }
    ResImage* readyButton() { return F().AnNiu[2]; }
};

void SettleServer::twoHands() {
    play({FB::Make(18, 0, {3, 8, 0, 1})});
    play({Name(1, "east"), Name(2, "me"), Name(4, "west"), Name(8, "north")});
    ASSERT_EQ(custom[0].seat, 2);
    for (int i = 0; i < 4; ++i)
        F().Nid[i]->setText(custom[i].name); // as the player details show them

    play({FB::Make(14, 2), FB::Make(4, 2, {3, 4, 2, 5})});
    ASSERT_EQ(JuNum, 1);
    handEnds(2, 4, 40);
    EXPECT_EQ(FinalScore[0], 40.0);
    EXPECT_TRUE(HandEndOn);
    EXPECT_EQ(HandResultPending, 0);
    EXPECT_EQ(Hero::instance().Num->count(), 1);
    tick(50);
    EXPECT_FALSE(Score::instance().isHidden()) << "the sheet is shown after the pause";
    Score::instance().hide();
    tick(15 * 20);
    EXPECT_EQ(readiesSent(), 1) << "the countdown said ready by itself";
    EXPECT_FALSE(HandEndOn);

    HandStarted = 0;
    othersReady();
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(F().OK[i]->isHidden()) << i;
    EXPECT_EQ(HandStarted, -1) << "the table was cleared for the next hand";

    play({FB::Make(14, 2), FB::Make(4, 1, {1, 2, 3, 4})});
    ASSERT_EQ(JuNum, 2);
    EXPECT_TRUE(F().OK[1]->isHidden()) << "the new hand takes the ready marks away";
    handEnds(8, 2, 25);
    tick(50);
    EXPECT_FALSE(Score::instance().isHidden());
    tick(15 * 20);
    EXPECT_EQ(readiesSent(), 1);

    EXPECT_EQ(Hero::instance().Num->count(), 2);
    EXPECT_EQ(SeatTotal[0], 15.0);
    EXPECT_EQ(Hero::instance().sumScore[0]->text(), QStringLiteral("15金币"));
    const QString lastHand = Score::instance().State[4]->item(0)->text();
    EXPECT_EQ(lastHand, QStringLiteral("最终分：-25金币"));
    LoadScoreRecord(1);
    EXPECT_EQ(Score::instance().State[4]->item(0)->text(), QStringLiteral("最终分：40金币"));
    LoadScoreRecord(2);
    EXPECT_EQ(Score::instance().State[4]->item(0)->text(), lastHand);
}

TEST_F(SettleServer, TwoHandsInARowWithTheAutomaticReadyBetween) {
    twoHands();
}

TEST_F(SettleServer, TwoHandsFromTheScriptedServerOverLoopback) {
    useServer();
    twoHands();
}

// The wild-tile command locks the first three toolbar buttons; the settled hand offers them again, so the
// ready button takes one click and sends one ready, and the sheet gives the table back.
TEST_F(SettleServer, ReadyButtonTakesAClickAfterAWholeHand) {
    seatedHand();
    for (int i = 0; i <= 2; ++i)
        EXPECT_FALSE(F().AnNiu[i]->isEnabled()) << i;
    Mouse::Click(readyButton());
    tick(3);
    EXPECT_EQ(readiesSent(), 0) << "no ready while the hand runs";

    handEnds(2, 4, 40);
    tick(50);
    ASSERT_FALSE(Score::instance().isHidden());
    Hero::instance().show();
    for (int i = 0; i <= 2; ++i)
        EXPECT_TRUE(F().AnNiu[i]->isEnabled()) << i;

    Mouse::Click(readyButton());
    tick(3);
    EXPECT_EQ(readiesSent(), 1);
    EXPECT_TRUE(Score::instance().isHidden() && Hero::instance().isHidden());
    EXPECT_FALSE(F().OK[0]->isHidden()) << "the own ready mark";
    Mouse::Click(readyButton());
    tick(15 * 20);
    EXPECT_EQ(readiesSent(), 0) << "a second click and the stopped countdown send nothing";
}

// On every screen the sheet lies over the table, clear of the toolbar, the wild-tile frame and the clock,
// so the continue button under the pointer takes the press while the sheet shows.
TEST_F(SettleServer, TheSheetLeavesTheToolbarFreeOnEveryScreen) {
    const QSize screens[] = {{1280, 720}, {1024, 600}, {800, 600}, {1280, 1024}};
    for (const QSize screen : screens) {
        SCOPED_TRACE(testing::Message() << screen.width() << "x" << screen.height());
        Score::destroyInstance();
        Hero::destroyInstance();
        ClientState::Reset();
        F().FitWindow(screen.width(), screen.height());
        ClientState::BuildTable();
        ClientState::ResetTable();
        sock().SetFake(true);
        sock().SetFakeState(Winsock::sckConnected);
        F().show();
        seatedHand();
        handEnds(2, 4, 40);
        tick(50);
        ASSERT_FALSE(Score::instance().isHidden());

        auto onScreen = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
        const QRect sheet = Score::instance().frameGeometry();
        EXPECT_TRUE(onScreen(F().Pic1).contains(sheet)) << "over the table";
        for (int i = 0; i <= 8; ++i)
            EXPECT_FALSE(sheet.intersects(onScreen(F().AnNiu[i]))) << "toolbar button " << i;
        EXPECT_FALSE(sheet.intersects(onScreen(F().Time_Img))) << "the clock";
        EXPECT_FALSE(sheet.intersects(onScreen(F().Orvik))) << "the wild-tile frame";

        Mouse::Click(readyButton());
        tick(3);
        EXPECT_EQ(readiesSent(), 1);
        EXPECT_TRUE(Score::instance().isHidden());
    }
}

// The end-of-hand countdown is read beside the sheet on every screen, wherever the last decision's clock
// stood (the top seat's place lies under the sheet on the small table), after a won hand, a drawn one and the
// props plug-in's hand without a winner.
TEST_F(SettleServer, TheCountdownIsReadBesideTheSheetOnEveryScreen) {
    const QSize screens[] = {{800, 600}, {1024, 600}, {1280, 720}, {1280, 1024}};
    auto onScreen = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    for (const QSize screen : screens)
        for (const int decided : {1, 2, 4, 8})
            for (const char* end : {"won", "drawn", "props"}) {
                SCOPED_TRACE(testing::Message() << screen.width() << "x" << screen.height() << ", seat bit "
                                                << decided << ", " << end);
                Score::destroyInstance();
                Hero::destroyInstance();
                ClientState::Reset();
                F().FitWindow(screen.width(), screen.height());
                ClientState::BuildTable();
                ClientState::ResetTable();
                sock().SetFake(true);
                sock().SetFakeState(Winsock::sckConnected);
                F().show();
                seatedHand();
                // A later hand of the seating: its continue prompt leaves the clock where it stands.
                ShuffleAdOn = 0;
                // A win offered: the own seat's prompt shows its clock too.
                Frame prompt = FB::Make(6, static_cast<uint8_t>(decided), {128, 0, 0, 0});
                prompt[100] = 8;
                play({prompt});
                ASSERT_FALSE(F().Time_Img->isHidden()) << "the decision's clock";
                if (end == std::string_view("props")) {
                    Mod_Prop::Prop_ShowHero();
                } else if (end == std::string_view("drawn")) {
                    std::vector<Frame> results;
                    for (int b : {1, 2, 4, 8})
                        results.push_back(Result(b, 0));
                    results.push_back(FB::Make(16, 0, {0, 0, 0, 0}));
                    play(results);
                } else {
                    handEnds(2, 4, 40);
                }
                tick(50);
                ASSERT_TRUE(HandEndOn);
                ASSERT_FALSE(Score::instance().isHidden());
                const QRect sheet = Score::instance().frameGeometry();
                for (const QWidget* w :
                     {static_cast<QWidget*>(F().Time_Img), static_cast<QWidget*>(F().Number)}) {
                    SCOPED_TRACE(w->objectName().toStdString());
                    EXPECT_TRUE(w->isVisible());
                    EXPECT_FALSE(sheet.intersects(onScreen(w))) << "under the sheet";
                    EXPECT_TRUE(onScreen(F().Pic1).contains(onScreen(w))) << "on the table";
                }
            }
}

// The start/continue button shows the start pair before the first hand of the login and the continue pair
// from then on, its hover picture only while the pointer is on it and it takes a press.
TEST_F(SettleServer, ReadyButtonShowsStartBeforeTheFirstHandAndContinueAfter) {
    F().ConnectTableInput();
    auto shown = [&] { return readyButton()->resId(); };
    auto hover = [&] { Mouse::Send(readyButton(), QEvent::MouseMove, Qt::NoButton, {5, 5}); };
    auto leave = [&] { Mouse::Send(F().Pic1, QEvent::MouseMove, Qt::NoButton, {500, 20}); };
    play({FB::Make(18, 0, {3, 8, 0, 1})});
    play({Name(1, "east"), Name(2, "me"), Name(4, "west"), Name(8, "north")});
    EXPECT_EQ(shown(), 105) << "start, before the first hand";
    Toolbar::OfferReadyButton();
    hover();
    EXPECT_EQ(shown(), 106);
    leave();
    EXPECT_EQ(shown(), 105);

    hover(); // the pointer rests on the button as the hand begins
    play({FB::Make(41, 2, {3, 4, 0x15, 0x14}), FB::Make(4, 2, {3, 4, 2, 5})});
    EXPECT_EQ(shown(), 107) << "continue, during the hand, locked and without a rim";
    leave();
    EXPECT_EQ(shown(), 107);

    handEnds(2, 4, 40);
    tick(50);
    ASSERT_EQ(AnNiuOff[2], 0);
    EXPECT_EQ(shown(), 107) << "continue, after the hand";
    hover();
    EXPECT_EQ(shown(), 108);
    Mouse::Click(readyButton());
    EXPECT_EQ(shown(), 107) << "spent, it drops the rim though the pointer is still on it";
    hover();
    EXPECT_EQ(shown(), 107);
    leave();
    EXPECT_EQ(shown(), 107);
}

// The automatic ready at the end of the countdown is the button's: the sheet goes, the button is spent and
// the seat shuffle the server announced starts.
TEST_F(SettleServer, AutomaticReadySpendsTheButtonAndStartsTheShuffle) {
    MainForm& mf = F();
    mf.ImgShuffle = new ucAniGIF(mf.Pic1);
    mf.LblShuffle = new QLabel(mf.Pic1);
    mf.ImgShuffle->hide();
    mf.LblShuffle->hide();
    ShuffleCaption[0] = QStringLiteral("正在随机换座中..");
    seatedHand();
    handEnds(2, 4, 40);
    Frame shuffle = FB::Make(16, 0, {0, 0, 0, 0});
    shuffle[11] = 1; // random re-seating allowed
    ShuffleAdOn = -1;
    play({shuffle});
    ASSERT_TRUE(ShuffleAllowed && ShuffleAsk);
    tick(16 * 20);
    EXPECT_EQ(readiesSent(), 1);
    EXPECT_TRUE(Score::instance().isHidden());
    EXPECT_EQ(AnNiuOff[2], -1);
    EXPECT_EQ(StartBtnOn, 0);
    EXPECT_FALSE(mf.ImgShuffle->isHidden() || mf.LblShuffle->isHidden());
    EXPECT_EQ(mf.LblShuffle->text(), ShuffleCaption[0]);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(custom[k].seat, 0) << "the server seats the others anew: " << k;
    EXPECT_EQ(custom[0].seat, 2) << "the own seat stays until the new seating names another";
    Mouse::Click(readyButton());
    tick(3);
    EXPECT_EQ(readiesSent(), 0);
    // The heartbeat meanwhile still speaks for the own seat.
    sock().TakeFakeSent();
    mf.TimerKeepAlive_Timer();
    tick(3);
    const std::vector<Frame> sent = FB::Split(sock().TakeFakeSent());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(FB::Cmd(sent[0]), 24);
    EXPECT_EQ(sent[0][6], 2);
}

// The hall's connect-now makes the button live again after leaving.
TEST_F(SettleServer, ConnectNowOffersTheReadyButtonAgain) {
    seatedHand();
    Api::ResetGame();
    ASSERT_EQ(AnNiuOff[2], -1);
    Api::WindowProc(0x16, 0, 0);
    EXPECT_EQ(AnNiuOff[2], 0);
    EXPECT_TRUE(readyButton()->isEnabled());
    sock().SetFakeState(Winsock::sckConnected);
    Mouse::Click(readyButton());
    tick(8);
    EXPECT_EQ(readiesSent(), 1);
}

// A click on the bare table puts the pop-ups away; a click on a control of the table does not. The two hot
// spots at the top right of each sheet close it.
TEST_F(SettleServer, TableClickAndCloseSpotsHideTheSheets) {
    seatedHand();
    handEnds(2, 4, 40);
    tick(50);
    Score& score = Score::instance();
    Hero& hero = Hero::instance();
    hero.show();
    rule::instance().show();
    Mouse::Click(F().Tou[1]);
    EXPECT_FALSE(score.isHidden()) << "a portrait is not the bare table";
    Mouse::Click(F().Pic1, {500, 20});
    EXPECT_TRUE(score.isHidden() && hero.isHidden() && rule::instance().isHidden());

    for (int spot = 0; spot <= 1; ++spot) {
        score.show();
        hero.show();
        Mouse::Click(score.Image1[spot]);
        Mouse::Click(hero.Image1[spot]);
        EXPECT_TRUE(score.isHidden() && hero.isHidden()) << spot;
    }
    // The spots lie over the buttons drawn at the top right of the backgrounds.
    EXPECT_EQ(score.size(), QSize(640, 480));
    EXPECT_EQ(hero.size(), QSize(655, 454));
    EXPECT_EQ(score.Image1[1]->geometry(), QRect(618, 8, 23, 21));
    EXPECT_EQ(hero.Image1[1]->geometry(), QRect(628, 8, 21, 17));
}

// Every hand of the run is a row of the history; a double click on a row, in any of its lists, selects it
// in all five and reopens that hand's sheet from the record file.
TEST_F(SettleServer, HistoryRowDoubleClickReopensThatHandsSheet) {
    twoHands();
    Hero& hero = Hero::instance();
    hero.show();
    Score::instance().hide();
    ASSERT_EQ(hero.Num->count(), 2);
    // Nothing selected yet: a double click below the rows shows the sheet as it stands, the last hand's.
    const QPoint below(20, hero.Num->viewport()->height() - 10);
    Mouse::Send(hero.Num->viewport(), QEvent::MouseButtonDblClick, Qt::LeftButton, below);
    EXPECT_FALSE(Score::instance().isHidden());
    EXPECT_EQ(Score::instance().State[4]->item(0)->text(), QStringLiteral("最终分：-25金币"));
    Score::instance().hide();

    QListWidget* grade = hero.Grade[2];
    const QPoint row0 = grade->visualItemRect(grade->item(0)).center();
    Mouse::Click(grade->viewport(), row0);
    Mouse::Send(grade->viewport(), QEvent::MouseButtonDblClick, Qt::LeftButton, row0);
    Mouse::Send(grade->viewport(), QEvent::MouseButtonRelease, Qt::LeftButton, row0);
    for (QListWidget* l : {hero.Num, hero.Grade[0], hero.Grade[1], hero.Grade[2], hero.Grade[3]})
        EXPECT_EQ(l->currentRow(), 0);
    EXPECT_FALSE(Score::instance().isHidden());
    EXPECT_EQ(Score::instance().State[4]->item(0)->text(), QStringLiteral("最终分：40金币"));
    EXPECT_FALSE(hero.isHidden()) << "the history stays open behind the sheet";
    EXPECT_EQ(grade->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

} // namespace
