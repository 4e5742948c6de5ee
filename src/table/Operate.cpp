/*
 * Deals, draws and discards tiles by moving the wall's own images into the hands, the middle of
 * the table and the discard rows. DaPai puts a discard in the middle and leaves its image and seat
 * in lastOutImg and OutSeat; the next MoPai reads these to lay it into its row before handing out
 * new tiles. A wall position doubles as the index of its image. mjWidth and mjHeight are shared
 * and switch between hand and discard size, so the size has to be set before a tile is placed.
 */
#include "table/Operate.h"

#include "link/Api.h"
#include "link/SmallRoutines.h"
#include "table/Mod_Resource.h"
#include "table/Mod_Sound.h"
#include "table/SeatRec.h"
#include "table/TableUtil.h"
#include "table/TileImages.h"

#include <algorithm>

using namespace TableUtil;

namespace {

const int kHandW[4] = {48, 35, 36, 35};
const int kHandH[4] = {78, 66, 50, 66};
const int kOutW[4] = {36, 48, 30, 48};
const int kOutH[4] = {50, 35, 36, 35};
// Standing back per view, view * 36 + 7: view 2 gives 79.
const int kBack[4] = {7, 43, 79, 115};

void SetSize(int v, const int* w, const int* h) {
    mjWidth[v] = static_cast<int16_t>(RoundEven(w[v] * sx()));
    mjHeight[v] = static_cast<int16_t>(RoundEven(h[v] * sy()));
}

void HandSizes() {
    for (int v = 0; v < 4; ++v)
        SetSize(v, kHandW, kHandH);
}

// The second modulus brings negative positions into range too: -1 becomes 135.
int16_t Wrap136(int v) {
    return static_cast<int16_t>(((v % 136) + 136) % 136);
}

// Tail walks back by stacks, upper tile first: even +1, odd to the previous stack's upper tile.
void AdvanceTail() {
    const int t = Wrap136(WallTail);
    // From 134 the tail goes to 135, then 135 + 133 = 268 wraps to 132; from 1 it wraps to 134.
    WallTail = Wrap136(t % 2 == 0 ? t + 1 : t + 133);
}

int16_t TakeHead() {
    const int16_t n = Wrap136(WallHead);
    WallHead = Wrap136(n + 1);
    return n;
}

// Code 0x45 in view 4 gives 4 * 36 + 2 * 9 + 5 - 1 = 166. The code is not checked here, so it must
// be a real tile.
int16_t FacePic(int view, int code) {
    return static_cast<int16_t>(view * 36 + SeatIdx(static_cast<uint8_t>((code >> 4) & 15)) * 9 +
                                (code & 15) - 1);
}

ResImage* Img(int n) {
    return F().MJ_Image[n];
}

void Geo(int n, double l, double t, int w, int h) {
    Img(n)->setGeometry(Px(l), Px(t), w, h);
}

// Moves the last discard from the middle of the table into its discarder's row.
void FinishDiscard(uint8_t seat, uint8_t n) {
    // Before a single draw the discard stays in the middle 0.4 seconds longer; a deal frame does
    // not wait.
    if (n == 1) SleepSec(0.4f);
    const int s = OutSeat;
    if (s < 0 || s > 3) return;
    // The local player's own discard waits for relative seat 3's draw.
    if (s == 0 && seat != custom[3].seat) return;
    SetSize(s, kOutW, kOutH);
    const int w = mjWidth[s], h = mjHeight[s];
    SeatRec& c = custom[s];
    ResImage* im = Img(lastOutImg);
    im->setGeometry(c.OutX, c.OutY, w, h);
    // Seats 1 and 2 lay their discards down the screen, so a new tile overlaps the earlier ones
    // from the front. Seats 0 and 3 build upward, so theirs goes behind.
    if (s == 1 || s == 2)
        im->raise();
    else
        im->lower();
    // The position is kept before AdvanceOutRow moves the cursor on to the next free place.
    OutPosX = c.OutX;
    OutPosY = c.OutY;
    if (s == 3) Operate::RecordOutRow(lastOutImg);
    Operate::AdvanceOutRow(s);
    BlinkImg = lastOutImg;
    BlinkCount = 3;
}

// Slot k of seat rel (1..3) at its place in the hand, before any gap.
void PlaceOther(int rel, int img, int k) {
    const SeatRec& c = custom[rel];
    const int B = KongSeatFlag[rel];
    const int w = mjWidth[rel], h = mjHeight[rel];
    // Side hands advance half a tile width per slot and lean 5 scaled pixels left. At scale 1,
    // seat 1's slot 6 without a kong shift lies 105 below and 30 left of the origin. Seat 1 runs
    // downward, so each tile is raised over the one before; seat 3 runs upward and lowers it.
    switch (rel) {
    case 1:
        Geo(img, c.HandX - 5 * sx() * k - 3 * sx() * (B % 2), c.HandY + (k - B) * w * 0.5, w, h);
        Img(img)->raise();
        break;
    case 2:
        Geo(img, c.HandX - (k - B) * w, c.HandY, w, h);
        break;
    case 3:
        Geo(img, c.HandX - 5 * sx() * (k + 1) - 3 * sx() * (B % 2), c.HandY - (k + 1 - B) * w * 0.5, w, h);
        Img(img)->lower();
        break;
    default:
        break;
    }
}

// The gap that sets a drawn tile apart from the hand of seat rel (1..3).
void GapOther(int rel, int img, int k) {
    // Works from the image's current position, so PlaceOther has to run first. The gap follows the
    // direction in which the hand grows: down, left or up.
    ResImage* im = Img(img);
    const SeatRec& c = custom[rel];
    switch (rel) {
    case 1:
        im->move(im->x(), im->y() + Px(10 * sy()));
        break;
    case 2:
        im->move(im->x() - Px(10 * sx()), im->y());
        break;
    case 3:
        im->move(Px(c.HandX - 5 * sx() * (k + 1)), im->y() - Px(10 * sy()));
        break;
    default:
        break;
    }
}

void DealLocal(uint8_t n, int16_t (&tiles)[4], int k) {
    SeatRec& c = custom[0];
    const int B = KongSeatFlag[0];
    const int w = mjWidth[0], h = mjHeight[0];
    if (n == 4) {
        for (int i = 0; i < 4; ++i) {
            const int code = tiles[i] & 0xFF;
            const int16_t img = TakeHead();
            if (k >= kSlots) {
                // No slot left: the tile has left the wall but has no place in the hand.
                Img(img)->hide();
                continue;
            }
            c.mj[k] = MJSlot{1, static_cast<int16_t>(code), img};
            ++c.sum;
            SetMJImage(img, FacePic(4, code));
            Geo(img, c.HandX + k * w, c.HandY, w, h);
            ++k;
        }
        return;
    }
    // A draw: close the gap of the previous drawn tile once the deal is over.
    if (JokerCard > 0) {
        // The new tile is not yet in sum, so this loop touches the tiles already held.
        for (int v = c.First; v <= c.First + c.sum - 1 && v < kSlots; ++v)
            if (c.mj[v].img >= 0 && c.mj[v].img <= 135)
                Img(c.mj[v].img)->move(Px(c.HandX + (v - B) * w), c.HandY);
        if (DrawPending == 0) SortMJ(0, c.sum);
    }
    const int code = tiles[3] & 0xFF;
    int16_t img;
    if (DrawPending != 0) {
        img = TakeHead();
    } else {
        img = Wrap136(WallTail);
        AdvanceTail();
    }
    if (k >= kSlots) {
        Img(img)->hide();
        return;
    }
    c.mj[k] = MJSlot{1, static_cast<int16_t>(code), img};
    ++c.sum;
    SetMJImage(img, FacePic(4, code));
    // At width 48, slot 17 with no kong shift starts 816 pixels from HandX, and the half-tile gap
    // makes it 840. Ordinary draws made before the wild tile is announced get no gap.
    double left = c.HandX + (k - B) * w;
    if (DrawPending == 0 || JokerCard > 0) left += w / 2.0;
    Geo(img, left, c.HandY, w, h);

    // End of the deal: turn the hand over, pause, then sort it face up.
    const int cnt = KouPaiNum * 4 + c.sum - KongCount[0];
    // Each KouPaiNum counts as four tiles, so two of them with five concealed tiles and no kongs
    // make 13. With dealer 0 the deal is complete at 13, otherwise at 14. The JokerCard test keeps
    // later draws from turning the hand over again.
    if (((cnt == 13 && c.dealer == 0) || cnt == 14) && JokerCard < 0) {
        for (int v = c.First; v <= c.First + c.sum - 1 && v < kSlots; ++v)
            SetMJImage(c.mj[v].img, kBackStanding);
        SleepSec(1.0f);
        SortMJ(0, c.sum);
    }
}

void DealOther(int rel, uint8_t n, int k) {
    SeatRec& c = custom[rel];
    // A replacement draw comes off the tail and always gets the gap; deal frames and ordinary
    // draws take the head below.
    if (n == 1 && DrawPending == 0) {
        const int16_t img = Wrap136(WallTail);
        AdvanceTail();
        if (k >= kSlots) {
            Img(img)->hide();
        } else {
            PlaceOther(rel, img, k);
            GapOther(rel, img, k);
            SetMJImage(img, kBack[rel]);
            c.mj[k].img = img;
            c.mj[k].state = 1;
            ++c.sum;
        }
    } else {
        for (int i = 0; i < n; ++i) {
            const int16_t img = TakeHead();
            if (k >= kSlots) {
                Img(img)->hide();
                continue;
            }
            ++c.sum;
            PlaceOther(rel, img, k);
            // sum already includes this tile, so the fourteenth one is set apart even before the
            // wild tile is announced.
            if (n == 1 && (JokerCard > 0 || c.sum == 14)) GapOther(rel, img, k);
            SetMJImage(img, kBack[rel]);
            c.mj[k].img = img;
            c.mj[k].state = 1;
            ++k;
        }
    }
    // PlaceOther has just raised seat 1's tiles, so these images are brought back in front of
    // them. The limit of 4 keeps 4 + j inside the eight entries of the row.
    if (rel == 1) {
        const int cnt = std::min<int>(custom[0].dealCount2, 4);
        for (int j = 0; j < cnt; ++j) {
            const int d = DealImg[0][4 + j];
            if (d >= 0 && d <= 135) Img(d)->raise();
        }
    }
}

} // namespace

namespace Operate {

void MoPai(uint8_t seat, uint8_t n, int16_t (&tiles)[4]) {
    try {
        // A set DrawFromTail leaves the discard in place for one call, as it is cleared right
        // after. FinishDiscard leaves its seat at discard size, so HandSizes has to follow it.
        if (DrawFromTail == 0 && lastOutImg > -1 && lastOutImg <= 135 && lastOutMJ > 0)
            FinishDiscard(seat, n);
        DrawFromTail = 0;
        const int rel = RelSeat(seat);
        HandSizes();
        const SeatRec& c = custom[rel];
        // First slot behind the concealed tiles, taken before the deal changes sum.
        const int k = c.First + c.sum;
        if (n == 4 || n == 1) {
            if (rel == 0)
                DealLocal(n, tiles, k);
            else
                DealOther(rel, n, k);
        }
    } catch (...) {
        RestoreHallAndEnd();
    }
    // One-shot: the next draw uses the wall head again unless DrawPending is set to 0 before it.
    DrawPending = -1;
}

void DaPai(uint8_t seat, int16_t tile, int16_t) {
    lastOutMJ = tile;
    // Code 0 shows nothing, but the stored 0 also stops the next MoPai from moving a discard into
    // its row.
    if (tile == 0) return;
    SleepSec(0.05f);
    const int rel = RelSeat(seat);
    const int suit = (tile >> 4) & 15;
    const int number = tile & 15;
    const int suitIdx = SeatIdx(static_cast<uint8_t>(suit));
    if (SoundOn != 0) {
        // The file name uses the raw suit nibble, not the suit index: 0x45 gives 45.wav.
        const QString file = Mod_Resource::VoiceFile(rel, QString::number(suit) + QString::number(number) +
                                                              QStringLiteral(".wav"));
        if (!file.isEmpty()) Mod_Sound::PlaySound(file, 0, 0);
    }
    // From here on a failing step is skipped.
    OutSeat = static_cast<int16_t>(rel);
    MainForm& f = F();
    SeatRec& c = custom[rel];
    const double W = f.Pic1->width(), H = f.Pic1->height();
    auto centre = [&](int img, int v) {
        if (img < 0 || img > 135) return;
        ResImage* im = Img(img);
        im->setGeometry(Px((W - im->width()) / 2), Px((H - im->height()) / 2), mjWidth[v], mjHeight[v]);
    };
    // Searches the concealed slots by low byte and returns the slot, or -1 when the hand does not
    // hold the tile.
    auto findTile = [&]() {
        for (int k = c.First; k <= c.First + c.sum - 1 && k < kSlots; ++k)
            if (k >= 0 && (c.mj[k].value & 0xFF) == (tile & 0xFF)) return k;
        return -1;
    };
    if (rel == 0) {
        if (isMyClickMJ > 0) {
            if ((isMyClickMJ & 0xFF) != (tile & 0xFF)) {
                // The server discarded another tile than the one clicked: repair the hand.
                const int k = findTile();
                // The middle shows the server's tile, whether or not the hand holds it.
                SetMJImage(lastOutImg, suitIdx * 9 + number - 1);
                if (k >= 0) {
                    // The clicked tile returns to the hand in place of the one the server
                    // discarded. If 0x23 was clicked and 0x25 comes back, the slot holding 0x25
                    // becomes 0x23. sum still counts the discard, hence sum - 1 for the sort.
                    c.mj[k].value = isMyClickMJ;
                    SetMJImage(c.mj[k].img, FacePic(4, isMyClickMJ));
                    SortMJ(0, c.sum - 1);
                }
            }
            // The click already took one tile out of the hand: the count follows the server in every case.
            if (c.sum > 0) --c.sum;
        } else {
            // No click took the tile out beforehand, so it is removed from the hand here.
            const int k = findTile();
            if (k >= 0) {
                lastOutImg = c.mj[k].img;
                SetSize(0, kOutW, kOutH);
                SetMJImage(lastOutImg, suitIdx * 9 + number - 1);
                centre(lastOutImg, 0);
                if (lastOutImg >= 0 && lastOutImg <= 135) Img(lastOutImg)->lower();
                // The loop below spaces the hand by mjWidth[0], so the hand size must be back
                // first.
                SetSize(0, kHandW, kHandH);
                // Closes the hole by moving later slots down one. With First 4, sum 14 and k 10, j
                // runs from 10 to 16; slot 17 keeps a stale copy that the smaller sum leaves out.
                for (int j = k; j <= c.First + c.sum - 2 && j + 1 < kSlots; ++j) {
                    c.mj[j] = c.mj[j + 1];
                    const int im = c.mj[j].img;
                    if (im >= 0 && im <= 135)
                        Img(im)->setGeometry(c.HandX + j * mjWidth[0], c.HandY, mjWidth[0], mjHeight[0]);
                }
                SortMJ(0, c.sum - 1);
                --c.sum;
            }
        }
        isMyClickMJ = 0;
        return;
    }
    SetSize(rel, kOutW, kOutH);
    const int last = c.First + c.sum - 1;
    if (c.sum <= 0 || last < 0 || last >= kSlots) return;
    // Another seat's tiles are known by their backs, so its last concealed image stands in for the
    // discard and receives the face.
    lastOutImg = c.mj[last].img;
    // Seat 2 discarding 0x85 shows picture 72 + 27 + 4 = 103.
    SetMJImage(lastOutImg, rel * 36 + suitIdx * 9 + number - 1);
    centre(lastOutImg, rel);
    if (lastOutImg >= 0 && lastOutImg <= 135) {
        if (rel == 3)
            Img(lastOutImg)->lower();
        else
            Img(lastOutImg)->raise();
    }
    --c.sum;
}

} // namespace Operate

// ---- The discard rows, shared with the spectator view

namespace Operate {

void RecordOutRow(int img) {
    // Three rows of eight are recorded; a further discard is placed but not kept in the row order.
    if (OutRowCount >= 0 && OutRowCount < 24) OutRowImg[OutRowCount++] = static_cast<int16_t>(img);
    const int cnt = OutRowCount;
    auto front = [&](int i) {
        if (i >= 0 && i < 24 && OutRowImg[i] >= 0 && OutRowImg[i] <= 135) Img(OutRowImg[i])->raise();
    };
    if (cnt <= 8) {
        // Raising from the newest back to the oldest leaves the oldest in front. With ten
        // recorded, 9 is raised and then 8; the first row is left alone.
        for (int i = cnt - 1; i >= 0; --i)
            front(i);
    } else if (cnt <= 16) {
        for (int i = cnt - 1; i >= 8; --i)
            front(i);
    } else {
        // The second row is raised before the third, so the third ends up above it.
        for (int i = 15; i >= 8; --i)
            front(i);
        for (int i = cnt - 1; i >= 16; --i)
            front(i);
    }
}

void AdvanceOutRow(int s) {
    if (s < 0 || s > 3) return;
    SeatRec& c = custom[s];
    const int w = mjWidth[s], h = mjHeight[s];
    switch (s) {
    case 0:
        c.OutX = static_cast<int16_t>(c.OutX + w);
        // The quotient reaches 8 once the eighth tile is laid: 8 * 36 / 36 at scale 1. The next
        // row then starts 50 - 18 = 32 pixels higher.
        if (w != 0 && (c.OutX - c.OutX0) / w == 8) {
            c.OutX = c.OutX0;
            c.OutY = static_cast<int16_t>(RoundEven(c.OutY - h + 18 * sy()));
        }
        break;
    case 1: {
        c.OutY = static_cast<int16_t>(RoundEven(c.OutY + h - 17 * sy()));
        // Each tile drifts 5 unscaled pixels left, 40 over a row. The 40 added at the row's end
        // undoes that, so at scale 1 the next row starts 48 - 5 = 43 pixels to the right.
        c.OutX = static_cast<int16_t>(c.OutX - 5);
        const int step = RoundEven(h - 17 * sy());
        if (step != 0 && (c.OutY - c.OutY0) / step == 8) {
            c.OutY = c.OutY0;
            c.OutX = static_cast<int16_t>(RoundEven(c.OutX + 40 + w - 5 * sx()));
        }
        break;
    }
    case 2:
        c.OutX = static_cast<int16_t>(c.OutX - w);
        // This row runs leftward, so the distance is measured from OutX0 down to OutX.
        if (w != 0 && (c.OutX0 - c.OutX) / w == 8) {
            c.OutX = c.OutX0;
            c.OutY = static_cast<int16_t>(RoundEven(c.OutY + h - 14 * sy()));
        }
        break;
    // Mirrors case 1: the row climbs, and the next one starts 43 pixels to the left at scale 1.
    case 3: {
        c.OutY = static_cast<int16_t>(RoundEven(c.OutY - h + 17 * sy()));
        c.OutX = static_cast<int16_t>(c.OutX - 5);
        const int step = RoundEven(h - 17 * sy());
        if (step != 0 && (c.OutY0 - c.OutY) / step == 8) {
            c.OutY = c.OutY0;
            c.OutX = static_cast<int16_t>(RoundEven(c.OutX + 40 - w + 5 * sx()));
        }
        break;
    }
    }
}

} // namespace Operate
