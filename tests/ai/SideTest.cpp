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
