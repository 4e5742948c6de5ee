#include "TableFixture.h"

#include "claims/KouPai.h"
#include "dispatch/HandEnd.h"
#include "link/Frame.h"
#include "platform/WebBrowser.h"
#include "rewards/Mod_prize_chip.h"
#include "ui/table/InputState.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QRect>
#include <QRegion>
#include <algorithm>
#include <cmath>

namespace {
QRect G(QWidget* w) {
    return w->geometry();
}

// The light gold of the wild-tile frame's title, which nothing else of the frame uses.
bool TitleInk(QRgb c) {
    return qAlpha(c) > 128 && qRed(c) > 240 && qGreen(c) > 200 && qBlue(c) < 170;
}

long Area(const QRegion& r) {
    long a = 0;
    for (const QRect& x : r)
        a += static_cast<long>(x.width()) * x.height();
    return a;
}

// What of w shows: its rectangle less every shown sibling stacked above it.
QRegion InSight(QWidget* w) {
    QRegion r(w->geometry());
    const QObjectList& all = w->parentWidget()->children();
    for (qsizetype i = all.indexOf(w) + 1; i < all.size(); ++i)
        if (auto* s = qobject_cast<QWidget*>(all[i]); s && !s->isHidden()) r -= s->geometry();
    return r;
}
} // namespace

// A doubling hand shows its badge, number and small dice on the wild-tile frame's upper part; the
// frame's title must stay clear of all of them at either table size.
TEST(Layout, DoublingGroupLeavesTheWildTileTitleInSight) {
    for (float scale : {1.0f, 0.78125f}) {
        SCOPED_TRACE(scale);
        TableWindow w(scale);
        MainForm& f = w.f();
        const QImage frame =
            f.Orvik->picture().toImage().scaled(f.Orvik->size()).convertToFormat(QImage::Format_ARGB32);
        int ink = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                ink += TitleInk(frame.pixel(x, y));
        ASSERT_GT(ink, 20) << "the frame shows its title";
        f.lblDifen->setText(QStringLiteral("12"));
        for (QWidget* c : {static_cast<QWidget*>(f.imgBeishu), static_cast<QWidget*>(f.lblDifen),
                           static_cast<QWidget*>(f.imgsezi[0]), static_cast<QWidget*>(f.imgsezi[1])}) {
            const QRect over = G(c).translated(-f.Orvik->pos()).intersected(frame.rect());
            int covered = 0;
            for (int y = over.top(); y <= over.bottom(); ++y)
                for (int x = over.left(); x <= over.right(); ++x)
                    covered += TitleInk(frame.pixel(x, y));
            EXPECT_EQ(covered, 0) << c->objectName().toStdString();
        }
    }
}

// The wild-tile frame, the doubling group on it and the clock below it stay whole on the table, whose
// right edge is the screen's at the small size.
TEST(Layout, WildTileFrameAndDoublingGroupStayOnTheTable) {
    for (float scale : {1.0f, 0.78125f}) {
        SCOPED_TRACE(scale);
        TableWindow w(scale);
        MainForm& f = w.f();
        const QRect table = f.Pic1->rect();
        for (QWidget* c : {static_cast<QWidget*>(f.Orvik), static_cast<QWidget*>(f.QV_Image),
                           static_cast<QWidget*>(f.imgBeishu), static_cast<QWidget*>(f.lblDifen),
                           static_cast<QWidget*>(f.Imgwealth), static_cast<QWidget*>(f.lbwealth),
                           static_cast<QWidget*>(f.imgsezi[0]), static_cast<QWidget*>(f.imgsezi[1]),
                           static_cast<QWidget*>(f.Time_Img), static_cast<QWidget*>(f.Number)})
            EXPECT_TRUE(table.contains(G(c))) << c->objectName().toStdString() << " at " << G(c).x() << ","
                                              << G(c).y() << " " << G(c).width() << "x" << G(c).height();
    }
}

// The doubling and wealth numbers stand on the frame's dark brown: their ink must stand out from it.
TEST(Layout, MultiplierNumbersAreReadableOnTheFrame) {
    const auto luminance = [](QRgb c) {
        const auto lin = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
    };
    for (float scale : {1.0f, 0.78125f}) {
        SCOPED_TRACE(scale);
        TableWindow w(scale);
        MainForm& f = w.f();
        f.show();
        for (QLabel* l : {f.lblDifen, f.lbwealth}) {
            l->setText(QStringLiteral("12"));
            l->hide();
            const QImage bare = f.Pic1->grab(G(l)).toImage().convertToFormat(QImage::Format_RGB32);
            l->show();
            const QImage shown = f.Pic1->grab(G(l)).toImage().convertToFormat(QImage::Format_RGB32);
            double best = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) {
                    const double a = luminance(shown.pixel(x, y)), b = luminance(bare.pixel(x, y));
                    best = std::max(best, (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
                }
            EXPECT_GE(best, 4.5) << l->objectName().toStdString();
        }
    }
}

// The seat-shuffle display (turning arrows, caption, the advert page below them) is laid out by the
// continue prompt and shown for the seconds the shuffle takes: it must stay on the table and off the
// player's own card, the portrait, name, gold, title and the prize pool strip, and off the ready marks that
// the other seats show meanwhile.
TEST(Layout, ShuffleDisplayStaysOnTheTableAndOffThePlayersCard) {
    for (float scale : {1.0f, 0.78125f}) {
        SCOPED_TRACE(scale);
        TableWindow w(scale);
        MainForm& f = w.f();
        f.ConnectTableInput();
        Mod_prize_chip::InitPrizeUI();
        ASSERT_TRUE(f.ImgShuffle && f.LblShuffle && f.WebBrowser2 && f.Pic_prize);
        ShuffleAdOn = -1;
        Msg.fill(0);
        Msg[3] = 16;
        Msg[11] = 1;
        Rinfo = MsgHead();
        Rinfo.cmd = 16;
        Cmd_Continue(Rinfo);
        ASSERT_EQ(ShuffleAsk, -1);
        EXPECT_EQ(G(f.WebBrowser2).topLeft(), G(f.ImgShuffle).bottomLeft() + QPoint(0, 1))
            << "the page lies under the picture";
        EXPECT_EQ(f.WebBrowser2->width(), f.ImgShuffle->width());
        // On the small table the prize strip below and the left seat's ready mark above leave the page
        // less room: at least half of it shows.
        EXPECT_GE(f.WebBrowser2->height(), f.ImgShuffle->height() * (scale < 1.0f ? 2 : 3) / 2)
            << "most of the page shows";
        EXPECT_EQ(f.LblShuffle->pos(), f.ImgShuffle->pos() + QPoint(0, int(std::nearbyint(6 * scale))));
        EXPECT_EQ(f.ImgShuffle->x(), int(std::nearbyint(136 * scale)));
        for (QWidget* d : {static_cast<QWidget*>(f.ImgShuffle), static_cast<QWidget*>(f.LblShuffle),
                           static_cast<QWidget*>(f.WebBrowser2)}) {
            EXPECT_TRUE(f.Pic1->rect().contains(G(d))) << d->objectName().toStdString();
            for (QWidget* c : {static_cast<QWidget*>(f.Tou[0]), static_cast<QWidget*>(f.Nid[0]),
                               static_cast<QWidget*>(f.Cash[0]), static_cast<QWidget*>(f.Level[0]),
                               static_cast<QWidget*>(f.img_vip[0]), f.Pic_prize,
                               static_cast<QWidget*>(f.OK[0]), static_cast<QWidget*>(f.OK[1]),
                               static_cast<QWidget*>(f.OK[2]), static_cast<QWidget*>(f.OK[3])})
                EXPECT_FALSE(G(d).intersects(G(c)))
                    << d->objectName().toStdString() << " over " << c->objectName().toStdString();
        }
    }
}

// The jade exchange button, brought to the front as the offer does, beside the player's first covered
// stacks: each covered tile must keep a part of itself in sight, and the button must stay off the player's
// portrait.
TEST(Layout, JadeButtonLeavesTheCoveredTilesAndThePortraitInSight) {
    for (float scale : {1.0f, 0.78125f})
        for (bool lowerInFront : {false, true}) {
            SCOPED_TRACE(testing::Message() << scale << (lowerInFront ? " lower tiles in front" : ""));
            TableWindow w(scale);
            MainForm& f = w.f();
            NewGame::ClearDesk();
            custom[0].First = 4;
            custom[0].sum = 13;
            for (int k = 0; k < 13; ++k) {
                custom[0].mj[4 + k].value = static_cast<int16_t>(0x21 + k % 9);
                custom[0].mj[4 + k].img = static_cast<int16_t>(lowerInFront ? 40 + k : 40 - k);
            }
            KouPai(0, 1);
            f.ImgJadeExch->raise(); // as the offer does
            EXPECT_FALSE(G(f.ImgJadeExch).intersects(G(f.Tou[0])));
            for (int s = 4; s <= 7; ++s) {
                ResImage* t = f.MJ_Image[custom[0].mj[s].img];
                EXPECT_GE(Area(InSight(t)) * 10, static_cast<long>(t->width()) * t->height()) << "slot " << s;
            }
        }
}

TEST(Layout, FullScreenPlaces) {
    TableWindow w(1.0f);
    MainForm& f = w.f();
    EXPECT_EQ(G(f.AnNiu[0]).topLeft(), QPoint(573, 730));
    EXPECT_EQ(G(f.AnNiu[1]).topLeft(), QPoint(648, 699));
    EXPECT_EQ(G(f.AnNiu[4]).topLeft(), QPoint(858, 699));
    EXPECT_EQ(G(f.AnNiu[5]).topLeft(), QPoint(648, 731));
    EXPECT_EQ(G(f.AnNiu[8]).topLeft(), QPoint(858, 731));
    EXPECT_EQ(G(f.Tou[0]), QRect(10, 668, 85, 90));
    EXPECT_EQ(G(f.Tou[2]), QRect(350, 15, 70, 62));
    EXPECT_EQ(G(f.Speak[1]).topLeft(), QPoint(376, 130)); // T 129.6
    EXPECT_EQ(G(f.tsSpeak[1]).topLeft(), G(f.Speak[1]).topLeft());
    EXPECT_EQ(G(f.QV_Image), QRect(952, 169, 36, 56));
    // Multiplier group at its design places.
    EXPECT_EQ(G(f.imgBeishu).topLeft(), QPoint(904, 131));
    EXPECT_EQ(G(f.lblDifen).topLeft(), QPoint(956, 136));
    EXPECT_EQ(G(f.Imgwealth).topLeft(), QPoint(904, 162));
    EXPECT_EQ(G(f.lbwealth).topLeft(), QPoint(956, 167));
    EXPECT_EQ(G(f.imgsezi[0]).topLeft(), QPoint(918, 105));
    EXPECT_EQ(G(f.imgsezi[1]).topLeft(), QPoint(948, 105));
    EXPECT_EQ(G(f.lbfont[2]).topLeft(), QPoint(424, 344));
    // Seat information and the score/rank labels over them.
    EXPECT_EQ(G(f.Nid[0]).topLeft(), QPoint(181, 700));
    EXPECT_EQ(G(f.Level[3]).topLeft(), QPoint(852, 64));
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(G(f.lbl_score[k]).topLeft(), G(f.Cash[k]).topLeft());
        EXPECT_EQ(G(f.lbl_sort[k]).topLeft(), G(f.Level[k]).topLeft());
    }
    // Claim buttons: a gapless row of hidden, disabled buttons showing their normal pictures.
    for (int i = 0; i <= 4; ++i) {
        EXPECT_EQ(G(f.Operation[i]), QRect(358 + 50 * i, 461, 50, 71));
        EXPECT_TRUE(f.Operation[i]->isHidden());
        EXPECT_FALSE(f.Operation[i]->isEnabled());
        EXPECT_EQ(f.Operation[i]->resId(), 141 + 3 * i);
    }
    // Decision clock below the wild-tile frame.
    EXPECT_EQ(G(f.Time_Img).topLeft(), QPoint(f.Orvik->x() - 10, f.Orvik->y() + f.Orvik->height() + 20));
    EXPECT_EQ(G(f.Sysmsg[0]), QRect(312, 696, 281, 13));
    EXPECT_EQ(G(f.Sysmsg[1]), QRect(312, 709, 281, 13));
    EXPECT_EQ(G(f.Chat), QRect(318, 729, 244, 18));
    EXPECT_EQ(G(f.ucAni_BBQS[3]), QRect(752, 262, 65, 65));
    // Toolbar and koupai pictures; settings shows entry 8, not 6.
    EXPECT_EQ(f.AnNiu[0]->resId(), 101);
    EXPECT_EQ(f.AnNiu[2]->resId(), 105);
    EXPECT_EQ(f.AnNiu[3]->resId(), 109);
    EXPECT_EQ(f.AnNiu[8]->resId(), 119);
    EXPECT_EQ(f.imgKoupai[0]->resId(), 121);
    EXPECT_EQ(f.imgKoupai[1]->resId(), 138);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(f.SZ_Image[i]->resId(), 161 + i);
    EXPECT_EQ(f.ImgJadeExch->resId(), 466);
    // Start values of the shared state.
    EXPECT_EQ(AnNiuOff[2], -1);
    for (int i : {0, 1, 3, 4, 5, 6, 7, 8})
        EXPECT_EQ(AnNiuOff[i], 0);
    EXPECT_EQ(ReserveGold, 200.0);
    EXPECT_EQ(ShuffleAdOn, -1);
    EXPECT_EQ(CameraOn, 0);
    // What is visible after the layout.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FALSE(f.Tou[i]->isHidden());
        EXPECT_FALSE(f.Nid[i]->isHidden());
        EXPECT_TRUE(f.OK[i]->isHidden());
    }
    for (int i = 0; i <= 8; ++i)
        EXPECT_FALSE(f.AnNiu[i]->isHidden());
    EXPECT_FALSE(f.Bank->isHidden());
    EXPECT_TRUE(f.vcap1->isHidden());
    EXPECT_TRUE(f.ZhiNan->isHidden());
    EXPECT_EQ(f.MJ_Image[135]->objectName(), "MJ_Image(135)");
}

TEST(Layout, SmallScreenPlaces) {
    TableWindow w(0.78125f);
    MainForm& f = w.f();
    // 447.65625 and 570.3125 before the pixel conversion.
    EXPECT_EQ(G(f.AnNiu[0]).topLeft(), QPoint(448, 570));
    EXPECT_EQ(f.AnNiu[1]->resId(), 381);
    EXPECT_EQ(f.AnNiu[0]->resId(), 101);
    // The wild tile keeps its fixed size and offsets; video frames keep their fixed top.
    EXPECT_EQ(G(f.QV_Image).size(), QSize(36, 56));
    EXPECT_EQ(G(f.QV_Image).topLeft(), f.Orvik->pos() + QPoint(20, 59));
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(f.ImgKuang[k]->y(), 3);
    EXPECT_EQ(G(f.imgBeishu).topLeft(), QPoint(706, 108)); // 706.25, 107.8125
    EXPECT_EQ(G(f.lbwealth).topLeft(), QPoint(755, 143));  // 754.875, 142.96875
    EXPECT_EQ(G(f.imgsezi[1]).topLeft(), QPoint(744, 82)); // 743.625, 81.9375
    EXPECT_EQ(f.lbfont[0]->x(), 321);                      // 321.25
    EXPECT_EQ(f.Level[0]->font().pointSize(), 8);
    EXPECT_NE(f.Cash[0]->font().pointSize(), 8);
    EXPECT_EQ(f.Cash[1]->font().pointSize(), 8);
    // Seat information shrinks with the factors.
    EXPECT_EQ(G(f.Nid[0]).topLeft(), QPoint(141, 547)); // 141.40625, 546.875
    // Clock flush with the wild-tile frame; the countdown two further right in a larger font.
    EXPECT_EQ(f.Time_Img->x(), f.Orvik->x());
    EXPECT_EQ(f.Number->x(), f.Time_Img->x() + 38 + 2);
    EXPECT_EQ(f.Number->font().pointSize(), 12);
    // Ticker lines 13 sy + 2 high from 696 sy - 2.
    EXPECT_EQ(G(f.Sysmsg[0]).y(), 542);
    EXPECT_EQ(G(f.Sysmsg[0]).height(), 12);
    EXPECT_EQ(G(f.Sysmsg[1]).y(), 554);
    // Claim buttons keep a gapless row.
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(f.Operation[i]->x(), f.Operation[i - 1]->x() + f.Operation[0]->width());
}

// The prize strip (pool counter, bet box and its buttons, cigarettes owned, shop and rules buttons) stands
// wholly on the screen at every size, clear of the toolbar, the chat lines, the player's card and hand
// and of the room bar it adjoins; the full-size table keeps its place. The shop it opens ends on the
// screen too.
TEST(Layout, PrizeStripStandsOnTheScreenClearOfTheTable) {
    struct Case {
        QSize screen;
        QRect strip;
    } cases[] = {
        {{800, 600}, QRect(81, 511, 412, 26)}, // 81.25, 510.9375, 412.5, 25.78125
        {{1024, 600}, QRect(81, 511, 412, 26)},
        {{1280, 720}, QRect(81, 511, 412, 26)},
        {{1280, 1024}, QRect(104, 654, 528, 33)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.width() << "x" << c.screen.height());
        TableWindow w(c.screen.height() >= 768 ? 1.0f : 0.78125f);
        MainForm& f = w.f();
        f.FitWindow(c.screen.width(), c.screen.height());
        NewGame::ClearDesk();
        Mod_prize_chip::InitPrizeUI();
        NewPrizePool = 123456;
        Mod_prize_chip::RollPrizePool();
        f.Lb_mysmoke->setText(QStringLiteral("9999"));
        Mod_prize_chip::WriteBetBox(QStringLiteral("99"));
        QWidget* strip = f.Pic_prize;
        ASSERT_FALSE(strip->isHidden());
        EXPECT_EQ(G(strip), c.strip);
        // The table picture's part of the screen.
        const QRect screen = QRect(-f.Pic1->pos(), c.screen).intersected(f.Pic1->rect());
        EXPECT_TRUE(screen.contains(G(strip)));
        for (QWidget* k : strip->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (k->isHidden()) continue;
            EXPECT_TRUE(strip->rect().contains(G(k))) << k->objectName().toStdString();
            if (auto* l = qobject_cast<QLabel*>(k)) {
                EXPECT_LE(l->sizeHint().width(), l->width() + 1) << k->objectName().toStdString() << " cut";
            }
        }
        std::vector<QWidget*> around = {f.imgLocation,  f.imgword1, f.imgword2,  f.Bank,     f.Location,
                                        f.bt_prizesort, f.Chat,     f.Sysmsg[0], f.Sysmsg[1]};
        for (int i = 0; i <= 8; ++i)
            around.push_back(f.AnNiu[i]);
        for (QWidget* k : {static_cast<QWidget*>(f.Tou[0]), static_cast<QWidget*>(f.Nid[0]),
                           static_cast<QWidget*>(f.Cash[0]), static_cast<QWidget*>(f.Level[0])})
            around.push_back(k);
        for (QWidget* k : around)
            EXPECT_FALSE(G(strip).intersects(G(k))) << k->objectName().toStdString();
        // The pointer over the pool counter shows the rules; just past its last place it does not.
        const auto hover = [&](QPoint at) {
            f.Pic_chipinfo->hide();
            QMouseEvent e(QEvent::MouseMove, QPointF(at), QPointF(strip->mapToGlobal(at)), Qt::NoButton, {},
                          Qt::NoModifier);
            QApplication::sendEvent(strip, &e);
            return !f.Pic_chipinfo->isHidden();
        };
        const QRect last = G(f.Lb_prize[11]);
        EXPECT_TRUE(hover(QPoint(last.left() - 2, last.center().y())));
        EXPECT_FALSE(hover(QPoint(last.right() + 10, last.center().y())));
        // The player's fourteen tiles with the drawn one set apart.
        const double s = ScaleX;
        const QRect hand(custom[0].HandX, custom[0].HandY, int(std::lround(14.5 * 48 * s)),
                         int(std::lround(78 * s)));
        EXPECT_FALSE(G(strip).intersects(hand));

        Mod_prize_chip::OpenShop(true);
        EXPECT_TRUE(screen.contains(G(f.Pic_buy))) << G(f.Pic_buy).y() << " + " << G(f.Pic_buy).height();
        if (ScaleX == 1.0f) {
            EXPECT_EQ(G(f.Pic_buy), QRect(408, 376, 276, 232));
        }
    }
}
