/*
 * Rebuilds the table of a running hand from one frame per seat, with the 136 wall pictures serving
 * as the laid tiles. DealWall checks a frame, clears what the seat held, then lays stacks, melds
 * and concealed tiles in that order; a tile takes the picture at Cur() and moves DealWallOfs on,
 * so the order of the steps decides which picture it gets. The fourth accepted frame runs
 * Complete, which draws the remaining wall, picks the indicator and moves WallHead. Until then
 * WallHead has to stay put, because the offsets of all four frames count from it.
 */
#include "dispatch/Snapshot.h"

#include "ai/Side.h"
#include "dispatch/MsgDecode.h"
#include "dispatch/UserDetail.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/SmallRoutines.h"
#include "platform/ResImage.h"
#include "table/Image_Resource.h"
#include "table/SeatRec.h"
#include "table/TileImages.h"

#include <algorithm>
#include <cmath>
#include <vector>

int16_t DealTag[4] = {};
int16_t DealMax = 0;
int16_t DealMin = 0;
int16_t DealWallOfs = 0;
int16_t WatchDiscard = 0;
int16_t WatchDealt = 0;

namespace {

constexpr int kExposedW[4] = {45, 45, 34, 45};
constexpr int kExposedH[4] = {56, 35, 40, 35};
constexpr int kConcealedW[4] = {48, 35, 36, 35};
constexpr int kConcealedH[4] = {78, 66, 50, 66};
constexpr int kStanding[4] = {7, 43, 79, 115};
constexpr int kRedFace[4] = {4, 40, 76, 112};
constexpr int kWallBack[4] = {8, 44, 80, 116};

// The second remainder makes negative numbers wrap as well: -1 % 136 is -1, and adding 136 gives
// 135. A caller can pass cur - 2 unchecked.
ResImage* Img(int n) {
    return MainForm::instance().MJ_Image[((n % 136) + 136) % 136];
}
int Wrap(int p) {
    return ((p % 136) + 136) % 136;
}
// Writes the shared mjWidth and mjHeight, which stay in force until the next call. Concealed tiles
// leave their own sizes behind, so DealWall sets the exposed sizes again for each frame.
void Sizes(const int* w, const int* h) {
    for (int v = 0; v < 4; ++v) {
        mjWidth[v] = static_cast<int16_t>(std::nearbyint(w[v] * ScaleX));
        mjHeight[v] = static_cast<int16_t>(std::nearbyint(h[v] * ScaleY));
    }
}
// Picture for the next tile, without advancing: the caller increments DealWallOfs once the tile is
// laid. With WallHead 130 and DealWallOfs 10 this is 140, wrapped to 4.
int Cur() {
    return Wrap(WallHead + DealWallOfs);
}
// Places the next wall image; Top may be fractional and is rounded to the pixel.
ResImage* Place(double left, double top, int w, int h) {
    ResImage* im = Img(Cur());
    im->setGeometry(static_cast<int>(std::nearbyint(left)), static_cast<int>(std::nearbyint(top)), w, h);
    return im;
}
void Front(int img) {
    if (img >= 0 && img < 136) Img(img)->raise();
}
void Back(int img) {
    if (img >= 0 && img < 136) Img(img)->lower();
}

// The caller makes sure the stack holds fewer than four tiles, since DealImg keeps four entries
// for each kind: 0 to 3 for red, 4 to 7 for wild. A third wild tile finds height 2, so it lies 36
// pixels above the first and goes into entry 6.
void LayStack(int s, bool red) {
    SeatRec& r = custom[s];
    int16_t& height = red ? r.dealCount1 : r.dealCount2;
    const int j = height;
    const int cur = Cur();
    const int w = mjWidth[s], h = mjHeight[s];
    double left = r.HandX, top = r.HandY - 18.0 * j;
    if (red) {
        if (s == 3) left = r.HandX - 10;
    } else {
        switch (s) {
        case 0:
            left = r.HandX + (w - 2);
            break;
        case 1:
            left = r.HandX - 5;
            top = r.HandY + (h - 17) - 18.0 * j;
            break;
        case 2:
            left = r.HandX - w;
            break;
        default:
            left = r.HandX - 15;
            top = r.HandY - (h - 17) - 18.0 * j;
            break;
        }
    }
    ResImage* im = Place(left, top, w, h);
    DealImg[s][(red ? 0 : 4) + j] = static_cast<int16_t>(cur);
    ++height;
    SetMJImage(cur, red ? kRedFace[s] : TilePicIndex(s, JokerCard));
    if (red && s == 1) {
        im->lower();
        if (height > 1) im->raise();
    } else if (!red && s == 1) {
        im->lower();
    } else {
        im->raise();
    }
    im->show();
    ++DealWallOfs;
}

void LayMelds(int s, std::vector<int16_t>& exposed) {
    SeatRec& r = custom[s];
    const int n = static_cast<int>(exposed.size());
    const int top0 = r.meldTop;
    for (int i = 0; i + 2 < n; ++i)
        if (exposed[i] == exposed[i + 1] && exposed[i] == exposed[i + 2])
            for (int d = 0; d < 3; ++d)
                if (top0 + i + d < kSlots) r.mj[top0 + i + d].state = 3;
    for (int i = 0; i < n; ++i) {
        const int k = r.meldTop;
        if (k < 0 || k >= kSlots) break; // no slot left for the rest
        const int cur = Cur();
        r.mj[k].img = static_cast<int16_t>(cur);
        r.mj[k].value = exposed[i];
        const int w = mjWidth[s], h = mjHeight[s];
        double left = 0, top = r.HandY;
        // Slot k lies k - 2 steps from the seat's origin. For seat 2 with a width of 34, slot 4 is
        // laid at HandX - 68, right beside the wild stack at HandX - 34.
        switch (s) {
        case 0:
            left = r.HandX + (w - 2) * (k - 2);
            break;
        case 1:
            left = r.HandX - 5 * k + 10;
            top = r.HandY + (h - 17) * (k - 2);
            break;
        case 2:
            left = r.HandX - w * (k - 2);
            break;
        default:
            left = r.HandX - 5 * k;
            top = r.HandY - (h - 17) * (k - 2);
            break;
        }
        ResImage* im = Place(left, top, w, h);
        SetMJImage(cur, TilePicIndex(s, exposed[i]));
        // Seat 1's row runs down the screen, so a later tile covers the one before it; seat 3's
        // row runs up, so a later tile goes behind.
        if (s == 0 || s == 1) im->raise();
        if (s == 3) im->lower();
        im->show();
        // A fourth equal tile is put on the middle one of its three: cur - 2 is the second of the
        // four pictures laid in a row. meldTop stays, so the next tile takes the same slot, but
        // the picture still counts as used.
        if (i >= 3 && exposed[i] == exposed[i - 3]) {
            const ResImage* mid = Img(cur - 2);
            im->move(mid->x(), mid->y() - 17);
            im->raise();
        } else {
            ++r.meldTop;
        }
        ++DealWallOfs;
    }
}

// Slots are filled from First + sum, so First must already lie behind the melds. Every tile shows
// a back, yet its code goes into the slot, which lets ShowOwnHand turn the local hand up later.
void LayConcealed(int s, const std::vector<int16_t>& concealed) {
    SeatRec& r = custom[s];
    for (int16_t t : concealed) {
        Sizes(kConcealedW, kConcealedH);
        const int k = r.First + r.sum;
        if (k < 0 || k >= kSlots) break;
        ++r.sum;
        const int cur = Cur();
        r.mj[k].img = static_cast<int16_t>(cur);
        r.mj[k].value = t;
        const int w = mjWidth[s], h = mjHeight[s];
        double left = 0, top = r.HandY;
        switch (s) {
        case 0:
            left = r.HandX + k * w;
            break;
        case 1:
            left = r.HandX - 5 * k;
            // The side seats step by half a width: with w 35, slot 5 starts 87.5 below HandY and
            // Place rounds the sum.
            top = r.HandY + k * w * 0.5;
            break;
        case 2:
            left = r.HandX - k * w;
            break;
        default:
            left = r.HandX - 5 * (k + 1);
            top = r.HandY - (k + 1) * w * 0.5;
            break;
        }
        ResImage* im = Place(left, top, w, h);
        im->show();
        SetMJImage(cur, kStanding[s]);
        if (s == 1) im->raise();
        if (s == 3) im->lower();
        ++DealWallOfs;
    }
}

// Each raise or lower moves a picture past all its siblings, so the last call wins and the order
// of these loops decides which tile covers which. Seats 0 and 2 get no pass.
void FixStacking(int s) {
    const SeatRec& r = custom[s];
    auto slotImg = [&](int k) { return k >= 0 && k < kSlots ? r.mj[k].img : -1; };
    if (s == 1) {
        for (int k = r.First; k < r.First + r.sum; ++k)
            Front(slotImg(k));
        if (slotImg(1) >= 0) Back(slotImg(1));
        for (int j = 1; j < r.dealCount2 && j < 4; ++j)
            Front(DealImg[1][4 + j]);
        if (slotImg(0) >= 0) {
            for (int j = 0; j < r.dealCount1 && j < 4; ++j)
                Back(DealImg[1][j]);
            // With three red tiles and one wild, red entries 1 and 2 stand higher than the wild
            // stack and return to the front, while entry 0 stays behind.
            if (r.dealCount1 > r.dealCount2)
                for (int j = r.dealCount2; j < r.dealCount1 && j < 4; ++j)
                    Front(DealImg[1][j]);
        }
    } else if (s == 3) {
        for (int k = r.First; k < r.First + r.sum; ++k)
            Back(slotImg(k));
        for (int j = 0; j < r.dealCount2 && j < 4; ++j)
            Front(DealImg[3][4 + j]);
        for (int j = 0; j < r.dealCount1 && j < 4; ++j)
            Front(DealImg[3][j]);
    }
}

// A snapshot for a seat that already holds a hand (no new hand came before it) replaces that hand: the
// melds are laid from the first meld slot again and the concealed slots rebuilt behind them, so no meld
// covers a concealed tile and the hand stays inside the slots. The old hand's pictures are hidden, but for
// those the snapshot's earlier frames laid; the ones it lays again show as they are laid.
void ClearHeldHand(int s) {
    SeatRec& r = custom[s];
    bool holds = r.sum > 0 || r.dealCount1 > 0 || r.dealCount2 > 0;
    for (const MJSlot& m : r.mj)
        holds = holds || m.img >= 0 || m.state != 0;
    if (!holds) return;
    auto hideOld = [](int img) {
        // The offset from WallHead tells which pictures this snapshot already uses: with WallHead
        // 130, picture 4 has offset 10 and is left showing once DealWallOfs is above 10. DealWall
        // must therefore restart DealWallOfs before the first frame gets here.
        if (img >= 0 && img < 136 && Wrap(img - WallHead) >= DealWallOfs) Img(img)->hide();
    };
    // Melds below the concealed tiles, then the concealed tiles; a slot past them may still name a
    // picture that went on as a discard.
    const int end = std::clamp(r.First + r.sum, 0, kSlots);
    for (int k = 0; k < end; ++k)
        if (k >= r.First || r.mj[k].state != 0) hideOld(r.mj[k].img);
    for (int j = 0; j < std::clamp<int>(r.dealCount1, 0, 4); ++j)
        hideOld(DealImg[s][j]);
    for (int j = 0; j < std::clamp<int>(r.dealCount2, 0, 4); ++j)
        hideOld(DealImg[s][4 + j]);
    for (MJSlot& m : r.mj)
        m = MJSlot{};
    // Zero is itself a valid picture number, so the two stack counts, not these entries, tell
    // which pictures are in use.
    for (int16_t& d : DealImg[s])
        d = 0;
    r.First = 4;
    r.sum = 0;
    r.meldTop = s == 0 ? 3 : 4;
    r.dealCount1 = r.dealCount2 = 0;
}

// A player (not a spectator) who rejoins a hand gets its own concealed tiles laid as backs like every
// seat's; turn them face up and playable, sorted as after the deal.
void ShowOwnHand() {
    SeatRec& r = custom[0];
    if (r.First < 0 || r.sum <= 0 || r.First + r.sum > kSlots) return;
    for (int k = r.First; k < r.First + r.sum; ++k)
        r.mj[k].state = 1;
    SortMJ(0, r.sum, true);
}

void Complete() {
    MainForm& f = MainForm::instance();
    SnapshotNum = 0;
    // Only a real wild tile has a face to show.
    const int face = TilePicIndex(4, JokerCard);
    if (f.QV_Image && face >= 0) {
        f.QV_Image->show();
        Image_Resource::LoadResPicture(TilePicIds[static_cast<size_t>(face)], f.QV_Image);
    }
    // The even case in numbers: with WallTail 134 and DealMin 131, 135 - 131 is 4, so WallTail
    // becomes 134 + 132 = 266, wrapped to 130. The loop below stops there, and picture 131 is then
    // shown separately.
    if ((135 - DealMin) % 2 == 0)
        WallTail = static_cast<int16_t>(Wrap(WallTail + DealMin + 1));
    else
        WallTail = static_cast<int16_t>(Wrap(WallTail + DealMin - 3));
    // Needs the old WallHead, which moves further down. The walk wraps past 135 and includes
    // WallTail; it ends because WallTail was wrapped into the same range.
    const int start = Wrap(WallHead + DealMax);
    for (int p = start;; p = Wrap(p + 1)) {
        Img(p)->show();
        SetMJImage(p, kWallBack[p / 34]);
        if (p == WallTail) break;
    }
    if ((135 - DealMin) % 2 == 1) {
        Img(WallTail - 1)->hide();
    } else {
        const int p = Wrap(WallTail + 1);
        Img(p)->show();
        SetMJImage(p, kWallBack[p / 34]);
    }
    // The picture after the last tile of the four frames becomes the indicator. Read it before
    // WallHead moves, since Cur() counts from there.
    const int cur = Cur();
    Side::TakeWallTile(static_cast<int16_t>(cur));
    WatchDiscard = static_cast<int16_t>(cur);
    ++DealWallOfs;
    Side::LayFaceDownRows();
    WallHead = static_cast<int16_t>(Wrap(WallHead + DealMax));
    WatchDealt = -1;
    if (!WatchMode) ShowOwnHand();
}

} // namespace

namespace Snapshot {

void DealWall(MsgHead& info) {
    // Exactly one of the four seat bits must be set. A value such as 0 or 3 leaves before anything
    // changes, so a dropped frame does not count towards the four.
    const uint8_t bit = info.seat & 15;
    if (bit != 1 && bit != 2 && bit != 4 && bit != 8) return;
    if (WallHead < 0 || WallHead > 135 || WallTail < 0 || WallTail > 135) return;
    const int s = RelSeat(bit);
    info.seat = static_cast<uint8_t>(s);
    if (s == 0) Detail[0].watchFlag = 0;
    DealTag[s] = Msg[7];
    ++SnapshotNum;
    if (SnapshotNum == 1) {
        // Every snapshot counts its wall images from the head anew.
        DealWallOfs = 0;
        DealMax = info.Value[1];
        DealMin = info.Value[3];
    }
    // The frames may report different counts; the largest head count and the smallest tail count
    // win, so the most advanced report decides where the remaining wall begins and ends.
    if (DealMax < info.Value[1]) DealMax = info.Value[1];
    if (DealMin > info.Value[3]) DealMin = info.Value[3];

    std::vector<int16_t> exposed, concealed;
    for (int i = 0; i < 24; ++i) {
        const int kind = Msg[static_cast<size_t>(16 + 2 * i)] & 0xF0;
        const int16_t tile = Msg[static_cast<size_t>(17 + 2 * i)];
        if (kind != 0x20 && kind != 0x10) continue;
        if (!IsValidTile(tile)) continue; // no tile: left out
        if (kind == 0x20)
            exposed.push_back(tile);
        else if (concealed.size() < 14)
            concealed.push_back(tile);
    }
    Sizes(kExposedW, kExposedH);
    ClearHeldHand(s);
    SeatRec& r = custom[s];
    for (size_t i = 0; i < exposed.size();) {
        const bool red = exposed[i] == 0x15;
        const bool wild = !red && exposed[i] == JokerCard;
        if (!red && !wild) {
            ++i;
            continue;
        }
        // A full stack takes no more tiles.
        if ((red ? r.dealCount1 : r.dealCount2) < 4) LayStack(s, red);
        exposed.erase(exposed.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Melded tiles beyond the seat's slots are left out, and the concealed tiles keep their slots: every
    // later routine finds the hand inside the slots.
    const size_t room =
        static_cast<size_t>(std::max(0, kSlots - r.First - r.sum - static_cast<int>(concealed.size())));
    if (exposed.size() > room) exposed.resize(room);
    // First moves behind the melds before any concealed tile is laid: from 4 with three melded
    // tiles to 7. The sort then brings equal tiles together, because LayMelds compares neighbours.
    r.First = static_cast<int16_t>(r.First + static_cast<int>(exposed.size()));
    Side::SortTiles(exposed.data(), static_cast<uint8_t>(exposed.size()));
    LayMelds(s, exposed);
    LayConcealed(s, concealed);
    FixStacking(s);
    if (SnapshotNum == 4) Complete();
}

// Leaves SnapshotNum alone, so a caller that abandons a half-received snapshot has to clear that
// count itself.
void Reset() {
    for (auto& t : DealTag)
        t = 0;
    DealMax = DealMin = DealWallOfs = 0;
    WatchDiscard = 0;
    WatchDealt = 0;
}

} // namespace Snapshot
