// The practice props plug-in on the table, loaded through the client's bridge: it draws each seat's
// portrait where the table's own stood and hands its clicks back, lays its chests clear of the compass
// and of every discard row, at both table sizes, and its chest round after a hand leaves the sheet as the
// hand ended.
#include "claims/SettleFixture.h"

#include "dispatch/FrameBuild.h"
#include "link/PropDll.h"
#include "platform/Timer.h"
#include "table/Operate.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>

namespace {

class PracticePropsTest : public SettleFixture {
  public:
    void SetUp() override {
        SettleFixture::SetUp();
        LoggedIn = -1;
        PropDllObj = nullptr;
        Prop_GameDllState = 0;
        PropPluginPath = QStringLiteral(TEST_PRACTICE_PROPS);
        ASSERT_TRUE(Mod_Prop::InitGameDll());
        ASSERT_EQ(Prop_GameDllState, 2) << "the plug-in has chests";
        drain();
    }
    void TearDown() override {
        if (Prop_GameDllState > 0) Mod_Prop::Prop_Exit(1);
        PropDllObj = nullptr;
        LoggedIn = 0;
        ScaleX = ScaleY = 1.0f;
        SettleFixture::TearDown();
    }
    struct Item {
        int kind = -1;
        QString text;
    };
    // What the plug-in has queued for the table, oldest first.
    static std::vector<Item> drain() {
        std::vector<Item> out;
        while (PropDllObj->CheckSendBuff() > 0) {
            QByteArray pic;
            std::vector<uint8_t> frame;
            std::vector<int32_t> rect, fmt;
            Item it;
            PropDllObj->GetSendBuff(pic, it.text, frame, it.kind, rect, fmt);
            out.push_back(it);
        }
        return out;
    }
    static QLabel* portrait(int seat) {
        return MainForm::instance().Pic1->findChild<QLabel*>(QStringLiteral("PropPortrait%1").arg(seat));
    }
    static void feed(const Frame& f) {
        Msg = f;
        Rinfo = HeadOf(f);
        MsgDecode(Rinfo);
    }
    // A hand opened with dice doubling by the dice 2 and 4, seat bit 1 dealing.
    static void doubledHand() {
        Frame f = FrameBuild(4, 1, {3, 4, 2, 4});
        f[18] = 1;
        feed(f);
    }
    // The hand's results and settlement records: `finals` by relative seat, each the subtotal times the
    // dice; the plug-in's score message comes first, as the server sends it.
    static void handEnds(const std::array<int, 4>& finals, int dice) {
        feed(FrameBuild(46));
        for (int i = 0; i < 4; ++i) {
            const int v = finals[static_cast<size_t>(i)];
            feed(FrameBuild(9, custom[i].seat, {0, v < 0 ? 0 : 1})
                     .le(16, static_cast<uint64_t>(std::abs(v)), 8));
        }
        for (int i = 0; i < 4; ++i) {
            const int v = finals[static_cast<size_t>(i)];
            const uint64_t m = static_cast<uint64_t>(std::abs(v));
            FrameBuild r(17, custom[i].seat);
            r.value(1, 100).value(3, 1).le(36, m, 8).le(78, m / static_cast<uint64_t>(dice), 8);
            if (v < 0) r.at(44, {2});
            feed(r);
        }
    }
    static void othersReady() {
        for (int i = 1; i < 4; ++i)
            feed(FrameBuild(23, 0, {0, 0, 0, 1}).gbk(16, custom[i].name));
    }
    // The main tick and the props timer until the plug-in's stage has ended (bounded).
    static void runStage() {
        MainForm& f = MainForm::instance();
        auto running = [&f] {
            return PropShowState == 1 || ChestRoundOn || FlyOn || (f.TimerProp && f.TimerProp->Enabled());
        };
        for (int n = 0; n < 2000 && running(); ++n) {
            f.TimerBong_Timer();
            if (f.TimerProp && f.TimerProp->Enabled()) f.TimerProp->fire();
            Clock::Advance(50);
            QCoreApplication::processEvents();
        }
    }
    // The sheet's lines from the hand's own total on, of every column.
    static std::vector<QStringList> settledLines() {
        std::vector<QStringList> out;
        for (int i = 0; i < 4; ++i) {
            const QStringList all = lines(i);
            QStringList tail;
            for (const QString& l : all)
                if (l.startsWith(QStringLiteral("胡牌总分")) || l.startsWith(QStringLiteral("小计")) ||
                    l.startsWith(QStringLiteral("骰子加倍")) || l.startsWith(QStringLiteral("总分")) ||
                    l.startsWith(QStringLiteral("最终分")))
                    tail << l;
            out.push_back(tail);
        }
        return out;
    }
    static void seatPlayers() {
        MainForm& f = MainForm::instance();
        const char* names[4] = {"me", "east", "west", "north"};
        for (int i = 0; i < 4; ++i) {
            custom[i].name = QString::fromLatin1(names[i]);
            f.Nid[i]->setText(custom[i].name);
        }
        HandSeen = 1;
    }
    static void click(QWidget* w) {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, at, w->mapToGlobal(at), Qt::LeftButton,
                          t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(w, &e);
        }
    }
};

TEST_F(PracticePropsTest, DrawsEachSeatsPortraitWhereItsOwnStoodAndHandsClicksBack) {
    MainForm& f = MainForm::instance();
    const char* faces[4] = {"m1", "m7", "w3", "w10"};
    std::vector<QImage> pictures;
    for (int16_t seat = 0; seat < 4; ++seat) {
        ASSERT_TRUE(PropDllObj->SetUserinfo(QStringLiteral("u%1").arg(seat), QStringLiteral("n"), 1 << seat,
                                            seat, seat == 2, 1, QStringLiteral("新手"),
                                            QString::fromLatin1(faces[seat])));
        EXPECT_FALSE(portrait(seat) && portrait(seat)->isVisibleTo(f.Pic1))
            << "not before the seat is handed over";
        PropDllObj->rec_state(2, true, seat);
        QLabel* p = portrait(seat);
        ASSERT_TRUE(p) << seat;
        EXPECT_TRUE(p->isVisibleTo(f.Pic1)) << seat;
        EXPECT_EQ(p->geometry(), f.Tou[seat]->geometry()) << seat;
        const QImage img = p->pixmap().toImage();
        ASSERT_EQ(img.size(), f.Tou[seat]->size()) << seat;
        // The avatar fills the frame: its middle is opaque.
        EXPECT_EQ(qAlpha(img.pixel(img.width() / 2, img.height() / 2)), 255) << seat;
        pictures.push_back(img.scaled(70, 62));
    }
    EXPECT_NE(pictures[1], pictures[2]) << "each player's own avatar";

    // A click on another seat's portrait asks the table for a whisper, a hover for the player card; the
    // own portrait asks for no whisper.
    click(portrait(1));
    click(portrait(0));
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(portrait(3), &enter);
    const std::vector<Item> items = drain();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].kind, 3);
    EXPECT_EQ(items[0].text, QStringLiteral("1"));
    EXPECT_EQ(items[1].kind, 5);
    EXPECT_EQ(items[1].text, QStringLiteral("3"));

    // Taken back (the camera), a player gone, the plug-in shut down: the portrait goes.
    PropDllObj->rec_state(2, false, 0);
    EXPECT_FALSE(portrait(0)->isVisibleTo(f.Pic1));
    PropDllObj->ClearUser(2);
    EXPECT_FALSE(portrait(2)->isVisibleTo(f.Pic1));
    PropDllObj->rec_state(2, true, 2);
    EXPECT_FALSE(portrait(2)->isVisibleTo(f.Pic1)) << "no player, no portrait";
    Mod_Prop::Prop_Exit(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(portrait(1), nullptr);
}

TEST_F(PracticePropsTest, ChestsLieClearOfTheCompassAndEveryDiscardRowAtBothSizes) {
    // The discard tiles' sizes by view, in units of the full table.
    const int outW[4] = {36, 48, 30, 48}, outH[4] = {50, 35, 36, 35};
    for (bool small : {false, true}) {
        SCOPED_TRACE(small ? "800 x 600" : "1024 x 768");
        ScaleX = small ? 800.0f / 1024.0f : 1.0f;
        ScaleY = small ? 600.0f / 768.0f : 1.0f;
        NewGame::InitDeskLayout();
        MainForm& f = MainForm::instance();
        QString user, ticket;
        int16_t mode = small ? 2 : 1, arg15 = 0;
        ASSERT_TRUE(PropDllObj->Initdll(user, ticket, QStringLiteral("DLL"), static_cast<quintptr>(f.winId()),
                                        QStringLiteral("newqvp"), mode, arg15));
        PropChestInfo c;
        ASSERT_TRUE(PropDllObj->GetBaoInfo(c));
        ASSERT_EQ(c.pos.size(), 30u);
        ASSERT_EQ(c.size.size(), 2u);
        // Every seat's row with more discards than a hand has.
        std::vector<QRect> taken{f.ZhiNan->geometry()};
        for (int s = 0; s < 4; ++s)
            for (int n = 0; n < 24; ++n) {
                mjWidth[s] = static_cast<int16_t>(outW[s] * ScaleX);
                mjHeight[s] = static_cast<int16_t>(outH[s] * ScaleY);
                taken.emplace_back(custom[s].OutX, custom[s].OutY, mjWidth[s], mjHeight[s]);
                Operate::AdvanceOutRow(s);
            }
        const QRect table(0, 0, static_cast<int>(1024 * ScaleX), static_cast<int>(768 * ScaleY));
        for (size_t j = 0; j < 15; ++j) {
            const QRect chest(c.pos[2 * j], c.pos[2 * j + 1], c.size[0], c.size[1]);
            EXPECT_TRUE(table.contains(chest)) << j;
            for (const QRect& t : taken)
                EXPECT_FALSE(chest.intersects(t)) << "chest " << j << " covers " << t.x() << "," << t.y();
            for (size_t k = 0; k < j; ++k)
                EXPECT_FALSE(chest.intersects(QRect(c.pos[2 * k], c.pos[2 * k + 1], c.size[0], c.size[1])))
                    << j << " over " << k;
        }
    }
}

// The others are ready while the chest round holds the sheet back: the sheet still shows the hand's dice,
// subtotals, totals and the winner's amount, as the same hand does without the plug-in; the table is
// cleared by the next ready once the sheet stands.
TEST_F(PracticePropsTest, ADoubledHandSettlesThroughTheChestRoundAsWithoutIt) {
    MainForm::instance().CreateOverlayControls();
    seatPlayers();
    const std::array<int, 4> finals{2400, -2400, 0, 0};

    const int16_t state = Prop_GameDllState;
    Prop_GameDllState = 0; // the plug-in's state as if it were not loaded: the sheet comes at once
    doubledHand();
    handEnds(finals, 6);
    othersReady();
    const std::vector<QStringList> plain = settledLines();
    Prop_GameDllState = state;
    ASSERT_EQ(plain[0], (QStringList{QStringLiteral("胡牌总分：2400金币"), QStringLiteral("小计:400金币"),
                                     QStringLiteral("骰子加倍 ×6"), QStringLiteral("总分：2400金币"),
                                     QStringLiteral("最终分：2400金币")}));

    doubledHand();
    handEnds(finals, 6);
    ASSERT_EQ(PropShowState, 1) << "the plug-in's stage holds the sheet";
    MainForm::instance().TimerBong_Timer(); // the score info: the chest round begins
    ASSERT_EQ(ChestRoundOn, -1);
    othersReady();
    runStage();
    EXPECT_EQ(settledLines(), plain);
    EXPECT_EQ(PropShowState, 2) << "the sheet was built";
    EXPECT_EQ(FinalScore[1], -2400);

    // The player's own ready, as the server tells it back, clears the table for the next hand.
    HandStarted = 0;
    feed(FrameBuild(23, 0, {0, 0, 0, 1}).gbk(16, QStringLiteral("me")));
    EXPECT_EQ(HandStarted, -1);
    EXPECT_EQ(MainForm::instance().lblDifen->text(), QStringLiteral("1"));
}

// A hand without winner settles through the chest round's own summary also when the others are ready
// meanwhile.
TEST_F(PracticePropsTest, AHandWithoutWinnerSettlesThroughTheChestRoundWhileTheOthersAreReady) {
    MainForm::instance().CreateOverlayControls();
    seatPlayers();
    doubledHand();
    feed(FrameBuild(46));
    for (int i = 0; i < 4; ++i)
        feed(FrameBuild(9, custom[i].seat, {0, 1}));
    ASSERT_EQ(PropShowState, 1);
    MainForm::instance().TimerBong_Timer();
    ASSERT_EQ(ChestRoundOn, -1);
    othersReady();
    runStage();
    EXPECT_EQ(PropShowState, 2);
    EXPECT_EQ(lines(0).value(0), QStringLiteral("      黄  庄"));
    EXPECT_TRUE(HandEndOn) << "the countdown to the next hand runs";
}

} // namespace
