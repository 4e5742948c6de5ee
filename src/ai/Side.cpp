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

// Least form until the spectator view lands.
void ShowDraw(uint8_t, uint8_t, int16_t (&)[4]) {}
void ShowDiscard(uint8_t, int16_t, int16_t) {}
void ShowClaim(int16_t, uint8_t, int16_t (&)[3]) {}

} // namespace Side
