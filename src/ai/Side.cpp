#include "ai/Side.h"

#include "link/MainForm.h"
#include "table/SeatRec.h"
#include "table/TileImages.h"

#include <cmath>
#include <utility>

int16_t JokerExtra = 0;

namespace Side {

void SortTiles(int16_t* tiles, uint8_t n) {
    if (!tiles || n < 2) return;
    const auto suit = [](int16_t c) { return (c >> 4) & 15; };
    const auto num = [](int16_t c) { return c & 15; };
    for (int i = 0; i + 1 < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            const int si = suit(tiles[i]), sj = suit(tiles[j]);
            if (si < sj || (si == sj && num(tiles[i]) > num(tiles[j]))) std::swap(tiles[i], tiles[j]);
        }
}

void TakeWallTile(int16_t pos) {
    static const int kW[4] = {36, 48, 30, 48};
    static const int kH[4] = {50, 35, 36, 35};
    static const int kTop[4] = {22, 20, 16, 20};
    if (pos < 0 || pos >= 136 || WallTail < 0 || WallTail >= 136) return;
    MainForm& f = MainForm::instance();
    const int side = WallTail / 34;
    ResImage* img = f.MJ_Image[pos];
    const ResImage* tail = f.MJ_Image[WallTail];
    const int w = static_cast<int>(std::nearbyint(kW[side] * ScaleX));
    const int h = static_cast<int>(std::nearbyint(kH[side] * ScaleY));
    img->setGeometry(tail->x(), tail->y() - kTop[side], w, h);
    // A hand without a wild tile has no face to show: the tile stays face down.
    const int face = TilePicIndex(side, JokerExtra);
    SetMJImage(pos, face >= 0 ? face : side * 36 + kBackWall);
    if (WallTail % 2 == 0) img->raise();
    img->show();
}

namespace {
// Hand tile sizes per view on a watched table (design units) and the standing back of each view.
constexpr int kHandW[4] = {48, 35, 36, 35};
constexpr int kHandH[4] = {78, 66, 50, 66};
constexpr int kStandingBack[4] = {7, 43, 79, 115};

int Px(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// Puts the picture of wall position p into slot j of seat rel and moves the wall on.
void PlaceTile(int rel, int j, bool fromTail, int code, bool drawGap) {
    MainForm& f = MainForm::instance();
    SeatRec& r = custom[rel];
    const int p = fromTail ? WallTail : WallHead;
    const double w = mjWidth[rel];
    r.mj[j].img = static_cast<int16_t>(p);
    r.mj[j].state = 1;
    if (rel == 0) r.mj[j].value = static_cast<int16_t>(code);
    ResImage* img = f.MJ_Image[p];
    img->resize(mjWidth[rel], mjHeight[rel]);
    SetMJImage(p, kStandingBack[rel]);
    double x = 0, y = 0;
    switch (rel) {
    case 0:
        x = r.HandX + j * w + (drawGap ? w / 2 : 0);
        y = r.HandY;
        break;
    case 1:
        x = r.HandX - j * 5 * ScaleX;
        y = r.HandY + j * w * 0.5;
        img->raise();
        break;
    case 2:
        x = r.HandX - j * w;
        y = r.HandY;
        break;
    default:
        x = r.HandX - (j + 1) * 5 * ScaleX;
        y = r.HandY - (j + 1) * w * 0.5;
        img->lower();
        break;
    }
    img->move(Px(x), Px(y));
    if (!fromTail)
        WallHead = static_cast<int16_t>((WallHead + 1) % 136);
    else
        WallTail = static_cast<int16_t>(WallTail % 2 == 0 ? (WallTail + 1) % 136 : (WallTail + 133) % 136);
}
} // namespace

void ShowDraw(uint8_t seat, uint8_t n, int16_t (&tiles)[4]) {
    const int rel = RelSeat(seat);
    SeatRec& r = custom[rel];
    const int k = r.First + r.sum;
    // Tiles that would not fit the seat's slots, or a wall position off the wall: nothing is laid.
    if (r.First < 0 || k < 0 || k + n > kSlots || WallHead < 0 || WallHead >= 136 || WallTail < 0 ||
        WallTail >= 136)
        return;
    for (int v = 0; v < 4; ++v) {
        mjWidth[v] = static_cast<int16_t>(Px(kHandW[v] * ScaleX));
        mjHeight[v] = static_cast<int16_t>(Px(kHandH[v] * ScaleY));
    }
    r.sum = static_cast<int16_t>(r.sum + n);
    MainForm& f = MainForm::instance();
    if (rel == 0 && n == 1) {
        if (JokerCard > 0)
            for (int i = r.First; i < k; ++i) {
                const int img = r.mj[i].img;
                if (img >= 0 && img < 136)
                    f.MJ_Image[img]->move(Px(r.HandX + i * double(mjWidth[0])), r.HandY);
            }
        const bool tail = DrawPending == 0;
        PlaceTile(0, k, tail, tiles[3] & 255, tail || JokerCard > 0);
    } else if (rel == 0) {
        for (int i = 0; i < n; ++i)
            PlaceTile(0, k + i, false, tiles[i & 3] & 255, false);
    } else if (n == 1 && DrawPending == 0) {
        PlaceTile(rel, k, true, 0, false);
    } else {
        for (int i = 0; i < n; ++i)
            PlaceTile(rel, k + i, false, 0, false);
    }
    if (rel == 1)
        for (int i = 0; i < custom[0].dealCount2 && i < 4; ++i) {
            const int img = DealImg[0][4 + i];
            if (img >= 0 && img < 136) f.MJ_Image[img]->raise();
        }
    DrawPending = -1;
}

// Least form until the spectator view lands.
void ShowDiscard(uint8_t, int16_t, int16_t) {}
void ShowClaim(int16_t, uint8_t, int16_t (&)[3]) {}

} // namespace Side
