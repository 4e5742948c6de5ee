// Windows and notices drawn on the table stay above the tiles that the hand raises after them: the contest
// notice of a small match table over the discards that follow it, and the cigarette shop over a
// spectator's enlarged discard in the middle of the full-size table.
#include "SeatsFixture.h"

#include <QRect>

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

    // The round ends with a contest place: the notice comes up in the middle of the table.
    Feed(FrameBuild(86).le(16, 4, 2).le(18, 1, 4));
    QWidget* notice = F().pic_gskh_back;
    ASSERT_TRUE(Shown(notice));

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
