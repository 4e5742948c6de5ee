// The table window's own interaction: keys and clicks on the bare table, the hover reset, the toolbar's
// hover pictures, tooltips and exit toggle, the player card and the multiplier tooltips.
#include "chat/Information.h"
#include "chat/SideWindows.h"
#include "claims/OperateSettle.h"
#include "claims/Score.h"
#include "dispatch/MsgDecode.h"
#include "link/frmExit.h"
#include "rewards/Mod_Prop.h"
#include "support/FakePropDll.h"
#include "ui/table/InputFixture.h"
#include "ui/table/Toolbar.h"

#include <QKeyEvent>
#include <QLabel>

namespace {

class TableWindow : public InputFixture {
  protected:
    static void Key(int16_t code) {
        int16_t shift = 0;
        F().Pic1_KeyDown(code, shift);
    }
    // A key pressed on the table window as the window system delivers it.
    static void Press(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, qtKey, mods);
        QApplication::sendEvent(&F(), &e);
    }
    static void MoveOverTable(QPoint at) { Send(F().Pic1, QEvent::MouseMove, Qt::NoButton, at); }
    static bool Up(QWidget& w) { return w.isVisible(); }
    FakePropDll plugin;
    void UsePlugin() {
        PropDllObj = &plugin;
        Prop_GameDllState = 1;
    }
};

TEST_F(TableWindow, BossKeyHidesEverythingAndAnswersAtOnceUntilRestored) {
    MainForm& f = F();
    UsePlugin();
    f.show();
    TurnTime = 5; // the server's decision time
    Score::instance().show();
    rule::instance().show();
    Key(112);
    EXPECT_EQ(BossKey, -1);
    EXPECT_EQ(TurnTime, 0);
    EXPECT_FALSE(Up(Score::instance()));
    EXPECT_FALSE(Up(rule::instance()));
    EXPECT_TRUE(f.windowState() & Qt::WindowMinimized);
    EXPECT_EQ(plugin.keys, std::vector<int>{112});
    // A second F1 while hidden keeps the turn time of before.
    Key(112);
    f.setWindowState(Qt::WindowNoState);
    f.Form_Resize();
    EXPECT_EQ(BossKey, 0);
    EXPECT_EQ(TurnTime, 5);

    // The hide button minimises too, without touching the turn time.
    int16_t hide = 4;
    f.AnNiu_Click(hide);
    EXPECT_EQ(BossKey, -1);
    EXPECT_EQ(TurnTime, 5);
    PropDllObj = nullptr;
}

TEST_F(TableWindow, ForcedBossKeyAfterTimeOutsAnswersTheNextDecisionAtOnce) {
    UsePlugin();
    TimeoutLimit = 1;
    SetHand(0, {0x81, 0x82}, 10);
    Prompt(kClaimPass);
    TimeLeft = 0;
    CountdownStamp = 0;
    F().TimerBong_Timer();
    EXPECT_EQ(BossKey, -1);
    EXPECT_EQ(TurnTime, 0);
    // Once from the tick, once from the table's key handler.
    EXPECT_EQ(plugin.keys, (std::vector<int>{112, 112}));
    EXPECT_EQ(TimeLeft, 0); // the next countdown starts at zero
    PropDllObj = nullptr;
}

TEST_F(TableWindow, EscTogglesTheExitDialogWithTheWarningOfTheMoment) {
    struct Case {
        const char* name;
        int16_t countdown, inGame, watch;
        bool question, running, starting;
    } cases[] = {
        {"between hands", 0, 0, 0, true, false, false},
        {"hand running", 0, -1, 0, true, true, false},
        {"watching a hand", 0, -1, -1, true, false, false},
        {"start countdown", -1, -1, 0, false, false, true},
    };
    for (const Case& c : cases) {
        CountdownAnim = c.countdown;
        InGame = c.inGame;
        WatchMode = c.watch;
        Score::instance().show();
        Key(27);
        ASSERT_TRUE(frmExit::Visible()) << c.name;
        frmExit& w = frmExit::instance();
        EXPECT_EQ(w.Label1->isVisible(), c.question) << c.name;
        EXPECT_EQ(w.Label2->isVisible(), c.running) << c.name;
        EXPECT_EQ(w.Label3->isVisible(), c.starting) << c.name;
        EXPECT_TRUE(Up(Score::instance())) << c.name; // Esc leaves the sheet alone
        Key(27);
        EXPECT_FALSE(frmExit::Visible()) << c.name;
    }
    CountdownAnim = 0;
    WatchMode = 0;
}

TEST_F(TableWindow, AltCChordOpensTheChatLogInEitherOrder) {
    struct Case {
        const char* name;
        std::vector<int16_t> keys;
        bool opens;
    } cases[] = {
        {"Alt C", {18, 67}, true},          {"C Alt", {67, 18}, true},
        {"Alt X C", {18, 88, 67}, false},   {"Alt Esc C", {18, 27, 67}, true},
        {"Alt F2 C", {18, 113, 67}, false}, {"C alone", {67}, false},
    };
    for (const Case& c : cases) {
        Talk::instance().hide();
        frmExit::instance().hide();
        AltCKeys[0] = AltCKeys[1] = 0;
        for (int16_t k : c.keys)
            Key(k);
        EXPECT_EQ(Up(Talk::instance()), c.opens) << c.name;
        if (c.opens) {
            EXPECT_EQ(AltCKeys[0] + AltCKeys[1], 0) << c.name;
        }
    }
    // The chord only opens the log, and it lies over the lower part of the table.
    MainForm& f = F();
    Key(18);
    Key(67);
    EXPECT_TRUE(Up(Talk::instance()));
    const QPoint origin = f.pos() + f.Pic1->pos();
    EXPECT_EQ(Talk::instance().pos(),
              origin + QPoint(int(0.3 * f.Pic1->width()), int(0.66 * f.Pic1->height())));
}

TEST_F(TableWindow, KeysFromTheWindowReachTheTableUnlessTheChatBoxHasThem) {
    Press(Qt::Key_Alt);
    Press(Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(Up(Talk::instance()));
    Talk::instance().hide();
    ChatHasFocus = -1;
    Press(Qt::Key_Alt);
    Press(Qt::Key_C, Qt::AltModifier);
    EXPECT_FALSE(Up(Talk::instance()));
    ChatHasFocus = 0;
}

TEST_F(TableWindow, ReducedTwinEscIsCentredAndKnowsOnlyTheRunningGame) {
    MainForm& f = F();
    CountdownAnim = -1;
    InGame = -1;
    f.Pic2_KeyDown(27, 0);
    frmExit& w = frmExit::instance();
    ASSERT_TRUE(frmExit::Visible());
    EXPECT_TRUE(w.Label2->isVisible());
    EXPECT_EQ(w.pos(), QPoint(f.x() + (f.width() - w.width()) / 2, f.y() + (f.height() - w.height()) / 2));
    f.Pic2_KeyDown(27, 0);
    EXPECT_FALSE(frmExit::Visible());
    // Its chord ends in the chat box.
    f.Pic2_KeyDown(67, 0);
    f.Pic2_KeyDown(18, 0);
    EXPECT_TRUE(Up(Talk::instance()));
    CountdownAnim = 0;
}

TEST_F(TableWindow, ClickOnTheTableClosesThePopUps) {
    MainForm& f = F();
    for (QWidget* w :
         std::initializer_list<QWidget*>{&Talk::instance(), &huifu::instance(), &Score::instance(),
                                         &Hero::instance(), &rule::instance(), &VosSet::instance()})
        w->show();
    f.Pic2_Click();
    EXPECT_FALSE(Up(Talk::instance()));
    EXPECT_FALSE(Up(Hero::instance()));
    Score::instance().show();
    Click(f.Pic1);
    EXPECT_FALSE(Up(Score::instance()));
    // A click on a tile is not a click on the table.
    Score::instance().show();
    SetHand(0, {0x81}, 10);
    Click(Img(10));
    EXPECT_TRUE(Up(Score::instance()));
}

TEST_F(TableWindow, PluginPressesOnlyItsOwnKeys) {
    UsePlugin();
    PropSendOn = -1;
    for (const char* text : {"67", "18", "27"})
        plugin.items.push_back({4, QString::fromLatin1(text), {}, {}, {}});
    AltCKeys[0] = 1;
    F().TimerBong_Timer();
    EXPECT_FALSE(Up(Talk::instance())); // neither C nor Alt got through
    EXPECT_EQ(AltCKeys[0], 1);
    EXPECT_TRUE(frmExit::Visible()); // Esc did
    EXPECT_EQ(plugin.bankStates, std::vector<int>{2});
    PropDllObj = nullptr;
}

TEST_F(TableWindow, TheTableBackgroundLowersARaisedTileOnceThePointerLeftIt) {
    SetHand(0, {0x81, 0x82, 0x83}, 10);
    Hover(Img(11)); // raised to 650; it spans x 300..348, y 650..738 with the strip
    ASSERT_EQ(Img(11)->y(), 650);
    struct Case {
        QPoint at;
        bool lowered;
    } cases[] = {
        {{320, 700}, false},                     // in the strip below the raised picture
        {{320, 737}, false}, {{320, 738}, true}, // the strip's lower edge counts as outside
        {{300, 700}, true},                      // the left edge
        {{347, 700}, false}, {{348, 700}, true}, // the right edge
        {{320, 650}, true},                      // the top edge
        {{100, 100}, true},
    };
    for (const Case& c : cases) {
        Img(11)->move(Img(11)->x(), 650);
        MoveOverTable(c.at);
        EXPECT_EQ(Img(11)->y(), c.lowered ? 660 : 650) << c.at.x() << "," << c.at.y();
    }
    // Between hands and while watching no tile is lowered.
    for (auto setup : {+[] { AnNiuOff[2] = 0; }, +[] { WatchMode = -1; }}) {
        AnNiuOff[2] = -1;
        WatchMode = 0;
        setup();
        Img(11)->move(Img(11)->x(), 650);
        MoveOverTable({100, 100});
        EXPECT_EQ(Img(11)->y(), 650);
    }
    WatchMode = 0;
    AnNiuOff[2] = -1;
    // A hand reaching past the last slot is cut back.
    custom[0].First = 10;
    custom[0].sum = 15;
    MoveOverTable({100, 100});
    EXPECT_EQ(custom[0].sum, 11);
}

TEST_F(TableWindow, ToolbarHoverSwapsPicturesAndTheTableRestoresThem) {
    MainForm& f = F();
    Hover(f.AnNiu[5]);
    EXPECT_EQ(f.AnNiu[5]->resId(), 114);
    EXPECT_EQ(f.AnNiu[5]->toolTip(), QStringLiteral("可以查看当前牌局详细结果"));
    // Moving to the next button restores the first.
    Hover(f.AnNiu[6]);
    EXPECT_EQ(f.AnNiu[5]->resId(), 113);
    EXPECT_EQ(f.AnNiu[6]->resId(), 116);
    EXPECT_EQ(f.AnNiu[6]->toolTip(), QStringLiteral("可以查看本次游戏的所有牌局详细结果"));
    MoveOverTable({500, 300});
    EXPECT_EQ(f.AnNiu[6]->resId(), 115);
    EXPECT_EQ(AnNiuHover[6], 0);
    // Button 2: start before the first hand of the login, continue after.
    struct Case {
        int16_t ju, startOn;
        int normal, hover;
    } cases[] = {{0, -1, 105, 106}, {0, 0, 107, 108}, {1, -1, 107, 108}};
    for (const Case& c : cases) {
        JuNum = c.ju;
        StartBtnOn = c.startOn;
        Hover(f.AnNiu[2]);
        EXPECT_EQ(f.AnNiu[2]->resId(), c.hover);
        MoveOverTable({500, 300});
        EXPECT_EQ(f.AnNiu[2]->resId(), c.normal);
    }
    EXPECT_EQ(f.AnNiu[0]->toolTip(), QString());
    Hover(f.AnNiu[0]);
    EXPECT_EQ(f.AnNiu[0]->toolTip(), QStringLiteral("发送信息，快捷键为回车键"));
}

TEST_F(TableWindow, ReducedToolbarKeepsTheSendPicturesAndUsesTheSmallOnes) {
    ScaleX = ScaleY = 0.78125f;
    Image_Resource::InitResIds();
    MainForm& f = F();
    Hover(f.AnNiu[0]);
    EXPECT_EQ(f.AnNiu[0]->resId(), 102);
    Hover(f.AnNiu[8]);
    EXPECT_EQ(f.AnNiu[0]->resId(), 101);
    EXPECT_EQ(f.AnNiu[8]->resId(), 398);
    MoveOverTable({10, 10});
    EXPECT_EQ(f.AnNiu[8]->resId(), 397);
    ScaleX = ScaleY = 1.0f;
    Image_Resource::InitResIds();
}

TEST_F(TableWindow, ExitButtonTogglesAndWindowButtonsTellThePlugin) {
    MainForm& f = F();
    UsePlugin();
    int16_t exitButton = 8;
    Hero::instance().show();
    f.AnNiu_Click(exitButton);
    EXPECT_TRUE(frmExit::Visible());
    EXPECT_FALSE(Up(Hero::instance()));
    f.AnNiu_Click(exitButton);
    EXPECT_FALSE(frmExit::Visible());
    EXPECT_EQ(plugin.bankStates.size(), 2u);
    for (int16_t b : {5, 6, 5, 6}) {
        int16_t i = b;
        f.AnNiu_Click(i);
    }
    EXPECT_EQ(plugin.bankStates.size(), 6u);
    // Buttons that open no window tell it nothing; without a plug-in nothing is called.
    int16_t hide = 4;
    f.AnNiu_Click(hide);
    EXPECT_EQ(plugin.bankStates.size(), 6u);
    Prop_GameDllState = 0;
    f.AnNiu_Click(exitButton);
    EXPECT_EQ(plugin.bankStates.size(), 6u);
    PropDllObj = nullptr;
}

TEST_F(TableWindow, SeatCardShowsThePlayersDetailsBesideTheSeat) {
    MainForm& f = F();
    f.move(40, 30);
    DetailRec& d = Detail[3];
    d.username = QStringLiteral("小明");
    d.sex = 0;
    d.area = QStringLiteral("上海");
    d.score = 1234;
    d.memberLevel = 4;
    d.logins = 17;
    d.drops = 2;
    d.wins = 9;
    d.losses = 8;
    Hover(f.Tou[3]);
    ASSERT_TRUE(Information::exists());
    Information& card = Information::instance();
    ASSERT_TRUE(card.isVisible());
    QStringList shown;
    for (QLabel* l : card.Inf)
        shown << l->text();
    EXPECT_EQ(shown, (QStringList{"小明", "女", "上海", "1234", "黄金会员", "17", "2", "9", "8"}));
    const QPoint origin = f.pos() + f.Pic1->pos();
    EXPECT_EQ(card.pos(), origin + QPoint(2 * f.Pic1->width() / 3, int(0.11 * f.Pic1->height())));

    // While the card is up another seat changes nothing; the table background closes it.
    Detail[0] = d;
    Detail[0].username = QStringLiteral("本人");
    Detail[0].sex = 1;
    Detail[0].memberLevel = 7;
    Hover(f.Nid[0]);
    EXPECT_EQ(card.Inf[0]->text(), QStringLiteral("小明"));
    MoveOverTable({500, 300});
    EXPECT_FALSE(card.isVisible());
    Hover(f.Cash[0]);
    EXPECT_EQ(card.Inf[0]->text(), QStringLiteral("本人"));
    EXPECT_EQ(card.Inf[1]->text(), QStringLiteral("男"));
    // A level outside the table is not shown as the previous player's.
    EXPECT_EQ(card.Inf[4]->text(), QString());
    EXPECT_EQ(card.pos(), origin + QPoint(0, int(0.42 * f.Pic1->height())));

    // An empty seat shows no card.
    MoveOverTable({500, 300});
    Hover(f.Tou[2]);
    EXPECT_FALSE(card.isVisible());
}

TEST_F(TableWindow, MultiplierTooltipsOnlyWhileTheirMultiplierIsSet) {
    MainForm& f = F();
    f.lblDifen->setText(QStringLiteral("4"));
    f.lbwealth->setText(QStringLiteral("3"));
    DiceDouble = 0;
    WealthRate = 0;
    Hover(f.imgBeishu);
    Hover(f.lbwealth);
    EXPECT_EQ(f.imgBeishu->toolTip(), QString());
    EXPECT_EQ(f.lbwealth->toolTip(), QString());
    DiceDouble = -1;
    WealthRate = 3;
    Hover(f.lblDifen);
    Hover(f.Imgwealth);
    for (QWidget* w : {static_cast<QWidget*>(f.imgBeishu), static_cast<QWidget*>(f.lblDifen)})
        EXPECT_EQ(w->toolTip(), QStringLiteral("骰子加倍 ×4"));
    for (QWidget* w : {static_cast<QWidget*>(f.Imgwealth), static_cast<QWidget*>(f.lbwealth)})
        EXPECT_EQ(w->toolTip(), QStringLiteral("财富加倍 ×3"));
    // The hint follows the label; with the multiplier gone it keeps its last text.
    f.lblDifen->setText(QStringLiteral("8"));
    Hover(f.imgBeishu);
    EXPECT_EQ(f.lblDifen->toolTip(), QStringLiteral("骰子加倍 ×8"));
    DiceDouble = 0;
    f.lblDifen->setText(QStringLiteral("2"));
    Hover(f.imgBeishu);
    EXPECT_EQ(f.lblDifen->toolTip(), QStringLiteral("骰子加倍 ×8"));
    DiceDouble = 0;
    WealthRate = 0;
}

TEST_F(TableWindow, TableRestoresTheKoupaiAndGoodsButtonsOnlyWhenShown) {
    MainForm& f = F();
    f.imgKoupai[0]->show();
    f.imgKoupai[1]->show();
    Hover(f.imgKoupai[0]);
    Hover(f.imgKoupai[1]);
    ASSERT_EQ(f.imgKoupai[0]->resId(), 122);
    f.BankHover = -1;
    Image_Resource::LoadResPicture(451, QStringLiteral("GIF"), f.Bank);
    MoveOverTable({500, 300});
    EXPECT_EQ(f.imgKoupai[0]->resId(), 121);
    EXPECT_EQ(f.imgKoupai[1]->resId(), 138);
    EXPECT_EQ(f.Bank->resId(), 450);
    EXPECT_EQ(f.BankHover, 0);
    // With the accept button hidden the decline button keeps its hover picture and flag.
    Hover(f.imgKoupai[1]);
    f.imgKoupai[0]->hide();
    MoveOverTable({500, 300});
    EXPECT_EQ(f.imgKoupai[1]->resId(), 139);
    EXPECT_EQ(f.KoupaiHover[1], -1);
}

TEST_F(TableWindow, HoverVideoIsClosedOnlyWhenOneWasOpened) {
    UsePlugin();
    HoverVideoAsked = -1;
    MoveOverTable({500, 300});
    EXPECT_EQ(HoverVideoAsked, 0);
    EXPECT_TRUE(plugin.videos.empty());
    HoverVideoSeat = 3;
    MoveOverTable({500, 300});
    EXPECT_EQ(plugin.videos, (std::vector<std::pair<int, bool>>{{2, false}}));
    EXPECT_EQ(HoverVideoSeat, 0);
    PropDllObj = nullptr;
}

} // namespace

namespace {

// Command 41: the hand's wild tile, which locks the send, chat and ready buttons.
void WildTileFrame() {
    Rinfo = MsgHead();
    Rinfo.cmd = 41;
    Rinfo.seat = 1;
    Msg = {};
    Msg[3] = 41;
    Msg[6] = 1;
    MsgDecode(Rinfo);
}

TEST_F(TableWindow, ReadyButtonTakesClicksAgainOnceTheHandIsSettled) {
    MainForm& f = F();
    f.show();
    WildTileFrame();
    EXPECT_FALSE(f.AnNiu[2]->isEnabled());
    Sent();
    // The hand is settled: the button is on offer and a real click sends the ready.
    HandResultPending = -1;
    Operate::ShowScoreSheet();
    EXPECT_EQ(AnNiuOff[2], 0);
    ASSERT_TRUE(f.AnNiu[2]->isEnabled());
    HandStarted = -1;
    Click(f.AnNiu[2]);
    const auto frames = Sent();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][3], 16);
    EXPECT_EQ(frames[0][15], 1);
}

TEST_F(TableWindow, LockedToolbarButtonsLookLockedAndGetTheirRimBackOnceOffered) {
    MainForm& f = F();
    f.show();
    JuNum = 1;
    Hover(f.AnNiu[0]);
    ASSERT_EQ(f.AnNiu[0]->resId(), 102) << "the pointer rests on 发送 as the hand starts";
    WildTileFrame();
    const int normal[3] = {101, 103, 107};
    for (int i = 0; i <= 2; ++i) {
        EXPECT_FALSE(f.AnNiu[i]->isEnabled()) << i;
        EXPECT_TRUE(f.AnNiu[i]->drawnDimmed()) << i;
        EXPECT_EQ(f.AnNiu[i]->resId(), normal[i]) << "no hover rim on a locked button " << i;
    }
    Hover(f.AnNiu[0]);
    Hover(f.AnNiu[1]);
    EXPECT_EQ(f.AnNiu[0]->resId(), 101);
    EXPECT_EQ(f.AnNiu[1]->resId(), 103);
    EXPECT_TRUE(f.AnNiu[3]->isEnabled() && !f.AnNiu[3]->drawnDimmed())
        << "the other buttons stay as they are";

    Toolbar::OfferReadyButton();
    for (int i = 0; i <= 2; ++i)
        EXPECT_FALSE(f.AnNiu[i]->drawnDimmed()) << i;
    Hover(f.AnNiu[0]);
    EXPECT_EQ(f.AnNiu[0]->resId(), 102) << "offered again, the button answers the pointer";
}

} // namespace
