#include "ai/Side.h"
#include "link/MainForm.h"
#include "platform/PictureStore.h"
#include "platform/ResImage.h"
#include "table/Image_Resource.h"
#include "table/NewGame.h"
#include "table/SeatRec.h"

#include <gtest/gtest.h>

TEST(SideSortTiles, SuitsDescendingNumbersAscending) {
    int16_t t[6] = {0x11, 0x81, 0x23, 0x42, 0x21, 0x77};
    Side::SortTiles(t, 5);
    const int16_t want[6] = {0x81, 0x42, 0x21, 0x23, 0x11, 0x77}; // entry 5 untouched
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(t[i], want[i]) << i;

    // Only the low byte's nibbles are the key.
    int16_t h[2] = {0x111, 0x0281};
    Side::SortTiles(h, 2);
    EXPECT_EQ(h[0], 0x0281);

    for (uint8_t n : {0, 1}) {
        int16_t one[2] = {0x11, 0x81};
        Side::SortTiles(one, n);
        EXPECT_EQ(one[0], 0x11);
        EXPECT_EQ(one[1], 0x81);
    }
}

class TakeWallTileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MainForm::destroyInstance();
        PictureStore::InstallStandIns([](int id) { return id >= 101 && id <= 9999; });
        Image_Resource::InitResIds();
        NewGame::InitDeskLayout();
        NewGame::InitDeskPanels();
        ScaleX = ScaleY = 1.0f;
        for (int p = 0; p < 136; ++p)
            MainForm::instance().MJ_Image[p]->setGeometry(p * 5, 300 + p, 30, 36);
    }
    void TearDown() override {
        MainForm::destroyInstance();
        PictureStore::UninstallStandIns();
    }
    static ResImage* Img(int p) { return MainForm::instance().MJ_Image[p]; }
};

TEST_F(TakeWallTileTest, LaysTheTileFaceUpInTheTailSidesView) {
    const struct {
        int tail;
        int w, h, top;
        int view;
    } cases[] = {{10, 36, 50, 22, 0}, {40, 48, 35, 20, 1}, {70, 30, 36, 16, 2}, {135, 48, 35, 20, 3}};
    for (auto c : cases) {
        WallTail = static_cast<int16_t>(c.tail);
        JokerExtra = 0x45; // 5万
        Side::TakeWallTile(20);
        ResImage* img = Img(20);
        EXPECT_EQ(img->size(), QSize(c.w, c.h)) << c.tail;
        EXPECT_EQ(img->pos(), QPoint(Img(c.tail)->x(), Img(c.tail)->y() - c.top)) << c.tail;
        EXPECT_EQ(img->resId(), TilePicIds[static_cast<size_t>(c.view * 36 + 2 * 9 + 5 - 1)].toInt())
            << c.tail;
        EXPECT_FALSE(img->isHidden());
    }
}

TEST_F(TakeWallTileTest, WithoutAWildTileItLiesFaceDown) {
    WallTail = 70;
    for (int16_t extra : {0, 0x1A, 0x30, 100}) {
        JokerExtra = extra;
        Side::TakeWallTile(5);
        EXPECT_EQ(Img(5)->resId(), TilePicIds[2 * 36 + 8].toInt()) << extra;
    }
}

TEST_F(TakeWallTileTest, StackingFollowsTheTailsParity) {
    JokerExtra = 0x11;
    QWidget* parent = Img(0)->parentWidget();
    WallTail = 41; // odd: order unchanged
    Img(7)->lower();
    Side::TakeWallTile(7);
    EXPECT_NE(parent->children().last(), Img(7));
    WallTail = 42;
    Side::TakeWallTile(7);
    EXPECT_EQ(parent->children().last(), Img(7));
}

class ShowDrawTest : public TakeWallTileTest {
  protected:
    void SetUp() override {
        TakeWallTileTest::SetUp();
        NewGame::InitGameData();
        custom[0].seat = 2; // relative seats 1, 2, 3 are bits 1, 8, 4
        for (int k = 1; k <= 3; ++k)
            custom[k].seat = SeatBitOfRel(k);
        for (int k = 0; k < 4; ++k) {
            custom[k].HandX = static_cast<int16_t>(300 + 10 * k);
            custom[k].HandY = static_cast<int16_t>(200 + 10 * k);
        }
        WallHead = 96;
        WallTail = 94;
        DrawPending = -1;
        JokerCard = -1;
    }
    static int Back(int view) { return TilePicIds[static_cast<size_t>(view * 36 + 7)].toInt(); }
};

TEST_F(ShowDrawTest, WatchedPlayersDealFromTheHeadShowsStandingBacks) {
    int16_t v[4] = {0x111, 0x22, 0x33, 0x44};
    Side::ShowDraw(2, 4, v);
    EXPECT_EQ(WallHead, 100);
    EXPECT_EQ(custom[0].sum, 4);
    for (int i = 0; i < 4; ++i) {
        const MJSlot& s = custom[0].mj[4 + i];
        EXPECT_EQ(s.img, 96 + i);
        EXPECT_EQ(s.state, 1);
        EXPECT_EQ(s.value, v[i] & 255); // kept, never shown
        ResImage* img = Img(96 + i);
        EXPECT_EQ(img->resId(), Back(0));
        EXPECT_EQ(img->size(), QSize(48, 78));
        EXPECT_EQ(img->pos(), QPoint(300 + (4 + i) * 48, 200));
    }
    EXPECT_EQ(DrawPending, -1);
}

TEST_F(ShowDrawTest, OtherSeatsStackTheirColumnsAndKeepTheirCodes) {
    custom[1].mj[4].value = 0x55;
    int16_t v[4] = {0x11, 0x12, 0x13, 0x14};
    Side::ShowDraw(1, 4, v); // left seat
    EXPECT_EQ(custom[1].mj[4].value, 0x55);
    EXPECT_EQ(Img(96)->pos(), QPoint(310 - 4 * 5, 210 + 4 * 35 / 2));
    EXPECT_EQ(Img(96)->resId(), Back(1));
    Side::ShowDraw(4, 4, v);                              // right seat
    EXPECT_EQ(Img(100)->pos(), QPoint(330 - 5 * 5, 142)); // 230 - 87.5, half to even
    EXPECT_EQ(Img(100)->resId(), Back(3));
    Side::ShowDraw(8, 4, v); // opposite seat runs to the left
    EXPECT_EQ(Img(104)->pos(), QPoint(320 - 4 * 36, 220));
    EXPECT_EQ(WallHead, 108);
}

TEST_F(ShowDrawTest, ReplacementTilesComeFromTheTailStackByStack) {
    const std::pair<int, int> steps[] = {{0, 1}, {1, 134}, {134, 135}, {135, 132}};
    int16_t v[4] = {0, 0, 0, 0x23};
    for (auto [from, to] : steps) {
        WallTail = static_cast<int16_t>(from);
        DrawPending = 0;
        Side::ShowDraw(4, 1, v);
        EXPECT_EQ(WallTail, to);
        EXPECT_EQ(DrawPending, -1);
    }
    EXPECT_EQ(WallHead, 96);
    WallHead = 135;
    Side::ShowDraw(4, 1, v);
    EXPECT_EQ(WallHead, 0);
}

TEST_F(ShowDrawTest, WatchedPlayersDrawStandsApartOnceAWildTileIsNamed) {
    int16_t deal[4] = {0x11, 0x12, 0x13, 0x14};
    Side::ShowDraw(2, 4, deal);
    int16_t v[4] = {0, 0, 0, 0x29};
    Side::ShowDraw(2, 1, v); // no wild tile named yet: beside the row
    EXPECT_EQ(Img(100)->x(), 300 + 8 * 48);
    EXPECT_EQ(custom[0].mj[8].value, 0x29);
    JokerCard = 100;
    Img(96)->move(0, 0);
    Side::ShowDraw(2, 1, v); // the row is closed up, the drawn tile half a tile apart
    EXPECT_EQ(Img(96)->pos(), QPoint(300 + 4 * 48, 200));
    EXPECT_EQ(Img(101)->x(), 300 + 9 * 48 + 24);
}

TEST_F(ShowDrawTest, SizesAtTheSmallScale) {
    ScaleX = ScaleY = 0.78125f;
    int16_t v[4] = {};
    Side::ShowDraw(1, 4, v);
    const QSize want[4] = {{38, 61}, {27, 52}, {28, 39}, {27, 52}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(QSize(mjWidth[i], mjHeight[i]), want[i]) << i;
    ScaleX = ScaleY = 1.0f;
}

TEST_F(ShowDrawTest, TilesBeyondTheSlotsAreNotLaid) {
    custom[2].sum = 15; // slots 4..18 taken: four more would pass slot 20
    int16_t v[4] = {};
    Side::ShowDraw(8, 4, v);
    EXPECT_EQ(custom[2].sum, 15);
    EXPECT_EQ(WallHead, 96);
    Side::ShowDraw(8, 1, v);
    EXPECT_EQ(custom[2].sum, 16);
}
