#include "claims/Reveal.h"

#include "claims/KouPai.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/SmallRoutines.h"
#include "table/SeatRec.h"
#include "table/TableUtil.h"
#include "table/TileImages.h"

#include <algorithm>

using TableUtil::Px;

namespace {

ResImage* Image(int img) {
    MainForm& f = MainForm::instance();
    return f.MJ_Image.Has(img) ? f.MJ_Image[img] : nullptr;
}

// The covered mark without a code: that covered tile went into a meld. A seat's covered list files it
// as itself, not as 0 (a free entry), so the tiles after it keep their pictures and a later frame does
// not write into its place.
constexpr int16_t kCoveredGap = 0x800;

bool SingleSeatBit(int b) {
    return b == 1 || b == 2 || b == 4 || b == 8;
}

void SetRevealSizes() {
    const double w[4] = {48, 45, 36, 45}, h[4] = {60, 35, 39, 35};
    for (int v = 0; v < 4; ++v) {
        mjWidth[v] = static_cast<int16_t>(Px(w[v] * ScaleX));
        mjHeight[v] = static_cast<int16_t>(Px(h[v] * ScaleY));
    }
}

// First index 0..13 of the seat's revealed hand tiles that is free (14 when none is).
int RevealedCount(int s) {
    for (int k = 0; k <= 13; ++k)
        if (KouSlots[s][k] == 0) return k;
    return 14;
}

// Files the values into copies of the seat's lists; false when a tile finds no room, so that nothing
// of the frame is kept.
bool File(int rel, const int16_t (&Values)[4]) {
    SeatRec c = custom[rel];
    int16_t shown[kSlots], tiles[kSlots];
    std::copy(std::begin(KouSlots[rel]), std::end(KouSlots[rel]), shown);
    std::copy(std::begin(KouTiles[rel]), std::end(KouTiles[rel]), tiles);
    int16_t rowCnt = KouRowCnt[rel];
    int k1 = 14, k2 = kSlots;
    for (int k = 0; k <= 13; ++k)
        if (shown[k] == 0) {
            k1 = k;
            break;
        }
    for (int k = 0; k < kSlots; ++k)
        if (tiles[k] == 0) {
            k2 = k;
            break;
        }
    for (int i = 0; i <= 3; ++i) {
        const int v = Values[3 - i];
        if (rowCnt / 4 >= KouPaiCount[rel] && c.sum <= 0) break;
        const int16_t code = static_cast<int16_t>(v % 256);
        if (KouPaiCount[rel] > 0 && (v / 256) % 16 == 8) {
            if (k2 >= kSlots) return false;
            tiles[k2++] = code == 0 ? kCoveredGap : code;
            ++rowCnt;
        } else {
            const int slot = c.First + k1;
            if (k1 >= kSlots || slot < 0 || slot >= kSlots) return false;
            shown[k1] = code;
            c.mj[slot].value = code;
            --c.sum;
            ++k1;
        }
    }
    custom[rel] = c;
    std::copy(std::begin(shown), std::end(shown), KouSlots[rel]);
    std::copy(std::begin(tiles), std::end(tiles), KouTiles[rel]);
    KouRowCnt[rel] = rowCnt;
    return true;
}

void LayLocalHand() {
    SeatRec& c = custom[0];
    const int first = c.First;
    const int n = std::clamp<int>(c.sum, 0, std::max(0, kSlots - std::max(first, 0)));
    if (first < 0 || first >= kSlots) return;
    if (WatchMode == 0) {
        for (int s = first; s < first + n; ++s)
            SetMJImage(c.mj[s].img, TilePicIndex(0, c.mj[s].value));
    } else {
        SortMJ(0, n);
        for (int s = first; s < first + n; ++s)
            if (ResImage* im = Image(c.mj[s].img)) im->resize(mjWidth[0], mjHeight[0]);
    }
    for (int s = first; s < first + n; ++s)
        if (ResImage* im = Image(c.mj[s].img)) im->setEnabled(false);
}

// The winning discard beside a winner who did not draw it; L, T the place of the winner's last tile.
void PlaceWinningDiscard(int s, int n) {
    const SeatRec& c = custom[s];
    ResImage* im = Image(lastOutImg);
    if (!im) return;
    const int lastSlot = c.First + n - 1;
    ResImage* last = lastSlot >= 0 && lastSlot < kSlots ? Image(c.mj[lastSlot].img) : nullptr;
    const double sx = ScaleX, sy = ScaleY;
    SetMJImage(lastOutImg, TilePicIndex(s, lastOutMJ));
    if (s == 2) {
        im->move(Px(c.HandX - (c.First + n) * mjWidth[2] - 5 * sx), c.HandY);
    } else if (last) {
        const int L = last->x(), T = last->y();
        if (s == 1)
            im->move(Px(L - 5 * sx), Px(T + mjHeight[1] - 13 * sy));
        else
            im->move(Px(L - 5 * sx), Px(T - mjHeight[3] + 13 * sy));
    }
    im->resize(mjWidth[s], mjHeight[s]);
    if (s == 1) im->raise();
    if (s == 3) im->lower();
    im->setEnabled(false);
}

void LayTableOpen() {
    LayLocalHand();
    int16_t list[kSlots] = {};
    if (KouPaiNum > 0) {
        std::copy(std::begin(KouTiles[0]), std::end(KouTiles[0]), list);
        LayKouPaiTiles(0, list, kSlots);
    }
    for (int s = 1; s <= 3; ++s) {
        SeatRec& c = custom[s];
        const int n = std::min(RevealedCount(s), std::max(0, kSlots - c.First));
        SetRevealSizes();
        const bool winner = s == WinSeat && n > 0;
        const bool selfDrawn = winner && (n + 4 * KouPaiCount[s] - KongCount[s] - 2) % 3 == 0;
        if (selfDrawn) {
            const MJSlot& won = c.mj[c.First + n - 1];
            SetMJImage(won.img, TilePicIndex(s, won.value));
            if (n > 1) SortMJ(s, n - 1);
        } else if (n > 0) {
            SortMJ(s, n);
        }
        for (int k = c.First; k < c.First + n; ++k)
            if (ResImage* im = Image(c.mj[k].img)) {
                im->resize(mjWidth[s], mjHeight[s]);
                im->setEnabled(false);
            }
        if (winner && !selfDrawn) PlaceWinningDiscard(s, n);
        if (KouPaiCount[s] > 0) {
            // Entry k is covered picture k; a melded gap leaves its picture to the meld.
            for (int k = 0; k < kSlots; ++k)
                list[k] = KouTiles[s][k] == kCoveredGap ? int16_t{0} : KouTiles[s][k];
            LayKouPaiTiles(s, list, kSlots);
            KouPaiCount[s] = 0;
        }
    }
}

} // namespace

bool KouShowFits(const int16_t (&Values)[4], bool coveredGaps) {
    for (int16_t v : Values) {
        if (v == 0 || (coveredGaps && v == kCoveredGap)) continue;
        if (v < 0 || !IsValidTile(v & 0xFF)) return false;
    }
    return true;
}

namespace Operate {

void ShowKouPai(int16_t seat, int16_t (&Values)[4]) {
    if (!SingleSeatBit(seat & 15)) return;
    const int rel = RelSeat(static_cast<uint8_t>(seat & 15));
    if (!KouShowFits(Values, KouPaiCount[rel] > 0)) return;
    SetRevealSizes();
    if (rel == 0) return;
    if (custom[rel].First < 0 || custom[rel].First >= kSlots) return;
    if (!File(rel, Values)) return;
    for (int s = 1; s <= 3; ++s)
        if (KouRowCnt[s] / 4 != KouPaiCount[s] || custom[s].sum != 0) return;
    LayTableOpen();
}

} // namespace Operate
