// The reward buttons of the table window against the windows and panels they show.
#include "claims/SettleFixture.h"
#include "support/Mouse.h"

#include "link/Frame.h"
#include "platform/Desktop.h"
#include "rewards/FrmGoods.h"
#include "rewards/FrmVip.h"
#include "rewards/SideButtons.h"
#include "rewards/exchangeFrm.h"

#include <QKeyEvent>
#include <functional>

namespace {

// The prize side's controls as the prize panel set-up names them.
class SideButtonsTest : public SettleFixture {
  public:
    ResImage* prizesortBtn = nullptr;
    ResImage* yan = nullptr;
    ResImage* chipBt = nullptr;
    ResImage* addBt = nullptr;
    QWidget* prizesort = nullptr;
    QWidget* chipinfo = nullptr;
    QLabel* chipText = nullptr;
    QLabel* counter = nullptr;

    // The explicit hide() matters: Qt shows a parent's children along with it unless they were
    // hidden by a call, so without it f.show() in SetUp would bring up the ranking and rules
    // panels as well. The caller shows what a test should find visible.
    template <class W> W* make(QWidget* parent, const char* name) {
        auto* w = new W(parent);
        w->setObjectName(QLatin1String(name));
        w->resize(40, 20);
        w->hide();
        return w;
    }
    void SetUp() override {
        SettleFixture::SetUp();
        Desktop::SetRecording(true);
        MainForm& f = MainForm::instance();
        // The form may already have its prize panel; a second one is not made, but size and
        // visibility are set either way, because the buttons inside can only be visible when their
        // parent is.
        if (!f.Pic_prize) f.Pic_prize = make<QWidget>(f.Pic1, "Pic_prize");
        f.Pic_prize->resize(300, 60);
        f.Pic_prize->show();
        prizesortBtn = make<ResImage>(f.Pic1, "bt_prizesort");
        prizesort = make<QWidget>(f.Pic1, "Pic_prizesort");
        chipinfo = make<QWidget>(f.Pic1, "Pic_chipinfo");
        chipText = make<QLabel>(chipinfo, "lb_chipinfo");
        // make() left the label explicitly hidden, and it would stay so when its panel opens;
        // shown here, it follows the panel's own visibility.
        chipText->show();
        yan = make<ResImage>(f.Pic_prize, "Img_yan");
        chipBt = make<ResImage>(f.Pic_prize, "Img_chip_bt");
        addBt = make<ResImage>(f.Pic_prize, "Img_add_bt");
        counter = make<QLabel>(f.Pic_prize, "Lb_prize(0)");
        // The ranking and rules panels are left out on purpose, so each test starts with both
        // closed.
        for (QWidget* w : std::initializer_list<QWidget*>{prizesortBtn, yan, chipBt, addBt, counter})
            w->show();
        f.show();
        SideButtons::Connect();
        prizeFirstOpen = -1;
        prizeNeedUpdate = 0;
        for (DetailRec& d : Detail)
            d = DetailRec();
        // Empties the send queue of whatever the set-up put there, so that sent94() counts only
        // frames the test itself causes.
        Frame fr;
        while (TakeSendFrame(fr)) {
        }
    }
    void TearDown() override { Desktop::SetRecording(false); }

    // Counts the queued frames whose byte 3 is 94 and drains the queue on the way, dropping the
    // others. Each call therefore covers only what was sent since the previous one, and a second
    // call straight after returns 0.
    static int sent94() {
        int n = 0;
        Frame f;
        while (TakeSendFrame(f))
            n += f[3] == 94;
        return n;
    }
    static bool vipShown() { return FrmVip::exists() && FrmVip::instance().isVisible(); }
    static bool goodsShown() { return FrmGoods::exists() && FrmGoods::instance().isVisible(); }
    static bool exchangeShown() { return exchangeFrm::exists() && exchangeFrm::instance().isVisible(); }
    // Lists what is visible as one string in a fixed order, not in the order of opening: goods
    // opened after the exchange still reads "goods exchange". The VIP level is taken from the
    // picture on show (426 gives "vip6"), and the rules entry carries the panel's Tag, so "rules0"
    // is a panel opened by a click.
    QString shownSet() const {
        QStringList s;
        if (vipShown()) s << QStringLiteral("vip%1").arg(FrmVip::instance().Picture->resId() - 420);
        if (goodsShown()) s << "goods";
        if (exchangeShown()) s << "exchange";
        if (prizesort->isVisible()) s << "ranking";
        if (chipinfo->isVisible()) s << "rules" + chipinfo->property("Tag").toString();
        return s.join(' ');
    }
};

TEST_F(SideButtonsTest, ClicksAgainstTheWindowsShown) {
    MainForm& f = MainForm::instance();
    // Record 0 keeps the blank values from SetUp and serves as the player without VIP. The click
    // on the level 7 badge is expected to leave the level 6 window as it was, hence "vip6" twice
    // in the table below.
    Detail[1].vip = 6;
    Detail[2].vip = 7;
    Detail[3].vip = 2;
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* shown;
    } steps[] = {
        {"badge of a player without VIP", [&] { Mouse::Click(f.img_vip[0]); }, ""},
        {"badge of level 6", [&] { Mouse::Click(f.img_vip[1]); }, "vip6"},
        {"badge of level 7", [&] { Mouse::Click(f.img_vip[2]); }, "vip6"},
        {"badge of level 2", [&] { Mouse::Click(f.img_vip[3]); }, "vip2"},
        {"the same badge again", [&] { Mouse::Click(f.img_vip[3]); }, "vip2"},
        {"jade exchange", [&] { Mouse::Click(f.ImgJadeExch); }, "vip2 exchange"},
        {"goods", [&] { Mouse::Click(f.Bank); }, "vip2 goods exchange"},
        {"jade exchange again", [&] { Mouse::Click(f.ImgJadeExch); }, "vip2 goods"},
        {"goods again", [&] { Mouse::Click(f.Bank); }, "vip2"},
        {"ranking", [&] { Mouse::Click(prizesortBtn); }, "vip2 ranking"},
        {"rules", [&] { Mouse::Click(yan); }, "vip2 ranking rules0"},
        {"table background", [&] { f.Pic1_Click(); }, ""},
        {"ranking again", [&] { Mouse::Click(prizesortBtn); }, "ranking"},
        {"ranking to close", [&] { Mouse::Click(prizesortBtn); }, ""},
    };
    // Nothing is reset between steps, so each expected string includes what earlier steps left
    // open, and a step can't be moved or removed without revising those after it. The message
    // names the failing step.
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(shownSet(), QString::fromLatin1(s.shown)) << s.what;
    }
}

TEST_F(SideButtonsTest, JadeExchangeOpensCentredOverTheTable) {
    MainForm& f = MainForm::instance();
    Mouse::Click(f.ImgJadeExch);
    const exchangeFrm& w = exchangeFrm::instance();
    // Both sides use integer division, which drops an odd pixel: a table 1001 wide and a window
    // 400 wide give an offset of 300.
    EXPECT_EQ(w.x(), f.x() + (f.width() - w.width()) / 2);
    EXPECT_EQ(w.y(), f.y() + (f.height() - w.height()) / 2);
    f.Form_Resize();
    EXPECT_FALSE(w.isVisible()) << "a resize of the table hides it";
}

TEST_F(SideButtonsTest, RankingAsksForTheWholeListFirstAndThenOnlyWhenStale) {
    Mouse::Click(prizesortBtn);
    EXPECT_EQ(sent94(), 1);
    EXPECT_EQ(prizeFirstOpen, 0);
    Mouse::Click(prizesortBtn); // closes
    EXPECT_EQ(sent94(), 0);
    // No records on hand: every opening asks.
    Mouse::Click(prizesortBtn);
    EXPECT_EQ(sent94(), 1);
    // The panel is open at this point, so the first click closes it and the second opens it again.
    // With an empty list that opening would ask anyway; the flag going from -1 back to 0 shows
    // that the stale mark was consumed.
    prizeNeedUpdate = -1;
    Mouse::Click(prizesortBtn);
    Mouse::Click(prizesortBtn);
    EXPECT_EQ(sent94(), 1);
    EXPECT_EQ(prizeNeedUpdate, 0);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(prizesort, &esc);
    EXPECT_FALSE(prizesort->isVisible());
}

TEST_F(SideButtonsTest, RulesPanelAsTipAndOpened) {
    // Calls the prize panel's move handler directly, with coordinates in the handler's own units
    // instead of widget pixels.
    auto pointer = [&](int xTw, int yTw) {
        SideButtons::Pic_prize_MouseMove(static_cast<float>(xTw), static_cast<float>(yTw));
    };
    struct Case {
        int x, y;
        // The area that brings up the tip includes its limits: x from 350 to 2160 and y up to 360.
        // The last two cases lie one unit outside, at x 349 and y 361.
        bool shown;
    } edge[] = {{350, 100, true}, {2160, 360, true}, {349, 200, false}, {1000, 361, false}};
    for (const Case& c : edge) {
        // Hidden before each case, so a visible panel can only come from this move and not from
        // the case before.
        chipinfo->hide();
        pointer(c.x, c.y);
        EXPECT_EQ(chipinfo->isVisible(), c.shown) << c.x << "," << c.y;
    }
    // Tag tells the two uses of the panel apart: "1" is a tip that goes when the pointer leaves,
    // "0" a panel opened by a click, which stays.
    pointer(1000, 200);
    EXPECT_EQ(chipinfo->property("Tag").toString(), QStringLiteral("1"));
    pointer(3000, 200);
    EXPECT_FALSE(chipinfo->isVisible()) << "the tip goes with the pointer";
    Mouse::Send(counter, QEvent::MouseMove, Qt::NoButton, {2, 2});
    EXPECT_TRUE(chipinfo->isVisible()) << "hovering a counter label";
    Mouse::Click(yan); // a shown tip closes on the button
    EXPECT_FALSE(chipinfo->isVisible());
    Mouse::Click(yan);
    EXPECT_TRUE(chipinfo->isVisible());
    EXPECT_TRUE(chipText->text().startsWith(QStringLiteral("1.系统默认下注为1支香烟")));
    EXPECT_EQ(chipText->text().count(QStringLiteral("\r\n")), 4);
    // The pointer leaves and comes back over the tip area. The return must not turn the opened
    // panel into a tip, which is why the Tag is checked along with the visibility.
    pointer(3000, 200);
    pointer(1000, 200);
    EXPECT_TRUE(chipinfo->isVisible());
    EXPECT_EQ(chipinfo->property("Tag").toString(), QStringLiteral("0")) << "opened stays opened";
    // A confirmed bet keeps its picture; hovered buttons go back to normal.
    Image_Resource::LoadResPicture(654, QStringLiteral("GIF"), chipBt);
    chipBt->setProperty("Tag", QStringLiteral("2"));
    // Unlike chipBt with its Tag "2", this button is marked "1" and has to end on picture 648 when
    // the pointer moves away, although no hover picture was loaded for it here.
    addBt->setProperty("Tag", QStringLiteral("1"));
    Mouse::Send(yan, QEvent::MouseMove, Qt::NoButton, {2, 2});
    EXPECT_EQ(yan->resId(), 481);
    pointer(3000, 200);
    EXPECT_EQ(chipBt->resId(), 654);
    EXPECT_EQ(addBt->resId(), 648);
    EXPECT_EQ(yan->resId(), 480);
    // The panel has been open since the second click on this button above, so this click closes
    // it.
    Mouse::Click(yan);
    EXPECT_FALSE(chipinfo->isVisible());
}

// Each hover picture has the id one above the normal one: 450 and 451, 466 and 467, 482 and 483.
// The goods button is reset by a move onto a neighbouring control, the other two by a move over
// the table background.
TEST_F(SideButtonsTest, HoverPicturesOfTheButtonsAndTheirResets) {
    MainForm& f = MainForm::instance();
    Mouse::Send(f.Bank, QEvent::MouseMove, Qt::NoButton, {2, 2});
    EXPECT_EQ(f.Bank->resId(), 451);
    Mouse::Send(f.imgLocation, QEvent::MouseMove, Qt::NoButton, {2, 2});
    EXPECT_EQ(f.Bank->resId(), 450);
    EXPECT_EQ(f.BankHover, 0);
    Mouse::Send(f.ImgJadeExch, QEvent::MouseMove, Qt::NoButton, {2, 2});
    EXPECT_EQ(f.ImgJadeExch->resId(), 467);
    Mouse::Send(prizesortBtn, QEvent::MouseMove, Qt::NoButton, {2, 2});
    EXPECT_EQ(prizesortBtn->resId(), 483);
    f.Pic1_MouseMove(0, 0, 500, 500);
    EXPECT_EQ(f.ImgJadeExch->resId(), 466);
    EXPECT_EQ(prizesortBtn->resId(), 482);
}

} // namespace
