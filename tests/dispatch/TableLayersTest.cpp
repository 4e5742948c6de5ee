// Windows and notices drawn on the table stay above the tiles that the hand raises after them: the contest
// notice of a small match table over the discards and the dice that follow it, and the cigarette shop over
// a spectator's enlarged discard in the middle of the full-size table. An offer the player must answer
// lies above the windows the player opened, on the table or over it, and so do the continue button and its
// clock at the hand's end.
#include "table/TableLayers.h"
#include "SeatsFixture.h"
#include "chat/SideWindows.h"
#include "claims/KouPai.h"
#include "claims/Score.h"
#include "controls/moveWord.h"
#include "rewards/SideButtons.h"
#include "rewards/exchangeFrm.h"
#include "ui/table/TableWindows.h"
#include "ui/table/Toolbar.h"

#include <QRect>
#include <QRegion>
#include <functional>

namespace {

ResImage* Img(int n) {
    return MainForm::instance().MJ_Image[n];
}
// Place in the stacking order among the table's pictures: higher is in front.
int Z(const QWidget* w) {
    return static_cast<int>(w->parentWidget()->children().indexOf(const_cast<QWidget*>(w)));
}
// What the player sees and clicks at a point of the table: the window itself or one of its controls.
bool WindowOnTop(QWidget* window, QPoint at) {
    QWidget* hit = MainForm::instance().Pic1->childAt(at);
    return hit && (hit == window || window->isAncestorOf(hit));
}

} // namespace

class TableLayersTest : public SeatsTest {
  protected:
    // The dealer at seat bit 1 with dice 3 and 4, wild tile 2条 beside the indicator 1条.
    void NewHand() {
        Feed(FrameBuild(41, 1, {3, 4, 0x29, 0x28}));
        Feed(FrameBuild(4, 1, {3, 4, 0, 0}));
    }
    // The table of a match room at the screen size (the small table by default), seated at bit 1.
    void SmallTable(QSize screen = {800, 600}) {
        ClientState::Reset();
        F().FitWindow(screen.width(), screen.height());
        ClientState::BuildTable();
        ClientState::ResetTable();
        Mod_prize_chip::InitPrizeUI();
        Mod_Match::initMatchUI();
        Seat(1);
    }
    // The contest notice moved to the middle of the table, where the discards fall and the dice roll: the
    // layers keep it over them wherever it stands.
    static void NoticeInTheMiddle() {
        QWidget* notice = MainForm::instance().pic_gskh_back;
        const QSize table = notice->parentWidget()->size();
        notice->move((table.width() - notice->width()) / 2, (table.height() - notice->height()) / 2);
    }
    // A hand dealt to the local player: 1条 to 4条 three times each, then 5条 drawn.
    void Deal() {
        NewHand();
        for (int round = 0; round < 3; ++round)
            for (int bit : {1, 2, 4, 8})
                Feed(bit == 1 ? FrameBuild(1, bit, {0x11, 0x12, 0x13, 0x14}) : FrameBuild(1, bit));
        for (int bit : {1, 2, 4, 8})
            Feed(FrameBuild(5, bit, {0, 0, 0, bit == 1 ? 0x15 : 0}));
    }
};

TEST_F(TableLayersTest, TheContestNoticeStaysOverTheDiscardsOfTheSmallMatchTable) {
    ClientState::Reset();
    F().FitWindow(800, 600);
    ClientState::BuildTable();
    ClientState::ResetTable();
    Mod_prize_chip::InitPrizeUI();
    Mod_Match::initMatchUI();
    Seat(1);
    NewHand();
    for (int round = 0; round < 3; ++round)
        for (int bit : {1, 2, 4, 8})
            Feed(bit == 1 ? FrameBuild(1, bit, {0x11, 0x12, 0x13, 0x14}) : FrameBuild(1, bit));
    for (int bit : {1, 2, 4, 8})
        Feed(FrameBuild(5, bit, {0, 0, 0, bit == 1 ? 0x15 : 0}));

    // The round ends with a contest place: the notice comes up.
    Feed(FrameBuild(86).le(16, 4, 2).le(18, 1, 4));
    QWidget* notice = F().pic_gskh_back;
    ASSERT_TRUE(Shown(notice));
    NoticeInTheMiddle();

    // Each other seat discards into the middle, and the next draw lays the tile in its row.
    const int order[3] = {8, 4, 2};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(order[i]);
        Feed(FrameBuild(2, order[i], {0, 0, 0, 0x31 + i}));
        ASSERT_GE(lastOutImg, 0);
        ResImage* tile = Img(lastOutImg);
        const QRect over = tile->geometry().intersected(notice->geometry());
        ASSERT_FALSE(over.isEmpty()) << "the discard in the middle lies where the notice is";
        EXPECT_LT(Z(tile), Z(notice));
        EXPECT_TRUE(WindowOnTop(notice, over.center()));
        Feed(FrameBuild(5, i < 2 ? order[i + 1] : 1, {0, 0, 0, i < 2 ? 0 : 0x16}));
        EXPECT_LT(Z(tile), Z(notice)) << "in its row";
    }
    // A claim offer on the next discard waits under the notice.
    Feed(FrameBuild(2, 8, {0, 0, 0, 0x15}));
    Feed(FrameBuild(6, 1, {1 + 8}).at(100, {8}));
    int offered = 0;
    for (int b = 0; b <= 4; ++b) {
        if (!Shown(F().Operation[b])) continue;
        ++offered;
        EXPECT_LT(Z(F().Operation[b]), Z(notice)) << "claim button " << b;
    }
    EXPECT_GT(offered, 0);
}

TEST_F(TableLayersTest, TheShopStaysOverTheSpectatorsEnlargedDiscard) {
    WatchMode = -1;
    custom[0].name.clear();
    Detail[0].userNo = 77;
    Mod_prize_chip::InitPrizeUI();
    const char* users[4] = {"One", "Two", "Four", "Eight"};
    const char* uids[4] = {"u1", "u2", "u4", "u8"};
    for (int i = 0; i < 4; ++i)
        Feed(DetailFrame({.seat = 1 << i,
                          .user = users[i],
                          .uid = uids[i],
                          .userNo = i == 2 ? 77u : 5u + static_cast<unsigned>(i)}));
    NewHand();
    for (int bit : {1, 2, 4, 8}) {
        FrameBuild b(40, bit, {0, 61, 0, 135});
        for (int i = 0; i < 13; ++i)
            b.at(16 + 2 * i, {0x10, 0x81 + i % 9});
        Feed(b);
    }
    ASSERT_EQ(WatchDealt, -1);

    Mod_prize_chip::OpenShop(true);
    QWidget* shop = F().Pic_buy;
    ASSERT_TRUE(Shown(shop));
    const QRect title(shop->x(), shop->y(), shop->width(), 40);
    // During the second the discard stands enlarged in the middle, and after it, the shop is in front.
    for (int bit : {1, 2, 4, 8}) {
        SCOPED_TRACE(bit);
        bool seen = false, shopInFront = true;
        Clock::SetRepaintHook([&] {
            if (lastOutImg < 0) return;
            ResImage* tile = Img(lastOutImg);
            const QRect over = tile->geometry().intersected(title);
            if (over.isEmpty()) return;
            seen = true;
            shopInFront = shopInFront && Z(tile) < Z(shop) && WindowOnTop(shop, over.center());
        });
        Feed(FrameBuild(2, bit, {0, 0, 0, 0x41}));
        Clock::SetRepaintHook({});
        EXPECT_TRUE(seen) << "the enlarged discard lies over the shop's title";
        EXPECT_TRUE(shopInFront);
        EXPECT_LT(Z(Img(lastOutImg)), Z(shop)) << "in its row";
    }
}

namespace {

// The shown controls of the offer.
std::vector<QWidget*> ShownOf(std::initializer_list<QWidget*> controls) {
    std::vector<QWidget*> out;
    for (QWidget* w : controls)
        if (Shown(w)) out.push_back(w);
    return out;
}

// Whether the pop-up window lies over the centre of a control of the table, and whether it shows there.
bool underPopup(QWidget* popup, QWidget* c) {
    return popup->rect().contains(popup->mapFromGlobal(c->mapToGlobal(c->rect().center())));
}
bool covers(QWidget* popup, QWidget* c) {
    const QPoint at = popup->mapFromGlobal(c->mapToGlobal(c->rect().center()));
    return underPopup(popup, c) && (popup->mask().isEmpty() || popup->mask().contains(at));
}

struct Offer {
    const char* name;
    std::function<void()> make;
    std::function<std::vector<QWidget*>()> controls;
};

// The offers with a deadline: the claim row, the chow choices after its chow button, the koupai pair.
std::vector<Offer> Offers(const std::function<void(const Frame&)>& feed) {
    MainForm& f = MainForm::instance();
    return {
        {"claim row",
         [feed] {
             feed(FrameBuild(2, 8, {0, 0, 0, 0x13}));
             feed(FrameBuild(6, 1, {1 + 8 + 128}).at(100, {8}));
         },
         [&f] {
             return ShownOf({f.Operation[1], f.Operation[2], f.Operation[3], f.Operation[4]});
         }},
        {"chow choices",
         [feed, &f] {
             feed(FrameBuild(2, 8, {0, 0, 0, 0x13}));
             feed(FrameBuild(6, 1, {1 + 4}).at(100, {8}));
             f.Operation_Click(0);
         },
         [&f] {
             std::vector<QWidget*> out;
             for (int i = 0; i <= 5; ++i)
                 if (Shown(f.Chi[i])) out.push_back(f.Chi[i]);
             return out;
         }},
        {"koupai",
         [feed] {
             feed(FrameBuild(8, 1, {0, 0, 0, 2}));
         },
         [&f] {
             return ShownOf({f.imgKoupai[0], f.imgKoupai[1]});
         }},
    };
}

} // namespace

TEST_F(TableLayersTest, AnOfferLiesOverTheWindowsThePlayerOpenedOnTheSmallTable) {
    struct Window {
        const char* name;
        std::function<QWidget*()> open;
    };
    const Window windows[] = {
        {"rules by the strip's button",
         [] {
             SideButtons::Img_yan_Click();
             return F().Pic_chipinfo;
         }},
        {"rules by the pool counter's hover",
         [] {
             SideButtons::Lb_prize_MouseMove();
             return F().Pic_chipinfo;
         }},
        {"shop",
         [] {
             Mod_prize_chip::OpenShop(true);
             return F().Pic_buy;
         }},
        {"winner list",
         [] {
             SideButtons::bt_prizesort_Click();
             return F().Pic_prizesort;
         }},
        {"match list",
         [] {
             F().Pic_matchDetail->show();
             F().Pic_matchDetail->raise();
             return F().Pic_matchDetail;
         }},
    };
    for (const Window& win : windows) {
        SCOPED_TRACE(win.name);
        int covered = 0;
        for (int k = 0; k < 3; ++k) {
            SmallTable();
            LoggedIn = -1;
            Deal();
            QWidget* window = win.open();
            ASSERT_TRUE(Shown(window));
            Offer offer = Offers([this](const Frame& fr) { Feed(fr); })[static_cast<size_t>(k)];
            SCOPED_TRACE(offer.name);
            offer.make();
            const std::vector<QWidget*> controls = offer.controls();
            ASSERT_FALSE(controls.empty());
            // Above the window it opened before, and above it when it is opened again during the offer.
            for (int again = 0; again < 2; ++again) {
                SCOPED_TRACE(again ? "opened again" : "opened before");
                ASSERT_TRUE(Shown(window));
                for (QWidget* c : controls) {
                    EXPECT_GT(Z(c), Z(window)) << c->objectName().toStdString();
                    const QRect over = c->geometry().intersected(window->geometry());
                    if (over.isEmpty()) continue;
                    ++covered;
                    EXPECT_EQ(F().Pic1->childAt(over.center()), c) << c->objectName().toStdString();
                }
                window->hide();
                win.open();
            }
            // A discard still lies under the window.
            Feed(FrameBuild(2, 4, {0, 0, 0, 0x31}));
            ASSERT_GE(lastOutImg, 0);
            EXPECT_LT(Z(Img(lastOutImg)), Z(window));
        }
        EXPECT_GT(covered, 0) << "the window lies where an offer shows";
    }
}

TEST_F(TableLayersTest, AnOfferShowsThroughThePopUpsThePlayerOpenedOverTheTable) {
    // Dragged over the table's claim row, as the player may.
    const auto overClaimRow = [](QWidget* popup) {
        const QPoint row = F().Operation[2]->mapToGlobal(QPoint(0, 0));
        popup->move(row - QPoint(popup->width() / 2, popup->height() / 2));
        popup->show();
        return popup;
    };
    // The sheet and the history as the toolbar's buttons open them, over the middle of the table.
    const auto byToolbar = [](int16_t button, QWidget* popup) {
        F().AnNiu_Click(button);
        return popup;
    };
    const std::function<QWidget*()> popups[] = {
        [&] { return overClaimRow(&huifu::instance()); },
        [&] { return overClaimRow(&exchangeFrm::instance()); },
        [&] { return byToolbar(5, &Score::instance()); },
        [&] { return byToolbar(6, &Hero::instance()); },
    };
    for (const auto& open : popups) {
        for (int k = 0; k < 3; ++k) {
            SmallTable();
            LoggedIn = -1;
            Deal();
            QWidget* popup = open();
            SCOPED_TRACE(popup->windowTitle().toStdString() + " " + popup->objectName().toStdString());
            ASSERT_TRUE(Shown(popup));
            Offer offer = Offers([this](const Frame& fr) { Feed(fr); })[static_cast<size_t>(k)];
            SCOPED_TRACE(offer.name);
            offer.make();
            std::vector<QWidget*> controls = offer.controls();
            ASSERT_FALSE(controls.empty());
            // The window covers what is left of the table under it, never the offer, and the hole follows a
            // drag of the window.
            for (const QPoint by : {QPoint(0, 0), QPoint(30, -20)}) {
                popup->move(popup->pos() + by);
                int under = 0;
                for (QWidget* c : controls) {
                    if (!underPopup(popup, c)) continue;
                    ++under;
                    EXPECT_FALSE(covers(popup, c)) << c->objectName().toStdString();
                }
                EXPECT_GT(under, 0) << "the window lies where the offer shows";
                EXPECT_FALSE(popup->mask().isEmpty());
            }
            // Answered, the offer goes and the window is whole again.
            for (QWidget* c : controls)
                c->hide();
            for (QWidget* c : controls)
                EXPECT_TRUE(covers(popup, c) || !underPopup(popup, c));
            popup->hide();
        }
    }
    huifu::destroyInstance();
    exchangeFrm::destroyInstance();
}

TEST_F(TableLayersTest, ContinueAndItsClockLieOverTheWindowsLeftOpenAtTheHandsEnd) {
    int shopOverContinue = 0, jadeOverClock = 0;
    for (const QSize screen : {QSize(800, 600), QSize(1024, 600), QSize(1280, 720)}) {
        SCOPED_TRACE(screen.width());
        SmallTable(screen);
        LoggedIn = -1;
        Deal();
        // Both opened during the hand and left open.
        Mod_prize_chip::OpenShop(true);
        SideButtons::ImgJadeExch_MouseUp();
        QWidget* shop = F().Pic_buy;
        QWidget* jade = &exchangeFrm::instance();
        ASSERT_TRUE(Shown(shop) && Shown(jade));
        ResImage* const ready = F().AnNiu[2];
        // During the hand the spent button is no offer: it stays in the toolbar under the shop, and neither
        // it nor the turn's clock holds an open match list down.
        EXPECT_LT(Z(ready), Z(shop));
        for (QWidget* c : {static_cast<QWidget*>(ready), static_cast<QWidget*>(F().Time_Img),
                           static_cast<QWidget*>(F().Number)})
            EXPECT_FALSE(TableLayers::AboveWindows(c)) << c->objectName().toStdString();
        EXPECT_TRUE(covers(jade, ready) || !underPopup(jade, ready));

        // A drawn hand: the sheet, 继续 and the clock counting down beside the sheet.
        for (int bit : {1, 2, 4})
            Feed(FrameBuild(9, bit, {0, 1}));
        FrameBuild last(9, 8, {0, 1});
        const QByteArray text = Gbk(QStringLiteral("黄庄黄庄黄庄黄庄黄庄"));
        for (int i = 0; i < text.size(); ++i)
            last.at(46 + i, {static_cast<uint8_t>(text[i])});
        Feed(last);
        ASSERT_TRUE(HandEndOn);
        ASSERT_TRUE(Shown(&Score::instance()));
        ASSERT_TRUE(Shown(shop) && Shown(jade));
        const std::vector<QWidget*> offered = {ready, F().Time_Img, F().Number};
        for (QWidget* c : offered) {
            SCOPED_TRACE(c->objectName().toStdString());
            ASSERT_TRUE(Shown(c));
            EXPECT_GT(Z(c), Z(shop));
            EXPECT_TRUE(TableLayers::AboveWindows(c));
            const QRect over = c->geometry().intersected(shop->geometry());
            if (!over.isEmpty() && c == ready) ++shopOverContinue;
            // What a press there hits: the clock's seconds lie on its picture.
            if (!over.isEmpty()) {
                QWidget* hit = F().Pic1->childAt(over.center());
                EXPECT_TRUE(hit == c || (c == F().Time_Img && hit == F().Number));
            }
            if (underPopup(jade, c) && c != ready) ++jadeOverClock;
            EXPECT_FALSE(covers(jade, c));
        }
        EXPECT_GT(Z(F().Number), Z(F().Time_Img)) << "the seconds stay on the clock";

        // The three others are ready first, so the table is cleared for the next hand before the press.
        for (int i = 1; i <= 3; ++i) {
            F().Nid[i]->setText(custom[i].name);
            Feed(FrameBuild(23, 0, {0, 0, 0, 1}).gbk(16, custom[i].name));
        }
        ASSERT_EQ(HandStarted, -1);
        // Pressed with the pointer on it, 继续 is spent: it drops its rim, and a further move over it gives
        // none back; it lies under the shop again and the window is whole again where it lay.
        F().AnNiu_MouseMove(2);
        ASSERT_EQ(ready->resId(), ResAnNiu[7].toInt());
        int16_t button = 2;
        F().AnNiu_Click(button);
        EXPECT_EQ(AnNiuOff[2], -1);
        F().AnNiu_MouseMove(2);
        EXPECT_EQ(ready->resId(), ResAnNiu[6].toInt());
        EXPECT_LT(Z(ready), Z(shop));
        if (const QRect over = ready->geometry().intersected(shop->geometry()); !over.isEmpty()) {
            EXPECT_TRUE(WindowOnTop(shop, over.center()));
        }
        EXPECT_FALSE(TableLayers::AboveWindows(ready));
        EXPECT_TRUE(covers(jade, ready) || !underPopup(jade, ready));
        jade->hide();
    }
    EXPECT_GT(shopOverContinue, 0) << "the shop lies where 继续 is";
    EXPECT_GT(jadeOverClock, 0) << "翡翠兑换 lies where the clock is";
    exchangeFrm::destroyInstance();
}

// 继续 (开始 before the first hand) is an offer only while it takes a press: locked, or dimmed for a
// spectator, it lies under the shop like the rest of the toolbar; it rises the moment it is offered.
TEST_F(TableLayersTest, ContinueLiesOverTheShopOnlyWhileItTakesAPress) {
    const auto ready = [] { return F().AnNiu[2]; };
    const auto shopOnTop = [&] {
        QWidget* shop = F().Pic_buy;
        const QRect over = ready()->geometry().intersected(shop->geometry());
        return Z(ready()) < Z(shop) && !over.isEmpty() && WindowOnTop(shop, over.center());
    };
    const auto continueOnTop = [&] {
        QWidget* shop = F().Pic_buy;
        const QRect over = ready()->geometry().intersected(shop->geometry());
        return Z(ready()) > Z(shop) && !over.isEmpty() && F().Pic1->childAt(over.center()) == ready();
    };
    // Before the first hand: the start button, offered when the own details come, over the shop opened
    // while the table filled.
    SmallTable();
    LoggedIn = -1;
    Mod_prize_chip::OpenShop(true);
    ASSERT_TRUE(shopOnTop());
    Feed(DetailFrame({.seat = 15, .user = "me", .uid = "u1"}));
    ASSERT_EQ(AnNiuOff[2], 0);
    EXPECT_TRUE(continueOnTop());
    for (const bool watching : {false, true}) {
        SCOPED_TRACE(watching ? "watching" : "seated");
        SmallTable();
        LoggedIn = -1;
        Deal();
        if (watching) {
            WatchMode = -1;
            Toolbar::LockReadyWhileWatching();
        }
        Mod_prize_chip::OpenShop(true);
        ASSERT_TRUE(Shown(F().Pic_buy));
        // A drawn hand offers 继续 again.
        for (int bit : {1, 2, 4, 8})
            Feed(FrameBuild(9, bit, {0, 1}));
        ASSERT_EQ(AnNiuOff[2], 0);
        ASSERT_EQ(ready()->isEnabled(), !watching);
        if (watching) {
            // The shop opened again, over a dimmed 继续 that takes no press.
            F().Pic_buy->hide();
            Mod_prize_chip::OpenShop(true);
            EXPECT_TRUE(shopOnTop());
            WatchMode = 0;
            continue;
        }
        EXPECT_TRUE(continueOnTop());
        // Locked, as the wild tile's command locks the toolbar, it goes under; unlocked, it rises again.
        ready()->setEnabled(false);
        EXPECT_TRUE(shopOnTop());
        TableWindows::OfferToolbar();
        ASSERT_TRUE(ready()->isEnabled());
        EXPECT_TRUE(continueOnTop());
    }
}

TEST_F(TableLayersTest, TheNextDealsDiceRollUnderTheContestNotice) {
    SmallTable();
    Deal();
    // One more contest place than the goods list holds from earlier hands of the run.
    Feed(FrameBuild(86).le(16, 4, 2).le(18, static_cast<uint32_t>(Mod_prize_chip::GetMyGoodsNum(4) + 1), 4));
    QWidget* notice = F().pic_gskh_back;
    ASSERT_TRUE(Shown(notice));
    NoticeInTheMiddle();
    std::vector<QWidget*> buttons;
    for (const char* name : {"btn_gskh_ok", "btn_gskh_no"})
        buttons.push_back(notice->findChild<QWidget*>(QLatin1String(name)));
    ASSERT_TRUE(buttons[0] && buttons[1]);
    // Every frame of the roll: where a die lies on a button, the button is what shows and takes the click.
    int overButton = 0;
    bool noticeInFront = true;
    Clock::SetRepaintHook([&] {
        for (int d = 0; d <= 1; ++d) {
            QWidget* die = F().Sai_Image[d];
            if (!Shown(die)) continue;
            for (QWidget* b : buttons) {
                const QRect r(b->mapTo(F().Pic1, QPoint(0, 0)), b->size());
                const QRect over = die->geometry().intersected(r);
                if (over.isEmpty()) continue;
                ++overButton;
                QWidget* hit = F().Pic1->childAt(over.center());
                noticeInFront = noticeInFront && (hit == b || b->isAncestorOf(hit)) && Z(die) < Z(notice);
            }
        }
    });
    NewHand();
    Clock::SetRepaintHook({});
    EXPECT_GT(overButton, 0) << "a die rolls where a button of the notice is";
    EXPECT_TRUE(noticeInFront);
    EXPECT_TRUE(Shown(notice));
}

TEST_F(TableLayersTest, TheContestNoticeLeavesTheOffersAndTheStartCountdownClear) {
    const auto notice = [] { return F().pic_gskh_back; };
    const auto gain = [this] {
        Feed(FrameBuild(86).le(16, 4, 2).le(18, static_cast<uint32_t>(Mod_prize_chip::GetMyGoodsNum(4) + 1),
                                            4));
    };
    // Where a picture lies on a button of the notice, the button shows and takes the click.
    const auto buttonsInFront = [&](QWidget* pic) {
        for (const char* name : {"btn_gskh_ok", "btn_gskh_no"}) {
            QWidget* b = notice()->findChild<QWidget*>(QLatin1String(name));
            const QRect over =
                pic->geometry().intersected(QRect(b->mapTo(F().Pic1, QPoint(0, 0)), b->size()));
            if (over.isEmpty()) continue;
            QWidget* hit = F().Pic1->childAt(over.center());
            if (hit != b && !b->isAncestorOf(hit)) return false;
        }
        return true;
    };
    for (const QSize screen : {QSize(800, 600), QSize(1024, 600), QSize(1280, 720), QSize(1280, 1024)}) {
        SCOPED_TRACE(testing::Message() << screen.width() << "x" << screen.height());
        for (int k = 0; k < 3; ++k) {
            SmallTable(screen);
            LoggedIn = -1;
            Deal();
            gain();
            ASSERT_TRUE(Shown(notice()));
            EXPECT_TRUE(F().Pic1->rect().contains(notice()->geometry()));
            EXPECT_FALSE(notice()->geometry().intersects(F().moveWord1->geometry())) << "the ticker reads on";
            Offer offer = Offers([this](const Frame& fr) { Feed(fr); })[static_cast<size_t>(k)];
            SCOPED_TRACE(offer.name);
            offer.make();
            const std::vector<QWidget*> controls = offer.controls();
            ASSERT_FALSE(controls.empty());
            for (QWidget* c : controls) {
                EXPECT_FALSE(c->geometry().intersects(notice()->geometry())) << c->objectName().toStdString();
                EXPECT_EQ(F().Pic1->childAt(c->geometry().center()), c) << c->objectName().toStdString();
            }
        }
        // The top seat's turn and its claim raise its clock and its claim picture near the notice.
        SmallTable(screen);
        LoggedIn = -1;
        Deal();
        gain();
        Feed(FrameBuild(2, 8, {0, 0, 0, 0x23}));
        Feed(FrameBuild(6, 4));
        ASSERT_TRUE(Shown(F().Time_Img));
        EXPECT_LT(F().Time_Img->y(), F().Pic1->height() / 2) << "the top seat's clock";
        // Its claim picture, as a pung shows it.
        QWidget* said = F().Speak[1];
        said->show();
        said->raise();
        for (QWidget* pic : {said, static_cast<QWidget*>(F().Time_Img), static_cast<QWidget*>(F().Number)})
            EXPECT_TRUE(buttonsInFront(pic)) << pic->objectName().toStdString();
        // Its ready mark, as the next hand's ready shows it, stands on the notice's line: under it.
        QWidget* ready = F().OK[2];
        ready->show();
        ready->raise();
        ASSERT_TRUE(ready->geometry().intersects(notice()->geometry()));
        EXPECT_LT(Z(ready), Z(notice()));
        ready->hide();
        // Wherever the notice stands: its 确定 under the claim picture or the clock, raised as the turn
        // raises them.
        for (QWidget* pic : {said, static_cast<QWidget*>(F().Time_Img)}) {
            const QPoint home = notice()->pos();
            notice()->move(pic->geometry().center() - QPoint(50, 74));
            pic->raise();
            if (pic == F().Time_Img) F().Number->raise();
            EXPECT_TRUE(buttonsInFront(pic)) << pic->objectName().toStdString();
            EXPECT_TRUE(buttonsInFront(F().Number));
            notice()->move(home);
        }
        // The countdown before the next deal, frame by frame, with the notice up.
        gain();
        ASSERT_TRUE(Shown(notice()));
        Feed(FrameBuild(13, 1, {2}));
        for (int frame = 0; frame <= 2; ++frame) {
            QWidget* pic = F().Picture_ani[frame];
            ASSERT_TRUE(Shown(pic)) << frame;
            EXPECT_TRUE(buttonsInFront(pic)) << frame;
            // Wherever a notice stands, the countdown stays under it.
            const QPoint home = notice()->pos();
            notice()->move(pic->geometry().center() - QPoint(50, 74));
            pic->raise();
            ASSERT_TRUE(pic->geometry().intersects(notice()->geometry()));
            EXPECT_LT(Z(pic), Z(notice())) << frame;
            EXPECT_TRUE(buttonsInFront(pic)) << frame;
            notice()->move(home);
            F().Timer_ani_Timer();
        }
    }
}

TEST_F(TableLayersTest, TheShopsBuyButtonStaysOverTheStripsBankBetweenHands) {
    SmallTable();
    Mod_prize_chip::OpenShop(true);
    ASSERT_TRUE(Shown(F().Pic_buy));
    QWidget* buy = F().Img_buy_buy_bt;
    const QRect over =
        F().Bank->geometry().intersected(QRect(buy->mapTo(F().Pic1, QPoint(0, 0)), buy->size()));
    ASSERT_FALSE(over.isEmpty()) << "the bank button lies where the shop's buy button is";
    const std::pair<const char*, std::function<void()>> raises[] = {
        {"goods list with the bank hidden",
         [this] {
             F().Bank->hide();
             Feed(FrameBuild(85));
         }},
        {"the bank brought to the front", [] { F().Bank->raise(); }},
    };
    for (const auto& [name, raise] : raises) {
        SCOPED_TRACE(name);
        raise();
        ASSERT_TRUE(Shown(F().Bank));
        EXPECT_EQ(F().Pic1->childAt(over.center()), buy);
    }
}

// The rules panel that the pool counter's hover shows is raised by nobody: only the layers' restack on its
// show puts it over the tiles the hand raised since it was made, and under an offer that is up.
TEST_F(TableLayersTest, TheRulesShownByThePoolCountersHoverLieOverTheTilesAndUnderTheOffers) {
    for (int k = 0; k < 3; ++k) {
        SmallTable();
        LoggedIn = -1;
        Deal();
        Offer offer = Offers([this](const Frame& fr) { Feed(fr); })[static_cast<size_t>(k)];
        SCOPED_TRACE(offer.name);
        offer.make();
        const std::vector<QWidget*> controls = offer.controls();
        ASSERT_FALSE(controls.empty());
        SideButtons::Lb_prize_MouseMove();
        QWidget* rules = F().Pic_chipinfo;
        ASSERT_TRUE(Shown(rules));
        int tiles = 0;
        for (int i = 0; i < 136; ++i) {
            ResImage* tile = Img(i);
            const QRect over = tile->geometry().intersected(rules->geometry());
            if (!Shown(tile) || over.isEmpty()) continue;
            ++tiles;
            EXPECT_LT(Z(tile), Z(rules)) << i;
        }
        EXPECT_GT(tiles, 0) << "the panel lies where the hand's tiles are";
        for (QWidget* c : controls)
            EXPECT_GT(Z(c), Z(rules)) << c->objectName().toStdString();
    }
}
// The 翡翠兑换 button of the strip and the player's covered tiles, face down in play or turned up at the end:
// neither lies on the other, so the button takes its clicks and every covered tile shows whole.
TEST_F(TableLayersTest, TheJadeButtonLeavesThePlayersCoveredTilesClear) {
    for (const QSize screen :
         {QSize(800, 600), QSize(1024, 600), QSize(1280, 720), QSize(1366, 768), QSize(1280, 1024)}) {
        SCOPED_TRACE(testing::Message() << screen.width() << "x" << screen.height());
        SmallTable(screen);
        LoggedIn = -1;
        Deal();
        // Three offers accepted: three groups, the most a hand covers.
        for (int g = 0; g < 3; ++g) {
            Feed(FrameBuild(8, 1, {0, 0, 0, 2}));
            F().imgKoupai_Click(0);
        }
        ASSERT_EQ(KouPaiNum, 3);
        QWidget* jade = F().ImgJadeExch;
        ASSERT_TRUE(Shown(jade));
        for (const bool turned : {false, true}) {
            SCOPED_TRACE(turned ? "turned up" : "face down");
            if (turned) LayKouPaiTiles(0, KouTiles[0], 12);
            for (int k = 0; k < 12; ++k) {
                ResImage* t = Img(KouImgs[0][k]);
                EXPECT_FALSE(t->geometry().intersects(jade->geometry())) << k;
            }
            EXPECT_EQ(F().Pic1->childAt(jade->geometry().center()), jade);
        }
        EXPECT_FALSE(jade->geometry().intersects(F().Tou[0]->geometry()));
    }
}
