/*
 * Checks how a watched table is kept and drawn: sorting tile codes, turning up a wall tile, and
 * laying draws, discards and claims for the seats. The fixtures build on one another: the first
 * spreads out 136 wall pictures, the next places four seats, and the last deals twelve tiles to
 * each through ShowDraw itself. The calls work on shared globals: WallHead and WallTail mark the
 * next tile, DrawPending selects the end, custom holds the hands, and lastOutImg ties a claim to
 * the discard before it. A discard therefore has to be shown before the claim that takes it.
 */
#include "ai/Side.h"
#include "dispatch/Snapshot.h"
#include "dispatch/UserDetail.h"
#include "link/MainForm.h"
#include "platform/Clock.h"
#include "platform/PictureStore.h"
#include "platform/ResImage.h"
#include "platform/SoundDevice.h"
#include "table/Image_Resource.h"
#include "table/Mod_Resource.h"
#include "table/Mod_Sound.h"
#include "table/NewGame.h"
#include "table/SeatRec.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

// The high nibble sorts descending and the low one ascending. The sixth entry lies past the count
// of 5; were it sorted too, 0x77 would land between 0x81 and 0x42.
TEST(SideSortTiles, SuitsDescendingNumbersAscending) {
    int16_t t[6] = {0x11, 0x81, 0x23, 0x42, 0x21, 0x77};
    Side::SortTiles(t, 5);
    const int16_t want[6] = {0x81, 0x42, 0x21, 0x23, 0x11, 0x77}; // entry 5 untouched
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(t[i], want[i]) << i;

    // Only the low byte's nibbles are the key.
    int16_t h[2] = {0x111, 0x0281};
    // 0x0281 sorts as 0x81 and 0x111 as 0x11, while the entries themselves move with their upper
    // bits intact.
    Side::SortTiles(h, 2);
    EXPECT_EQ(h[0], 0x0281);

    // Counts of 0 and 1 must leave the array alone, although 0x81 would come before 0x11 if both
    // entries were sorted.
    for (uint8_t n : {0, 1}) {
        int16_t one[2] = {0x11, 0x81};
        Side::SortTiles(one, n);
        EXPECT_EQ(one[0], 0x11);
        EXPECT_EQ(one[1], 0x81);
    }
}

// Gives each of the 136 wall pictures its own position, x = 5p and y = 300 + p, so that a tile
// laid next to the wrong picture shows up in the coordinates.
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

// The four tails fall one into each run of 34 pictures, and the view changes with the run. For
// tail 10 the tile must lie at (50, 310 - 22); for tail 40 the picture index is 1 x 36 + 2 x 9 + 5
// - 1 = 58. The same picture 20 is reused, so size, place and face must be set afresh on each
// call.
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

// None of these values names a tile: 0 is empty, 0x1A has number 10, and 0x30 and 100 (0x64) have
// no suit in their high nibble. Each must give entry 8 of view 2, the face-down back.
TEST_F(TakeWallTileTest, WithoutAWildTileItLiesFaceDown) {
    WallTail = 70;
    for (int16_t extra : {0, 0x1A, 0x30, 100}) {
        JokerExtra = extra;
        Side::TakeWallTile(5);
        EXPECT_EQ(Img(5)->resId(), TilePicIds[2 * 36 + 8].toInt()) << extra;
    }
}

// Qt keeps sibling widgets in stacking order in the parent's child list, with the front one last.
// Lowering picture 7 first makes a raise visible: an odd tail must not bring it to the end, an
// even one must.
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

// Seats four players with the watched one at bit 2. Each hand origin differs by 10 in x and y, so
// an expected position also tells whose origin was used.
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
    // Entry 7 of each view's 36 pictures is the standing back; entry 8 is the one lying face down.
    static int Back(int view) { return TilePicIds[static_cast<size_t>(view * 36 + 7)].toInt(); }
};

// Bit 2 is the watched seat, and four tiles move the head from 96 to 100. The codes are cut to
// their low byte, 0x111 becoming 0x11, and the first tile stands in slot 4 at 300 + 4 x 48 = 492.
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
    // A marker in the first slot to be dealt: for another seat ShowDraw must lay the picture
    // without writing the code it was given.
    custom[1].mj[4].value = 0x55;
    int16_t v[4] = {0x11, 0x12, 0x13, 0x14};
    Side::ShowDraw(1, 4, v); // left seat
    EXPECT_EQ(custom[1].mj[4].value, 0x55);
    // Each slot shifts 5 to the left and half a tile height down, so slot 4 lies at (290, 210 +
    // 70).
    EXPECT_EQ(Img(96)->pos(), QPoint(310 - 4 * 5, 210 + 4 * 35 / 2));
    EXPECT_EQ(Img(96)->resId(), Back(1));
    Side::ShowDraw(4, 4, v);                              // right seat
    // The right seat runs upwards and counts one step more: slot 4 is 5 steps of 17.5 above 230.
    EXPECT_EQ(Img(100)->pos(), QPoint(330 - 5 * 5, 142)); // 230 - 87.5, half to even
    EXPECT_EQ(Img(100)->resId(), Back(3));
    Side::ShowDraw(8, 4, v); // opposite seat runs to the left
    EXPECT_EQ(Img(104)->pos(), QPoint(320 - 4 * 36, 220));
    EXPECT_EQ(WallHead, 108);
}

// A wall stack is a pair of pictures, an even one and the odd one after it. The tail takes the
// even one first, then the odd one, then steps to the stack before: 134, 135, 132. From 1 it wraps
// round to 134.
TEST_F(ShowDrawTest, ReplacementTilesComeFromTheTailStackByStack) {
    const std::pair<int, int> steps[] = {{0, 1}, {1, 134}, {134, 135}, {135, 132}};
    int16_t v[4] = {0, 0, 0, 0x23};
    for (auto [from, to] : steps) {
        WallTail = static_cast<int16_t>(from);
        // 0 asks for a tile from the tail. ShowDraw sets it back to -1 after the draw, so each
        // step has to ask again.
        DrawPending = 0;
        Side::ShowDraw(4, 1, v);
        EXPECT_EQ(WallTail, to);
        EXPECT_EQ(DrawPending, -1);
    }
    EXPECT_EQ(WallHead, 96);
    // DrawPending is -1 again by now, so this draw comes from the head, which wraps from 135 to 0.
    WallHead = 135;
    Side::ShowDraw(4, 1, v);
    EXPECT_EQ(WallHead, 0);
}

TEST_F(ShowDrawTest, WatchedPlayersDrawStandsApartOnceAWildTileIsNamed) {
    int16_t deal[4] = {0x11, 0x12, 0x13, 0x14};
    Side::ShowDraw(2, 4, deal);
    // The code of a single drawn tile is read from the fourth entry, hence the zeros before it.
    int16_t v[4] = {0, 0, 0, 0x29};
    Side::ShowDraw(2, 1, v); // no wild tile named yet: beside the row
    EXPECT_EQ(Img(100)->x(), 300 + 8 * 48);
    EXPECT_EQ(custom[0].mj[8].value, 0x29);
    JokerCard = 100;
    // Displaced on purpose: only a draw that lays out the whole row again brings picture 96 back
    // to slot 4.
    Img(96)->move(0, 0);
    Side::ShowDraw(2, 1, v); // the row is closed up, the drawn tile half a tile apart
    EXPECT_EQ(Img(96)->pos(), QPoint(300 + 4 * 48, 200));
    // The second drawn tile takes slot 9, at 300 + 432, plus half of the 48 width as a gap.
    EXPECT_EQ(Img(101)->x(), 300 + 9 * 48 + 24);
}

// A draw for one seat must set the sizes of all four views. They are rounded to the nearest pixel:
// 35 x 0.78125 = 27.3 gives 27, and 66 x 0.78125 = 51.6 gives 52.
TEST_F(ShowDrawTest, SizesAtTheSmallScale) {
    ScaleX = ScaleY = 0.78125f;
    int16_t v[4] = {};
    Side::ShowDraw(1, 4, v);
    const QSize want[4] = {{38, 61}, {27, 52}, {28, 39}, {27, 52}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(QSize(mjWidth[i], mjHeight[i]), want[i]) << i;
    // TearDown does not restore the scale, so it is put back here for later tests.
    ScaleX = ScaleY = 1.0f;
}

// A deal that does not fit is refused as a whole: slots 19 and 20 are free, yet neither the count
// nor WallHead moves. A single tile still fits into slot 19.
TEST_F(ShowDrawTest, TilesBeyondTheSlotsAreNotLaid) {
    custom[2].sum = 15; // slots 4..18 taken: four more would pass slot 20
    int16_t v[4] = {};
    Side::ShowDraw(8, 4, v);
    EXPECT_EQ(custom[2].sum, 15);
    EXPECT_EQ(WallHead, 96);
    Side::ShowDraw(8, 1, v);
    EXPECT_EQ(custom[2].sum, 16);
}

// Discards and claims of a watched table, laid on hands dealt by ShowDraw.
class WatchedTableTest : public ShowDrawTest {
  protected:
    void SetUp() override {
        ShowDrawTest::SetUp();
        // The fake clock adds up pauses instead of waiting, which lets the claim tests compare
        // them in milliseconds.
        Clock::InstallFake();
        WatchDealt = 0;
        WatchDiscard = 90; // a wall picture no hand took: it comes to the front after every discard
        SoundOn = 0;
        OutRowCount = 0;
        lastOutImg = -1;
        for (int k = 0; k < 4; ++k) {
            custom[k].OutX = custom[k].OutX0 = static_cast<int16_t>(500 + 10 * k);
            custom[k].OutY = custom[k].OutY0 = static_cast<int16_t>(400 + 10 * k);
        }
        int16_t v[4] = {};
        // Three rounds of four tiles for four seats take 48 pictures: 96 to 135, then 0 to 7.
        // Picture 90 therefore stays in the wall, and each seat holds 12 tiles.
        for (int rep = 0; rep < 3; ++rep)
            for (uint8_t bit : {1, 2, 4, 8})
                Side::ShowDraw(bit, 4, v);
        // A bubble is hidden again before ShowClaim returns, so it can only be caught while the
        // table repaints during the pause.
        Clock::SetRepaintHook([this] {
            for (int i = 0; i < 3; ++i)
                if (!MainForm::instance().Speak[i]->isHidden())
                    shownBubble = MainForm::instance().Speak[i]->resId();
        });
    }
    void TearDown() override {
        // The hook holds a pointer to this fixture and has to go before the fixture does.
        Clock::SetRepaintHook({});
        Clock::UninstallFake();
        ShowDrawTest::TearDown();
    }
    // Seat bits of the relative seats (the watched player sits at bit 2).
    static uint8_t Bit(int rel) { return rel == 0 ? 2 : SeatBitOfRel(rel); }
    int shownBubble = -1;
};

// OutX and OutY name the place of the next discard. After eight tiles the position along the row
// is back at its start and the other axis has moved one row on, for seat 0 from y 400 to 368.
// Eight discards also take the hand from 12 tiles to 4.
TEST_F(WatchedTableTest, EachSeatsNinthDiscardStartsTheNextRow) {
    const QPoint start[4] = {{500, 400 - 32}, {510 + 43, 410}, {520, 420 + 22}, {530 - 43, 430}};
    for (int rel = 0; rel < 4; ++rel) {
        for (int i = 0; i < 8; ++i)
            Side::ShowDiscard(Bit(rel), 0x21, -1);
        EXPECT_EQ(QPoint(custom[rel].OutX, custom[rel].OutY), start[rel]) << rel;
        EXPECT_EQ(custom[rel].sum, 4) << rel;
        // The view's hand size is back; view 2 one unit wider than dealt.
        const QSize hand[4] = {{48, 78}, {35, 66}, {37, 50}, {35, 66}};
        EXPECT_EQ(QSize(mjWidth[rel], mjHeight[rel]), hand[rel]) << rel;
    }
    // Seat 3's row: the earlier tile of a row lies in front of the later ones.
    ASSERT_EQ(OutRowCount, 8);
    // The index in the parent's child list serves as depth: a higher index lies further in front.
    const auto z = [](int img) { return Img(img)->parentWidget()->children().indexOf(Img(img)); };
    for (int k = 0; k + 1 < 8; ++k)
        EXPECT_GT(z(OutRowImg[k]), z(OutRowImg[k + 1])) << k;
}

TEST_F(WatchedTableTest, DiscardsThatDoNotFitLayNothing) {
    // A full row record: the 25th tile of seat 3 is laid but neither recorded nor written past the record.
    OutRowCount = 24;
    // A filler that shows any write into the full record.
    for (auto& e : OutRowImg)
        e = 7;
    // A wrong value on purpose, so that 530 below proves the 25th tile was laid.
    OutPosX = 1;
    Side::ShowDiscard(Bit(3), 0x21, -1);
    EXPECT_EQ(OutRowCount, 24);
    for (int16_t e : OutRowImg)
        EXPECT_EQ(e, 7);
    EXPECT_EQ(OutPosX, 530);
    EXPECT_EQ(Img(lastOutImg)->pos(), QPoint(530, 430));

    // No concealed tile left, a tile code 0, a frame without a seat: no picture moves.
    custom[2].sum = 0;
    const int16_t last = lastOutImg;
    Side::ShowDiscard(Bit(2), 0x21, -1);
    EXPECT_EQ(lastOutImg, last);
    EXPECT_EQ(custom[2].sum, 0);
    EXPECT_EQ(custom[2].OutX, 520);
    EXPECT_EQ(OutSeat, -1) << "no discard to claim";
    // Code 0 is no tile: it is noted in lastOutMJ, but the hand keeps its 12 tiles.
    Side::ShowDiscard(Bit(1), 0, -1);
    EXPECT_EQ(lastOutMJ, 0);
    EXPECT_EQ(custom[1].sum, 12);
    // 3 joins the bits of two seats and so names no single one. lastOutMJ keeping its 0 shows that
    // the call stopped before noting 0x21.
    Side::ShowDiscard(3, 0x21, -1);
    EXPECT_EQ(lastOutMJ, 0);
}

// The last two digits of the file name give suit and number, but the suit digit is not always the
// code's own nibble: 万5 (0x45) is 85 and 筒3 (0x83) is 43, while 条7 (0x27) stays 27.
TEST_F(WatchedTableTest, DiscardVoiceNamesWanEightAndTongFour) {
    QTemporaryDir voices;
    CommonPath = voices.path() + QStringLiteral("/");
    Detail[1].voice1 = QStringLiteral("27");
    Detail[1].voice2 = QStringLiteral("20");
    Detail[1].sex = 0;
    Detail[1].voiceSex = 2;
    for (const char* name : {"v272002"
                             "85.wav",
                             "v272002"
                             "43.wav",
                             "v272002"
                             "27.wav"}) {
        QFile f(CommonPath + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length is given because the literal contains zero bytes, which would otherwise end
        // it after five characters.
        f.write(QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16));
    }
    SoundDevice::InstallFake(true);
    SoundDevice::Open();
    SoundOn = -1;
    for (auto [tile, file] : {std::pair{0x45, "85.wav"}, {0x83, "43.wav"}, {0x27, "27.wav"}}) {
        Side::ShowDiscard(Bit(1), static_cast<int16_t>(tile), -1);
        EXPECT_EQ(SoundDevice::EffectFile(), CommonPath + QStringLiteral("v272002") + file);
    }
    SoundDevice::UninstallFake();
    SoundOn = 0;
}

// Each case brings one limit into play and then claims. The seat's counts, its slots and the
// geometry of its pictures must come out as they went in.
TEST_F(WatchedTableTest, ClaimsThatDoNotFitChangeNoTile) {
    struct Case {
        const char* what;
        int16_t kind;
        int rel;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"chow past the last slot", 4, 1, [] { custom[1].meldTop = 21; }},
        {"pung from one tile", 8, 2, [] { custom[2].sum = 1; }},
        {"kong without a known discard", 16, 3, [] { lastOutImg = -1; }},
        {"fifth red dragon set aside", 64, 1, [] { custom[1].dealCount1 = 4; }},
        {"fifth wild tile set aside", 64, 3, [] { custom[3].dealCount2 = 4; }},
        {"no concealed tile", 64, 2, [] { custom[2].sum = 0; }},
        // The claimed discard was never laid: the one before it stays in its row.
        {"pung of a discard that was not laid", 8, 1,
         [] {
             const int16_t sum = custom[3].sum;
             // With no concealed tile the discard lays nothing, so lastOutImg still names the
             // earlier discard, which this pung must not take. The count is restored at once, so
             // only the discard sees the empty hand.
             custom[3].sum = 0;
             Side::ShowDiscard(Bit(3), 0x21, -1);
             custom[3].sum = sum;
         }},
    };
    JokerCard = 0x29;
    for (const Case& c : cases) {
        Side::ShowDiscard(Bit(0), 0x21, -1); // a discard to claim
        c.arrange();
        // Copied after arrange, so the comparison starts from the limit itself and not from the
        // dealt hand.
        const SeatRec before = custom[c.rel];
        std::vector<QRect> pics;
        for (const MJSlot& s : before.mj)
            pics.push_back(s.img >= 0 ? Img(s.img)->geometry() : QRect());
        int16_t tiles[3] = {0x21, 0x22, 0x23};
        // Kind 64 needs a tile to set aside: 0x15 is the red dragon, 0x29 equals JokerCard.
        if (c.kind == 64) tiles[2] = c.rel == 1 ? 0x15 : 0x29;
        Side::ShowClaim(c.kind, Bit(c.rel), tiles);
        const SeatRec& after = custom[c.rel];
        EXPECT_EQ(after.sum, before.sum) << c.what;
        EXPECT_EQ(after.First, before.First) << c.what;
        EXPECT_EQ(after.meldTop, before.meldTop) << c.what;
        EXPECT_EQ(after.dealCount1 + after.dealCount2, before.dealCount1 + before.dealCount2) << c.what;
        for (int k = 0; k < kSlots; ++k) {
            EXPECT_EQ(after.mj[k].img, before.mj[k].img) << c.what << " slot " << k;
            if (before.mj[k].img >= 0) {
                EXPECT_EQ(Img(before.mj[k].img)->geometry(), pics[k]) << c.what;
            }
        }
        // The copy still holds what arrange changed, so the lines after it put the fields back to
        // their dealt values for the next case.
        custom[c.rel] = before;
        custom[c.rel].meldTop = c.rel == 0 ? 3 : 4;
        custom[c.rel].sum = 12;
        custom[c.rel].dealCount1 = custom[c.rel].dealCount2 = 0;
    }
}

TEST_F(WatchedTableTest, RedDragonAndWildTileGoToTheirColumns) {
    JokerCard = 0x29;
    SeatRec& c = custom[1];
    int16_t red[3] = {0x15, 0x15, 0x15}, wild[3] = {0x29, 0x29, 0x29};
    // The tile set aside is the rightmost concealed one, here slot 4 + 12 - 1 = 15. For another
    // seat its code is not known, so the picture gets its face from the claim.
    const int redImg = c.mj[c.First + c.sum - 1].img;
    Side::ShowClaim(64, Bit(1), red);
    EXPECT_EQ(c.sum, 11);
    EXPECT_EQ(c.dealCount1, 1);
    EXPECT_EQ(DealImg[1][0], redImg);
    EXPECT_EQ(c.mj[0].img, redImg) << "the first red dragon also fills slot 0";
    EXPECT_EQ(Img(redImg)->pos(), QPoint(c.HandX, c.HandY));
    // View 1 starts at 36, and honour 5 adds 5 - 1.
    EXPECT_EQ(Img(redImg)->resId(), TilePicIds[36 + 4].toInt());
    EXPECT_EQ(DrawPending, 0) << "the replacement comes from the tail";
    const int wildImg = c.mj[c.First + c.sum - 1].img;
    Side::ShowClaim(64, Bit(1), wild);
    EXPECT_EQ(c.dealCount2, 1);
    // One row of DealImg serves both columns: red dragons from entry 0, wild tiles from entry 4,
    // which leaves room for four of each.
    EXPECT_EQ(DealImg[1][4], wildImg);
    EXPECT_EQ(Img(wildImg)->pos(), QPoint(c.HandX - 5, c.HandY + 35 - 17));
}

// Claims of other seats pause 2000 ms whether or not a bubble is shown. For kind 64 the bubble
// depends on the tile: 0x29 equals JokerCard and gives 489, any other tile here gives 498.
TEST_F(WatchedTableTest, BubblesAndPausesOfOtherSeatsClaims) {
    Side::ShowDiscard(Bit(0), 0x21, -1);
    WatchDealt = -1;
    JokerCard = 0x29;
    struct Case {
        int16_t kind;
        int rel;
        int16_t tile;
        int64_t pause;
        int bubble;
    };
    const Case cases[] = {
        {2, 1, 0x21, 2000, -1},   // a kind without a picture shows no bubble, yet pauses
        {1, 2, 0x21, 2000, -1},   // a pass: the pause alone
        {64, 3, 0x21, 2000, 498}, // the added kong's own bubble
        {64, 2, 0x29, 2000, 489}, // the wild-tile kong's
        {32, 1, 0x21, 2000, 186}, // the concealed kong's
        {8, 0, 0x21, 0, -1},      // the watched player's claim: no bubble, no pause
    };
    for (const Case& c : cases) {
        shownBubble = -1;
        // The fake clock's total keeps growing over the cases, so each one measures the
        // difference.
        const int64_t before = Clock::FakePausedMs();
        int16_t tiles[3] = {c.tile, c.tile, c.tile};
        Side::ShowClaim(c.kind, Bit(c.rel), tiles);
        EXPECT_EQ(Clock::FakePausedMs() - before, c.pause) << c.kind << " " << c.rel;
        EXPECT_EQ(shownBubble, c.bubble) << c.kind << " " << c.rel;
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(MainForm::instance().Speak[i]->isHidden());
    }
}
