/*
 * Applies chow, pung, kong and win claims to the tile records and pictures of the four seats, and
 * lets the local seat choose and send its own claims. A local claim is first written into the
 * slots meldTop - 2 .. meldTop and sent; when it comes in through ChiPengGangHu, the layout
 * functions read those slots, together with ChiOptions, gangPaiValue[0] and gangKouNum. The
 * handlers change the records directly but queue picture work in TileMoves. A failed check throws,
 * and ChiPengGangHu then restores its snapshot instead of committing the pictures.
 */
#include "claims/Operate.h"

#include "claims/Score.h"
#include "claims/TileMoves.h"
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/SmallRoutines.h"
#include "platform/Clock.h"
#include "table/Image_Resource.h"
#include "table/Mod_Resource.h"
#include "table/Mod_Sound.h"
#include "table/SeatRec.h"
#include "table/TileImages.h"
#include "ui/table/InputState.h"

#include <QLabel>
#include <algorithm>
#include <cmath>
#include <stdexcept>

// Bits of the kong kinds on offer; ChooseGang and FindGangPai look for options of those kinds
// alone.
int16_t gangMask = 0;
// What an option stands for depends on its kind and on gangPaiIsTile: a hand slot, a tile code, or
// 21 for a kong on the discard with three covered tiles. SendGangOption copies the chosen option
// to entry 0, where Kong and AddedKong read it.
int16_t gangPaiValue[10] = {};
int16_t gangPaiKind[10] = {};
int16_t gangPaiIsTile[10] = {};
// Upper bound for SendGangOption, so it has to be set before an option is sent.
int16_t gangOptionCount = 0;
// Nonzero when the fourth tile of an added kong is a covered one. SendAnGang then takes its
// argument as a tile code instead of a hand slot.
int16_t gangByValue = 0;
// Number of covered tiles in the local seat's kong, set when the claim is sent and read when the
// kong is laid out.
int16_t gangKouNum = 0;
// Up to three pairs of hand slots that complete a chow. ChowPung reads the pair at entries 0 and
// 1, so the chosen pair has to stand there when the claim comes in.
int16_t ChiOptions[6] = {};

namespace {

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int R(double v) {
    return static_cast<int>(std::nearbyint(v));
}
double sx() {
    return ScaleX;
}
double sy() {
    return ScaleY;
}
MainForm& F() {
    return MainForm::instance();
}

[[noreturn]] void Bad() {
    throw std::out_of_range("claim does not fit the table");
}
// Stops a handler in the middle of its work. ChiPengGangHu catches the exception and undoes what
// was already written, so handlers may check late.
void Need(bool ok) {
    if (!ok) Bad();
}
// Checked tile slot of a seat record.
MJSlot& S(SeatRec& c, int k) {
    Need(k >= 0 && k < kSlots);
    return c.mj[k];
}
// Narrows a count for the 16-bit record fields; a value that does not fit drops the claim instead
// of wrapping round.
int16_t I16(int v) {
    Need(v >= -32768 && v <= 32767);
    return static_cast<int16_t>(v);
}

// Number and suit nibble of a tile code, with the system's truncating arithmetic.
int Num(int code) {
    return code % 16;
}
int Suit(int code) {
    return (code / 16) % 16;
}
// Turns the suit nibble, a single bit, into an index with the same function that serves seat bits.
// A negative code gives -1, which Face passes on as "no picture".
int SuitIdx(int code) {
    const int s = Suit(code);
    return s < 0 ? -1 : SeatIdx(static_cast<uint8_t>(s));
}
// Face picture of a tile in a view (0..3 the seats' directions, 4 the large faces of the own hand).
int Face(int view, int code) {
    const int si = SuitIdx(code);
    if (si < 0) return -1;
    // A view has 36 pictures, nine to a suit: view 2, suit index 1 and number 5 give 2 * 36 + 9 +
    // 5 - 1 = 85.
    return view * 36 + si * 9 + Num(code) - 1;
}

// Keeps the low twelve bits and sets 0x2000, so tile 0x15 is sent as 0x2015.
int16_t ClaimValue(int code) {
    return static_cast<int16_t>((code & 0xFFF) | 0x2000);
}

// Sizes are scaled at the moment of the call and shared by the layout functions, so what a
// function places depends on which size was set last.
void SetSizes(int v, int w, int h) {
    mjWidth[v] = static_cast<int16_t>(R(w * sx()));
    mjHeight[v] = static_cast<int16_t>(R(h * sy()));
}
void MeldSizes() {
    SetSizes(0, 45, 60);
    SetSizes(1, 45, 35);
    SetSizes(2, 34, 40);
    SetSizes(3, 45, 35);
}
// The local hand uses larger tiles than the local melds. The layout functions place the melds
// first and then switch to this size before they shift the hand.
void HandSize0() {
    SetSizes(0, 48, 78);
}

// Everything a claim display may write, so that a claim that does not fit can be undone whole.
struct Snapshot {
    SeatRec seats[4];
    int16_t kongCount[4], kongSeatFlag[4], w[4], h[4];
    int16_t gangNum, gangType[16][4], gangTile[16], kongTileCnt;
    int16_t discardImg[16], discardImg2[16];
    uint8_t discardFlag[16], discardCount;
    int16_t outImg, outMJ, drawPending, drawFromTail, winSeat, bubbleOn, bubbleSeat;
    int32_t bubbleTicks;

    // A global that a handler starts to write has to be added here and in restore, or a dropped
    // claim would leave it changed.
    void take() {
        std::copy(custom, custom + 4, seats);
        std::copy(KongCount, KongCount + 4, kongCount);
        std::copy(KongSeatFlag, KongSeatFlag + 4, kongSeatFlag);
        std::copy(mjWidth, mjWidth + 4, w);
        std::copy(mjHeight, mjHeight + 4, h);
        gangNum = GangNum;
        std::copy(&GangType[0][0], &GangType[0][0] + 64, &gangType[0][0]);
        std::copy(GangTile, GangTile + 16, gangTile);
        kongTileCnt = KongTileCnt;
        std::copy(DiscardImg, DiscardImg + 16, discardImg);
        std::copy(DiscardImg2, DiscardImg2 + 16, discardImg2);
        std::copy(DiscardFlag, DiscardFlag + 16, discardFlag);
        discardCount = DiscardCount;
        outImg = lastOutImg;
        outMJ = lastOutMJ;
        drawPending = DrawPending;
        drawFromTail = DrawFromTail;
        winSeat = WinSeat;
        bubbleOn = BubbleOn;
        bubbleSeat = BubbleSeat;
        bubbleTicks = BubbleTicks;
    }
    void restore() const {
        std::copy(seats, seats + 4, custom);
        std::copy(kongCount, kongCount + 4, KongCount);
        std::copy(kongSeatFlag, kongSeatFlag + 4, KongSeatFlag);
        std::copy(w, w + 4, mjWidth);
        std::copy(h, h + 4, mjHeight);
        GangNum = gangNum;
        std::copy(&gangType[0][0], &gangType[0][0] + 64, &GangType[0][0]);
        std::copy(gangTile, gangTile + 16, GangTile);
        KongTileCnt = kongTileCnt;
        std::copy(discardImg, discardImg + 16, DiscardImg);
        std::copy(discardImg2, discardImg2 + 16, DiscardImg2);
        std::copy(discardFlag, discardFlag + 16, DiscardFlag);
        DiscardCount = discardCount;
        lastOutImg = outImg;
        lastOutMJ = outMJ;
        DrawPending = drawPending;
        DrawFromTail = drawFromTail;
        WinSeat = winSeat;
        BubbleOn = bubbleOn;
        BubbleSeat = bubbleSeat;
        BubbleTicks = bubbleTicks;
    }
};

// ---- Announcement -----------------------------------------------------------------------------------------

struct KindInfo {
    int16_t kind;
    int column; // bubble column
    const char* voice;
};
constexpr KindInfo kKinds[] = {{kClaimChow, 0, "01.wav"},      {kClaimPung, 1, "02.wav"},
                               {kClaimKong, 2, "03.wav"},      {kClaimConcealedKong, 3, "03.wav"},
                               {kClaimAddedKong, 6, "03.wav"}, {kClaimWin, 7, "09.wav"}};

const KindInfo* FindKind(int16_t kind) {
    for (const KindInfo& k : kKinds)
        if (k.kind == kind) return &k;
    return nullptr;
}

// Puts the bubble of seats 1 to 3 on the table; their controls are numbered from 0, hence rel - 1.
// Work on the window is queued, so a claim that fails later shows no bubble and plays no voice.
// The lambdas copy kind, b, id and file because they run after this function has returned.
void Announce(int16_t kind, int rel, TileMoves& pics) {
    MainForm& f = F();
    const int b = rel - 1;
    pics.later([&f, kind, b] {
        if (!f.Speak.Has(b)) return;
        // Kinds of 1 or below do not make the bubble visible here, though its picture may still be
        // loaded.
        if (kind > 1) {
            f.Speak[b]->show();
            f.Speak[b]->raise();
        }
    });
    if (const KindInfo* k = FindKind(kind)) {
        const QString id = ResClaimBubble[static_cast<size_t>(rel)][static_cast<size_t>(k->column)];
        pics.later([&f, b, id] {
            if (f.Speak.Has(b)) Image_Resource::LoadResPicture(id, f.Speak[b]);
        });
        if (SoundOn) {
            const QString file = Mod_Resource::VoiceFile(rel, QString::fromLatin1(k->voice));
            if (!file.isEmpty()) pics.later([file] { Mod_Sound::PlaySound(file, 0); });
        }
    }
    // These are set at once and not queued, because the snapshot can put them back.
    BubbleOn = -1;
    BubbleTicks = 0;
    BubbleSeat = static_cast<int16_t>(b);
    pics.later([&f, rel] {
        for (int i = 1; i <= 3; ++i) {
            if (i == rel) continue;
            if (f.Speak.Has(i - 1)) f.Speak[i - 1]->hide();
            if (f.tsSpeak.Has(i - 1)) f.tsSpeak[i - 1]->hide();
        }
    });
}

// ---- Chow and pung
// ------------------------------------------------------------------------------------------

// Another seat's record after its chow or pung of flag hand tiles.
void OtherChowPungRecord(int16_t kind, int rel, const int16_t (&tiles)[3], int flag) {
    SeatRec& c = custom[rel];
    const int m = c.meldTop, f = c.First;
    Need(c.sum - flag >= 0);
    KongCount[rel] = I16(KongCount[rel] + 2 - flag);
    const bool pung = kind == kClaimPung;
    if (flag == 2) {
        S(c, m - 2) = S(c, f);
        S(c, m - 1) = S(c, f + 1);
        S(c, m).img = lastOutImg;
    } else if (flag == 1) {
        S(c, m - 2) = S(c, f);
        S(c, m - 1).img = lastOutImg;
    } else {
        S(c, m - 2).img = lastOutImg;
    }
    // A pung is marked with state 3 and its tile code so that AddedKong can find it again when a
    // fourth tile is added.
    if (pung)
        for (int s = m - 2; s <= m - 2 + flag; ++s) {
            S(c, s).state = 3;
            S(c, s).value = tiles[0];
        }
    // The run has to start one slot later than the tiles given away would need, so its first
    // remaining tile goes to the end. With First 4, sum 13 and flag 2, slot 6 is copied to slot
    // 17, and the run becomes 7..17 with 11 tiles.
    S(c, f + c.sum) = S(c, f + flag);
    c.sum = I16(c.sum - flag);
    c.First = I16(c.First + flag + 1);
}

// Meld tile of slot s of another seat, in that seat's row.
void PlaceOtherMeldTile(int rel, int s, int img, TileMoves& pics) {
    const SeatRec& c = custom[rel];
    const int w = mjWidth[rel], h = mjHeight[rel];
    if (rel == 1) {
        pics.move(img, c.HandX - 5 * s * sx(), c.HandY + s * (h - 17 * sy()), w, h);
        pics.front(img);
    } else if (rel == 2) {
        pics.move(img, c.HandX - s * w, c.HandY, w, h);
    } else {
        pics.move(img, c.HandX - 5 * s * sx() - 10 * sx(), c.HandY - s * (h - 17 * sy()), w, h);
        pics.back(img);
    }
}

void OtherChowPungRow(int rel, const int16_t (&tiles)[3], int flag, TileMoves& pics) {
    SeatRec& c = custom[rel];
    const int m = c.meldTop;
    // Walks slots meldTop - 2 .. meldTop - 2 + flag and gives them tiles[0] onward; with flag 1
    // that is two slots and tiles[0] and tiles[1].
    for (int i = 2; i >= 2 - flag; --i) {
        const int s = m - i;
        const int img = S(c, s).img;
        pics.face(img, Face(rel, tiles[2 - i]));
        PlaceOtherMeldTile(rel, s, img, pics);
    }
    // Moves on only now, since the slots above are counted from the old value.
    c.meldTop = I16(c.meldTop + flag + 1);
}

// Sets another seat's last hand tile apart from the rest of its hand.
void OtherLastTile(int rel, TileMoves& pics) {
    SeatRec& c = custom[rel];
    if (c.sum <= 0) return;
    const int t = c.First + c.sum - 1;
    const int img = S(c, t).img;
    if (rel == 1 || rel == 3) {
        const int prev = S(c, t - 1).img;
        // At a width of 45 the tile stands 1.3 * 45 * 0.5 = 29.25 pixels beyond its neighbour,
        // down for seat 1 and up for seat 3.
        const double dy = 1.3 * mjWidth[rel] * 0.5;
        pics.moveTo(img, pics.left(prev) - 5 * sx(), pics.top(prev) + (rel == 1 ? dy : -dy));
    } else {
        pics.moveTo(img, c.HandX - (t + 1.3) * mjWidth[2], pics.top(img));
    }
}

// Moves the picture of slot i of the local hand right by dx.
void CopyShift(SeatRec& c, int to, int from, double dx, TileMoves& pics) {
    // The source slot keeps its old contents, so loops that move tiles up must run from the high
    // slot down, or they would copy the same tile over and over.
    S(c, to) = S(c, from);
    pics.shiftX(S(c, to).img, dx);
}

// Lays out a chow whose three tiles SendChi has put into the meld slots, and takes hand slots a
// and b out of the run. The counts are left to ChowPung, which needs the same old First and sum.
void ShowChiIn(int a, int b, const int16_t (&tiles)[3], TileMoves& pics) {
    SeatRec& c = custom[0];
    const int t = c.meldTop, f = c.First, n = c.sum;
    // The run is moved one slot up at the end, so slot f + n is written as well; the limit of 20
    // leaves room for it.
    Need(f <= a && a < b && b <= f + n - 1 && f + n <= 20);
    SetSizes(0, 45, 60);
    for (int i = 2; i >= 0; --i) {
        const int s = t - i;
        const int img = S(c, s).img;
        pics.move(img, c.HandX + (s + 1) * (mjWidth[0] - 2 * sx()), c.HandY, mjWidth[0], mjHeight[0]);
        pics.face(img, Face(0, tiles[2 - i]));
        pics.front(img);
    }
    HandSize0();
    const int w = mjWidth[0];
    // Three passes close the gaps and make room. With f = 4, n = 13, a = 6, b = 9, slots 7 and 8
    // move to 8 and 9, slots 4 and 5 move to 6 and 7, and then 6..16 moves to 7..17. That matches
    // the First 7 and sum 11 set by ChowPung.
    for (int i = b; i >= a + 2; --i)
        CopyShift(c, i, i - 1, w, pics);
    for (int i = a + 1; i >= f + 2; --i)
        CopyShift(c, i, i - 2, 2.0 * w, pics);
    for (int i = f + n; i >= f + 3; --i)
        CopyShift(c, i, i - 1, w, pics);
}

// Lays out a pung for which flag tiles come from the hand; covered tiles make up the rest and are
// added to KongCount. The hand tiles are searched by value, since the claim carries no slots.
void ShowPengIn(int16_t (&tiles)[3], int flag, TileMoves& pics) {
    SeatRec& c = custom[0];
    const int t = c.meldTop, f = c.First, n = c.sum;
    Need(f + n <= 20);
    KongCount[0] = I16(KongCount[0] + 2 - flag);
    SetSizes(0, 45, 60);
    for (int i = 2; i >= 2 - flag; --i) {
        const int s = t - i;
        const int img = S(c, s).img;
        pics.move(img, c.HandX + (s + 1) * (mjWidth[0] - 2 * sx()), c.HandY + 29 * sy(), mjWidth[0],
                  mjHeight[0]);
        pics.face(img, Face(0, tiles[0]));
        pics.front(img);
    }
    HandSize0();
    const int w = mjWidth[0];
    // The hand is compared by plain tile code, so the upper bits that ClaimValue sets have to go.
    // This changes the caller's array.
    tiles[0] = static_cast<int16_t>(tiles[0] & 0xFF);
    const int code = tiles[0];
    if (flag == 2) {
        int j = -1;
        // Two equal neighbours are looked for, which relies on equal tiles lying side by side in
        // the hand.
        for (int k = f; k <= f + n - 1; ++k)
            if (S(c, k).value == code && S(c, k + 1).value == code) {
                j = k;
                break;
            }
        if (j >= 0)
            for (int i = j + 1; i >= f + 2; --i)
                CopyShift(c, i, i - 2, 2.0 * w, pics);
        for (int i = f + n; i >= f + 3; --i)
            CopyShift(c, i, i - 1, w, pics);
    } else if (flag == 1) {
        int j = -1;
        for (int k = f; k <= f + n - 1; ++k)
            if (S(c, k).value == code) {
                j = k;
                break;
            }
        if (j >= 0)
            for (int i = j; i >= f + 1; --i)
                CopyShift(c, i, i - 1, w, pics);
        // With f = 4, n = 13 and the tile in slot 7, the pass above moves 4..6 to 5..7, and this
        // one moves 5..16 to 6..17. ChowPung then sets First 6 and sum 12.
        for (int i = f + n; i >= f + 2; --i)
            CopyShift(c, i, i - 1, w, pics);
    }
}

// For another seat the order is record, row, last tile, as each step reads what the one before has
// written. For the local seat the pictures are laid out first and the counts follow.
void ChowPung(int16_t kind, int rel, int16_t (&tiles)[3], int16_t flag, TileMoves& pics) {
    flag = std::clamp<int16_t>(flag, 0, 2);
    if (rel > 0) {
        OtherChowPungRecord(kind, rel, tiles, flag);
        OtherChowPungRow(rel, tiles, flag, pics);
        OtherLastTile(rel, pics);
        return;
    }
    if (kind == kClaimChow)
        ShowChiIn(ChiOptions[0], ChiOptions[1], tiles, pics);
    else
        ShowPengIn(tiles, flag, pics);
    SeatRec& c = custom[0];
    c.sum = I16(c.sum - flag);
    // With flag 0 no hand tile leaves and ShowPengIn does not shift the run, so First stays while
    // the meld still gains one slot.
    if (flag != 0) c.First = I16(c.First + flag + 1);
    c.meldTop = I16(c.meldTop + flag + 1);
    Need(c.sum >= 0 && c.meldTop <= 22);
}

// ---- Kongs of the local seat ------------------------------------------------------------------------------

double LocalMeldLeft(int s) {
    return custom[0].HandX + (s + 1) * (mjWidth[0] - 2 * sx());
}
double LocalMeldTop() {
    return custom[0].HandY + 29 * sy();
}

// Lays out the local kong on a discard. The hand gives 3 - gangKouNum tiles starting at slot,
// already copied into the meld slots by SendMingGang, and the discard goes on top of them. The
// slot is not used when three tiles are covered.
void ShowMingGangIn(int slot, const int16_t (&tiles)[3], TileMoves& pics) {
    SeatRec& c = custom[0];
    const int m = c.meldTop;
    const int face = Face(0, tiles[0]);
    KongCount[0] = I16(KongCount[0] + gangKouNum);
    SetSizes(0, 45, 60);
    const int w = mjWidth[0], h = mjHeight[0];
    if (gangKouNum < 3)
        for (int i = 2; i >= gangKouNum; --i) {
            const int img = S(c, m - i).img;
            pics.move(img, LocalMeldLeft(m - i), LocalMeldTop(), w, h);
            pics.face(img, face);
        }
    // With three covered tiles the discard is the only one to place and takes the first meld slot.
    // Otherwise it lies 18 scaled pixels higher than a meld tile: over the single one, or over the
    // one in slot m - 1 when there are two or three.
    if (gangKouNum == 3)
        pics.move(lastOutImg, c.HandX + (m - 1) * (w - 2 * sx()), LocalMeldTop(), w, h);
    else if (gangKouNum == 2)
        pics.move(lastOutImg, pics.left(S(c, m - 2).img), c.HandY + 11 * sy(), w, h);
    else if (gangKouNum == 0 || gangKouNum == 1)
        pics.move(lastOutImg, pics.left(S(c, m - 1).img), c.HandY + 11 * sy(), w, h);
    pics.face(lastOutImg, face);
    pics.front(lastOutImg);
    HandSize0();
    if (gangKouNum >= 0 && gangKouNum <= 2) {
        const int k = 3 - gangKouNum;
        Need(slot >= c.First && slot + k - 1 <= c.First + c.sum - 1);
        // The tiles in front of the kong close up to the right. With First 4, slot 7 and k = 3,
        // slots 4..6 go to 7..9, and Kong then sets First to 7.
        for (int i = slot + k - 1; i >= c.First + k; --i)
            CopyShift(c, i, i - k, k * mjWidth[0], pics);
    }
}

// First concealed slot of the local hand holding code, -1 when none does.
int FindInHand(int code) {
    const SeatRec& c = custom[0];
    for (int k = c.First; k <= c.First + c.sum - 1 && k < kSlots; ++k)
        if (k >= 0 && c.mj[k].value == code) return k;
    return -1;
}

// Lays out the local concealed kong. tile is a hand slot when the seat has no covered groups and a
// tile code when it has some, just as SendBuGang received it. Up to three tiles get picture 8 and
// the fourth shows its face.
void ShowBuGangIn(int tile, const int16_t (&tiles)[3], TileMoves& pics) {
    SeatRec& c = custom[0];
    const int m = c.meldTop;
    const int face = Face(0, tiles[0]);
    KongCount[0] = I16(KongCount[0] + gangKouNum);
    SetSizes(0, 45, 60);
    if (gangKouNum < 4) {
        const int w = mjWidth[0], h = mjHeight[0];
        if (gangKouNum < 3)
            for (int i = 2; i >= gangKouNum; --i) {
                const int img = S(c, m - i).img;
                pics.move(img, LocalMeldLeft(m - i), LocalMeldTop(), w, h);
                pics.face(img, 8);
            }
        int p;
        if (gangKouNum == 3) {
            p = FindInHand(tile);
            Need(p >= 0);
            lastOutImg = S(c, p).img;
        } else {
            p = KouPaiNum == 0 ? tile : FindInHand(tile);
            Need(p >= c.First && p + 3 - gangKouNum <= c.First + c.sum - 1);
            // The hand holds 4 - gangKouNum copies from p on; the last of them is the fourth tile.
            // With one covered copy that is slot p + 2.
            lastOutImg = S(c, p + 3 - gangKouNum).img;
        }
        const double top = c.HandY + 29 * sy() - 20 * sy();
        if (gangKouNum == 3)
            pics.move(lastOutImg, LocalMeldLeft(m - 2), LocalMeldTop(), w, h);
        else if (gangKouNum == 2)
            pics.move(lastOutImg, pics.left(S(c, m - 2).img), top, w, h);
        else
            pics.move(lastOutImg, pics.left(S(c, m - 1).img), top, w, h);
        pics.front(lastOutImg);
        pics.face(lastOutImg, face);
        HandSize0();
        const int k = 4 - gangKouNum;
        // First the records before the kong close up over it, then the whole run goes one slot
        // down and is placed afresh. With First 4, sum 14, p = 8 and k = 4, slots 4..7 go to
        // 8..11, then 8..17 goes to 7..16, which is the run of 10 tiles that Kong records.
        for (int i = p + k - 1; i >= c.First + k; --i)
            S(c, i) = S(c, i - k);
        for (int i = c.First + k - 1; i <= c.First + c.sum - 2; ++i) {
            S(c, i) = S(c, i + 1);
            pics.move(S(c, i).img, c.HandX + i * mjWidth[0], c.HandY, mjWidth[0], mjHeight[0]);
        }
    }
    HandSize0();
    // A kong of four covered tiles takes nothing from the hand, so the records stay and the
    // pictures alone move one tile to the left.
    if (gangKouNum == 4)
        for (int i = c.First; i <= c.First + c.sum - 1; ++i) {
            const int img = S(c, i).img;
            pics.move(img, pics.left(img) - mjWidth[0], c.HandY, mjWidth[0], mjHeight[0]);
        }
}

// Takes the fourth tile of an added kong out of the local hand. AddedKong lowers sum afterwards,
// because the loop here still needs the old count.
void ShowAnGangIn(int slot, TileMoves& pics) {
    SeatRec& c = custom[0];
    lastOutImg = S(c, c.meldTop - 2).img;
    HandSize0();
    // The tile is a covered one, so no hand slot becomes free and nothing is shifted.
    if (gangByValue) {
        KongCount[0] = I16(KongCount[0] + gangKouNum);
        return;
    }
    lastOutMJ = S(c, slot).value;
    Need(slot >= c.First && slot <= c.First + c.sum - 1);
    // Tiles move down here, so the loop runs upward and each source is read before it is
    // overwritten.
    for (int i = slot; i <= c.First + c.sum - 2; ++i)
        CopyShift(c, i, i + 1, -mjWidth[0], pics);
}

// ---- Kongs on a discard and concealed kongs --------------------------------------------------------------

void OtherKongRow(int16_t kind, int rel, const int16_t (&tiles)[3], int flag, TileMoves& pics) {
    SeatRec& c = custom[rel];
    const int w = mjWidth[rel], h = mjHeight[rel], m = c.meldTop;
    pics.resize(lastOutImg, w, h);
    if (flag < 3)
        for (int i = 2; i >= flag; --i) {
            const int s = m - i;
            const int img = S(c, s).img;
            PlaceOtherMeldTile(rel, s, img, pics);
            pics.face(img, kind == kClaimKong ? Face(rel, tiles[0]) : rel * 36 + 8);
        }
    if (flag == 3) {
        if (rel == 2)
            pics.moveTo(lastOutImg, c.HandX - w * (m - 2), c.HandY);
        else
            PlaceOtherMeldTile(rel, m - 2, lastOutImg, pics);
    } else {
        // The fourth tile lies on the middle one, or on the single hand tile when two are covered.
        const int anchor = flag == 2 ? m - 2 : m - 1;
        if (rel == 2) {
            pics.moveTo(lastOutImg, c.HandX - w * anchor, c.HandY - 18 * sy());
        } else {
            const int under = S(c, anchor).img;
            pics.moveTo(lastOutImg, pics.left(under), pics.top(under) - 18 * sy());
            pics.front(lastOutImg);
        }
    }
    pics.face(lastOutImg, Face(rel, tiles[0]));
    // The fourth tile of a concealed kong came from the hand too; Kong has taken off the other 3 -
    // flag already.
    if (kind == kClaimConcealedKong) c.sum = I16(c.sum - 1);
    // The stacked fourth tile needs no slot of its own: flag 0 adds 3 slots, flag 1 adds 2 and
    // flag 2 adds 1. With flag 3 it lies alone and takes one slot.
    c.meldTop = I16(c.meldTop + (flag == 3 ? 1 : 3 - flag));
    Need(c.sum >= 0);
}

// Another seat's kong made wholly of covered tiles: only its hand pictures move.
void OtherAllCoveredKong(int rel, TileMoves& pics) {
    SeatRec& c = custom[rel];
    if (c.sum <= 0) return;
    const int last = S(c, c.First + c.sum - 1).img;
    if (rel == 2) {
        if (c.sum < 2) return;
        const int prev = S(c, c.First + c.sum - 2).img;
        pics.moveTo(last, pics.left(prev) - pics.width(last), c.HandY);
        return;
    }
    const double dir = rel == 1 ? -1.0 : 1.0;
    // KongTileCnt is raised only for a seat whose dealer is -1. Such a seat skips the extra shift
    // of its last tile while the count is still 1.
    if (c.dealer == -1) KongTileCnt = I16(KongTileCnt + 1);
    if (c.dealer != -1 || KongTileCnt > 1) pics.shiftY(last, dir * 10 * sy());
    for (int i = c.First; i <= c.First + c.sum - 1; ++i) {
        const int img = S(c, i).img;
        pics.moveTo(img, pics.left(img) - 5 * sx(), pics.top(img) + dir * 17.5 * sy());
    }
    if (rel == 1) {
        pics.shiftY(last, -3 * sy());
    } else {
        pics.moveTo(last, pics.left(last) - 2 * sx(), pics.top(last) - 2 * sy());
    }
}

// Writes one row per kong: the type goes into the column of the seat, with 1 for a kong on a
// discard, 2 for an added one and 3 for a concealed one. A seventeenth kong would run past the
// table and drops the claim.
void RecordKong(int rel, int16_t type, int16_t tile) {
    Need(GangNum >= 0 && GangNum < 16);
    GangType[GangNum][rel] = type;
    GangTile[GangNum] = tile;
    ++GangNum;
}

// flag is the number of covered tiles in the kong, so the hand gives 3 - flag tiles, and one more
// when the kong is concealed. With flag 4 the concealed run keeps its First and sum.
void Kong(int16_t kind, int rel, int16_t (&tiles)[3], int16_t flag, TileMoves& pics) {
    DrawPending = 0;
    DrawFromTail = -1;
    if (flag == 4 && (rel == 1 || rel == 3)) KongSeatFlag[rel] = 1;
    if (rel > 0) {
        flag = std::clamp<int16_t>(flag, 0, 4);
        SeatRec& c = custom[rel];
        const int m = c.meldTop, f = c.First;
        KongCount[rel] = I16(KongCount[rel] + flag);
        // The first 3 - flag hand tiles go into slots m - 2 .. m - flag, the same slots that
        // OtherKongRow walks through.
        if (flag == 0) {
            S(c, m) = S(c, f);
            S(c, m - 1) = S(c, f + 1);
            S(c, m - 2) = S(c, f + 2);
        } else if (flag == 1) {
            S(c, m - 1) = S(c, f);
            S(c, m - 2) = S(c, f + 1);
        } else if (flag == 2) {
            S(c, m - 2) = S(c, f);
        }
        // A kong wholly of covered tiles takes no hand tile: nothing to reveal later.
        if (kind == kClaimConcealedKong && flag < 4) {
            // The last hand tile stands for the fourth one, so it has to be read before sum
            // shrinks. It is also listed with its value and seat in the discard arrays, which hold
            // 16 entries.
            lastOutImg = S(c, f + c.sum - 1).img;
            Need(DiscardCount < 16);
            DiscardImg[DiscardCount] = lastOutImg;
            DiscardImg2[DiscardCount] = tiles[0];
            DiscardFlag[DiscardCount] = static_cast<uint8_t>(rel);
            ++DiscardCount;
        }
        if (flag < 4) {
            pics.front(lastOutImg);
            c.sum = I16(c.sum - (3 - flag));
            c.First = I16(c.First + (3 - flag));
            Need(c.sum >= 0);
        }
    } else {
        Need(flag >= 0);
    }
    RecordKong(rel, kind == kClaimKong ? 1 : 3, tiles[2]);
    if (flag < 3)
        for (int i = 2; i >= flag; --i)
            pics.resize(S(custom[rel], custom[rel].meldTop - i).img, mjWidth[rel], mjHeight[rel]);
    if (rel == 0) {
        // The layout works from gangKouNum, kept since the claim was sent, while the counts below
        // use the flag that came in. Both must name the same number of covered tiles, or records
        // and pictures part.
        if (kind == kClaimKong)
            ShowMingGangIn(gangPaiValue[0], tiles, pics);
        else
            ShowBuGangIn(gangPaiValue[0], tiles, pics);
        SeatRec& c = custom[0];
        if (flag < 4) {
            // Counted after the layout, which reads the old First, sum and meldTop.
            c.sum = I16(c.sum - (3 - flag));
            c.First = I16(c.First + (3 - flag));
            if (kind == kClaimConcealedKong) c.sum = I16(c.sum - 1);
            c.meldTop = I16(c.meldTop + (flag == 3 ? 1 : 3 - flag));
            Need(c.sum >= 0);
        }
    } else if (flag < 4) {
        OtherKongRow(kind, rel, tiles, flag, pics);
    } else {
        OtherAllCoveredKong(rel, pics);
    }
}

// ---- Kong added to an own pung
// ------------------------------------------------------------------------------

void AddedKong(int rel, int16_t (&tiles)[3], int16_t flag, TileMoves& pics) {
    const int16_t kt = tiles[2];
    DrawPending = 0;
    DrawFromTail = -1;
    if (flag < 0) flag = 0;
    // The local seat counts a covered fourth tile too, or its hand-size test goes wrong after the
    // replacement draw.
    KongCount[rel] = I16(KongCount[rel] + flag);
    SeatRec& c = custom[rel];
    if (flag == 0) {
        if (rel != 0) {
            Need(c.sum > 0);
            // The last hand tile of another seat serves as the fourth tile. Its picture is hidden
            // until it has been placed and given its face, and shown again at the end. lastOutImg
            // and lastOutMJ name it, as they name a discard.
            const MJSlot last = S(c, c.First + c.sum - 1);
            S(c, c.meldTop - 2) = last;
            pics.hide(last.img);
            lastOutImg = last.img;
            lastOutMJ = kt;
            c.sum = I16(c.sum - 1);
        }
        const int img = S(c, c.meldTop - 2).img;
        pics.front(img);
        pics.resize(img, mjWidth[rel], mjHeight[rel]);
    }
    RecordKong(rel, 2, kt);
    if (flag != 0) {
        // No tile leaves the hand, so the pung search is skipped and another seat's last tile is
        // merely shifted a little.
        if (rel == 0 || c.sum <= 0) return;
        const int last = S(c, c.First + c.sum - 1).img;
        if (rel == 1) pics.shiftY(last, -10 * sy());
        if (rel == 2) pics.shiftX(last, 10 * sx());
        if (rel == 3) pics.shiftY(last, 10 * sy());
        return;
    }
    if (rel == 0) {
        ShowAnGangIn(gangPaiValue[0], pics);
        c.sum = I16(c.sum - 1);
        // Another seat may rob the kong: its win then takes this tile, as it would a discard.
        lastOutImg = S(c, c.meldTop - 2).img;
        lastOutMJ = kt;
    }
    // Search the seat's pungs for the kong tile and lay the fourth tile on the pung's middle tile.
    const int img = S(c, c.meldTop - 2).img;
    // Finished melds end at meldTop - 3, because the three slots after that are where the next
    // claim is written. The kong's own fourth tile in meldTop - 2 is thus not searched.
    for (int i = rel == 0 ? 1 : 2; i <= c.meldTop - 3; ++i) {
        if ((S(c, i).value & 0xFF) != (kt & 0xFF) || S(c, i).state != 3) continue;
        int m = i;
        // A pung of three hand and discard tiles fills several slots, and the second is its
        // middle. A pung with two covered tiles has a single slot, and then the tile goes on that
        // one.
        if (i + 1 < kSlots && (S(c, i + 1).value & 0xFF) == (kt & 0xFF) && S(c, i + 1).state == 3) m = i + 1;
        const int anchor = S(c, m).img;
        switch (rel) {
        case 0:
            pics.moveTo(img, pics.left(anchor), c.HandY + 29 * sy() - 18 * sy());
            break;
        case 1:
            pics.moveTo(img, c.HandX - 5 * m * sx(), c.HandY + m * (mjHeight[1] - 17 * sy()) - 17 * sy());
            break;
        case 2:
            pics.moveTo(img, c.HandX - m * mjWidth[2], c.HandY - 18 * sy());
            break;
        default:
            pics.moveTo(img, pics.left(anchor), c.HandY - m * (mjHeight[3] - 17 * sy()) - 17 * sy());
            break;
        }
        pics.face(img, Face(rel, kt));
        break;
    }
    if (rel != 0) pics.show(img);
}

// ---- Win
// ----------------------------------------------------------------------------------------------------

void Win(int rel, TileMoves& pics) {
    // The first win of the hand stands; a further one changes neither WinSeat nor the labels.
    if (WinSeat >= 0) return;
    WinSeat = static_cast<int16_t>(rel);
    pics.later([rel] {
        Score& sc = Score::instance();
        for (int i = 0; i < 4; ++i)
            SetLabelForeColor(sc.ID[i], 0x0000FF);
        SetLabelForeColor(sc.ID[rel], 0xFF0000);
    });
    if (rel != 0) return;
    HandSize0();
    SeatRec& c = custom[0];
    // Counts the concealed tiles with the covered ones still unused. A remainder of 0 means that
    // the winning tile was drawn and is already in the hand: 14 gives 12 % 3 = 0. A hand of 13
    // gives 11 % 3 = 2, so the discard has to be added.
    const int h = c.sum + 4 * KouPaiNum - KongCount[0];
    if ((h - 2) % 3 == 0) return;
    // Won on the discard: it joins the right end of the hand.
    const int last = S(c, c.First + c.sum - 1).img;
    pics.move(lastOutImg, pics.left(last) + mjWidth[0], c.HandY, mjWidth[0], mjHeight[0]);
    pics.face(lastOutImg, Face(0, lastOutMJ));
}

// Restacks the side seats' concealed tiles, keeping the seat's bubble on top.
void CommonTail(int rel, TileMoves& pics) {
    if (rel != 1 && rel != 3) return;
    SeatRec& c = custom[rel];
    // Walking from the first tile to the last leaves the last one on top for seat 1 and at the
    // bottom for seat 3, which follows the overlap of their rows.
    for (int i = c.First; i <= c.First + c.sum - 1; ++i) {
        const int img = S(c, i).img;
        if (rel == 1)
            pics.front(img);
        else
            pics.back(img);
    }
    const int b = rel - 1;
    pics.later([b] {
        MainForm& f = F();
        if (f.Speak.Has(b) && !f.Speak[b]->isHidden()) f.Speak[b]->raise();
    });
}

// A seat bit from the server names one of the four seats: a single bit of the low four, with the local
// seat known.
bool SeatBitOk(uint8_t bit) {
    auto single = [](uint8_t b) { return b == 1 || b == 2 || b == 4 || b == 8; };
    return single(bit) && single(custom[0].seat);
}

// ---- Senders
// ------------------------------------------------------------------------------------------------

void SendClaim(int16_t kind, int16_t v1, int16_t v2, int16_t v3) {
    MsgHead h;
    h.cmd = 7;
    h.seat = custom[0].seat;
    h.Value[0] = kind;
    h.Value[1] = v1;
    h.Value[2] = v2;
    h.Value[3] = v3;
    Bianma(h);
}

// Checks n neighbouring slots against both the concealed run and the array, so a sender can refuse
// before it writes a meld slot.
bool InHand(int slot, int n = 1) {
    const SeatRec& c = custom[0];
    return slot >= c.First && slot + n - 1 <= c.First + c.sum - 1 && slot >= 0 && slot + n - 1 < kSlots;
}
// Keeps slots meldTop - 2 .. meldTop, which the senders write without a check of their own, inside
// the record.
bool MeldRoom() {
    return custom[0].meldTop >= 2 && custom[0].meldTop <= 20;
}
int CoveredCount(int code) {
    int n = 0;
    for (int q = 0; q < kSlots; ++q)
        if (KouTiles[0][q] == code) ++n;
    return n;
}

// ---- Choosers
// -----------------------------------------------------------------------------------------------

void RestartChoiceCountdown() {
    MainForm& f = F();
    // Half the turn time, but at least 6: a turn of 20 gives 10, and a turn of 9 gives 4 and is
    // raised to 6.
    TimeLeft = static_cast<int16_t>(std::max(TurnTime / 2, 6));
    CountdownOn = true;
    CountdownStamp = static_cast<float>(Clock::SecondsOfDay());
    f.Number->setText(QString::number(TimeLeft));
    f.Number->setStyleSheet(QStringLiteral("color: #00ff00;"));
    f.Time_Img->show();
    f.Time_Img->raise();
    f.Number->show();
    f.Number->raise();
}

void LoadLargeFace(ResImage* ctl, int code) {
    const int pic = Face(4, code);
    // The large faces are pictures 144..179. Outside the table the control keeps its picture.
    if (pic < 0 || pic > 179) return;
    Image_Resource::LoadResPicture(TilePicIds[static_cast<size_t>(pic)], ctl);
}

// Collects kong options straight into the global option arrays, from entry 0 on, so starting a
// list gives up the options of the one before. Up to ten options are kept, but just the first five
// have a picture to click.
struct GangList {
    int n = 0;
    // Options of one kind only: a tile code of one kind may equal a hand slot of another.
    bool has(int16_t v, int16_t kind) const {
        for (int i = 0; i < n; ++i)
            if (gangPaiValue[i] == v && gangPaiKind[i] == kind) return true;
        return false;
    }
    // Lists an option; a list already full drops it.
    void add(int16_t v, int16_t kind, bool isTile, int faceCode) {
        if (n >= 10) return;
        gangPaiValue[n] = v;
        gangPaiKind[n] = kind;
        gangPaiIsTile[n] = isTile ? -1 : 0;
        MainForm& f = F();
        if (n <= 4 && f.Gang.Has(n)) LoadLargeFace(f.Gang[n], faceCode);
        ++n;
    }
};

} // namespace

namespace Operate {

// Entry point for a claim of one of the four seats. The caller's tiles may be changed, since the
// pung layout strips tiles[0] to its low byte.
void ChiPengGangHu(int16_t kind, uint8_t seat, int16_t (&tiles)[3], int16_t flag) {
    if (!SeatBitOk(seat)) return;
    Snapshot snap;
    // Taken before MeldSizes, because the tile sizes belong to what is restored.
    snap.take();
    TileMoves pics;
    try {
        MeldSizes();
        // Counts from the claiming seat to the local one: local index 1 and claiming index 3 give
        // (1 + 4 - 3) % 4 = 2. The local seat itself gives 0 and gets no bubble.
        const int rel = (SeatIdx(custom[0].seat) + 4 - SeatIdx(seat)) % 4;
        if (rel > 0) Announce(kind, rel, pics);
        switch (kind) {
        case kClaimChow:
        case kClaimPung:
            ChowPung(kind, rel, tiles, flag, pics);
            break;
        case kClaimKong:
        case kClaimConcealedKong:
            Kong(kind, rel, tiles, flag, pics);
            break;
        case kClaimAddedKong:
            AddedKong(rel, tiles, flag, pics);
            break;
        case kClaimWin:
            Win(rel, pics);
            break;
        default:
            break;
        }
        CommonTail(rel, pics);
    } catch (const std::exception&) {
        // The claim does not fit the table as it stands: drop the frame whole.
        snap.restore();
        return;
    }
    // Reached only when the handler passed its checks, so the table does not show half a claim.
    pics.commit();
}

// Lays out the tiles without touching sum, First or meldTop; in ChiPengGangHu, ChowPung does that.
// There is no snapshot here, so a failed check reaches the caller as an exception. The same holds
// for the four functions below.
void ShowChi(int16_t a, int16_t b, int16_t (&tiles)[3]) {
    TileMoves pics;
    ShowChiIn(a, b, tiles, pics);
    pics.commit();
}

// Leaves flag unchanged but reduces tiles[0] in the caller's array to its low byte.
void ShowPeng(int16_t (&tiles)[3], int16_t& flag) {
    TileMoves pics;
    ShowPengIn(tiles, flag, pics);
    pics.commit();
}

// Besides the slot it depends on gangKouNum, which has to hold the number of covered tiles
// beforehand.
void ShowMingGang(int16_t slot, int16_t (&tiles)[3]) {
    TileMoves pics;
    ShowMingGangIn(slot, tiles, pics);
    pics.commit();
}

void ShowBuGang(int16_t tile, int16_t (&tiles)[3]) {
    TileMoves pics;
    ShowBuGangIn(tile, tiles, pics);
    pics.commit();
}

void ShowAnGang(int16_t slot) {
    TileMoves pics;
    ShowAnGangIn(slot, pics);
    pics.commit();
}

// Copies the two hand tiles and the discard into the meld slots, where ShowChiIn finds them. The
// hand itself stays whole until the claim comes in, so a chow that is not granted has taken no
// tile out of it.
void SendChi(int16_t a, int16_t b) {
    if (WatchMode || !MeldRoom() || !InHand(a) || !InHand(b)) return;
    SeatRec& c = custom[0];
    const int m = c.meldTop;
    c.mj[m - 2] = c.mj[a];
    c.mj[m - 2].state = 2;
    c.mj[m - 1] = c.mj[b];
    c.mj[m - 1].state = 2;
    c.mj[m].value = lastOutMJ;
    c.mj[m].state = 2;
    c.mj[m].img = lastOutImg;
    SendClaim(kClaimChow, ClaimValue(c.mj[m - 2].value), ClaimValue(c.mj[m - 1].value),
              ClaimValue(c.mj[m].value));
    opSent = -1;
}

// need is how many of the two matching tiles must come from the hand. One covered copy leaves 1,
// so the hand tile goes to m - 2 and the discard to m - 1; with two covered copies the discard
// alone goes to m - 2.
void SendPeng(int16_t t) {
    if (WatchMode || !MeldRoom()) return;
    t = static_cast<int16_t>(t & 0xFF);
    SeatRec& c = custom[0];
    const int m = c.meldTop;
    int need = 2;
    if (KouPaiNum > 0)
        for (int q = 0; q < kSlots && need > 0; ++q)
            if (KouTiles[0][q] == t) --need;
    int i = -1;
    if (need > 0) {
        i = FindInHand(t);
        // Refuses before a slot is written. The check of need neighbouring slots relies on equal
        // tiles lying side by side.
        if (i < 0 || !InHand(i, need)) return;
    }
    if (need == 2) {
        c.mj[m - 2] = c.mj[i];
        c.mj[m - 1] = c.mj[i + 1];
        c.mj[m].value = t;
        c.mj[m].img = lastOutImg;
        for (int s = m - 2; s <= m; ++s)
            c.mj[s].state = 3;
    } else if (need == 1) {
        c.mj[m - 2] = c.mj[i];
        c.mj[m - 1].value = t;
        c.mj[m - 1].img = lastOutImg;
        c.mj[m - 2].state = c.mj[m - 1].state = 3;
    } else {
        c.mj[m - 2].value = t;
        c.mj[m - 2].img = lastOutImg;
        c.mj[m - 2].state = 3;
    }
    // For a pung this is the number of hand tiles used, whereas the kong senders store the number
    // of covered tiles in it.
    KouUse = static_cast<uint8_t>(need);
    SendClaim(kClaimPung, ClaimValue(c.mj[m - 2].value), ClaimValue(c.mj[m - 1].value),
              ClaimValue(c.mj[m].value));
    opSent = -1;
}

// x is the first hand slot of the matching tiles, or 21 when three of them are covered. That
// marker counts only while the seat has covered groups; without them x is a plain slot and three
// copies are needed.
void SendMingGang(int16_t x) {
    if (WatchMode || !MeldRoom()) return;
    SeatRec& c = custom[0];
    const int m = c.meldTop;
    int kou = 0;
    int copies = 3;
    if (KouPaiNum > 0) {
        if (x == 21) {
            kou = 3;
            copies = 0;
        } else {
            kou = CoveredCount(lastOutMJ);
            // One covered copy leaves two to take from slots x and x + 1.
            copies = std::max(0, 3 - kou);
        }
    }
    if (copies > 0 && !InHand(x, copies)) return;
    // Set after the checks, so a refused claim does not disturb the count that the layout reads.
    gangKouNum = static_cast<int16_t>(kou);
    if (KouPaiNum > 0 && x == 21) {
        c.mj[m].value = lastOutMJ;
        c.mj[m].state = 4;
    }
    for (int k = 0; k < copies; ++k) {
        c.mj[m - 2 + k] = c.mj[x + k];
        c.mj[m - 2 + k].state = 4;
    }
    KouUse = static_cast<uint8_t>(gangKouNum);
    const int16_t v = ClaimValue(lastOutMJ);
    SendClaim(kClaimKong, v, v, v);
    opSent = -1;
}

// x is a tile code while the seat has covered groups and a hand slot otherwise. Not more than
// three tiles go into the meld slots; ShowBuGangIn takes the fourth straight from the hand.
void SendBuGang(int16_t x) {
    if (WatchMode || !MeldRoom()) return;
    SeatRec& c = custom[0];
    const int m = c.meldTop;
    int16_t v;
    if (KouPaiNum > 0) {
        const int kou = CoveredCount(x);
        if (kou < 4) {
            const int i = FindInHand(x);
            const int copies = kou == 0 ? 3 : kou == 1 ? 2 : 1;
            if (i < 0 || !InHand(i, copies)) return;
            for (int k = 0; k < copies; ++k) {
                c.mj[m - 2 + k] = c.mj[i + k];
                c.mj[m - 2 + k].state = 5;
            }
        }
        gangKouNum = static_cast<int16_t>(kou);
        v = ClaimValue(x);
    } else {
        if (!InHand(x, 4)) return;
        gangKouNum = 0;
        for (int k = 0; k < 3; ++k) {
            c.mj[m - 2 + k] = c.mj[x + k];
            c.mj[m - 2 + k].state = 5;
        }
        v = ClaimValue(c.mj[x].value);
    }
    KouUse = static_cast<uint8_t>(gangKouNum);
    SendClaim(kClaimConcealedKong, v, v, v);
    // A kong of four covered tiles leaves no trace in the hand, so its code is noted in the first
    // free entry. ChooseGang skips the codes listed there and does not offer the same kong twice.
    if (gangKouNum == 4)
        for (int16_t& e : BuGangSlot)
            if (e == 0) {
                e = x;
                break;
            }
    opSent = -1;
}

// With gangByValue set, x is the code of a covered tile and there is no hand slot to copy;
// otherwise x is the slot. The claim carries its tile in the last value alone, which AddedKong
// reads as tiles[2].
void SendAnGang(int16_t x) {
    if (WatchMode || !MeldRoom()) return;
    SeatRec& c = custom[0];
    const int m = c.meldTop;
    if (gangByValue) {
        c.mj[m - 2].value = x;
    } else {
        if (!InHand(x)) return;
        c.mj[m - 2] = c.mj[x];
    }
    c.mj[m - 2].state = 6;
    KouUse = gangByValue ? 1 : 0;
    SendClaim(kClaimAddedKong, 0, 0, ClaimValue(c.mj[m - 2].value));
    opSent = -1;
}

// A win writes no meld slots and leaves opSent as it was.
void SendHu() {
    if (WatchMode) return;
    SendClaim(kClaimWin, 0, 0, 0);
}

// Finds the pairs in the hand that make a run with t. A single pair is claimed at once; with
// several, the pairs are shown for a click and the countdown starts again.
void ChooseChi(int16_t t) {
    MainForm& f = F();
    f.CreateClaimControls(f.Pic1);
    SetSizes(0, 48, 78);
    SetSizes(1, 35, 66);
    SetSizes(2, 37, 50);
    SetSizes(3, 35, 66);
    SeatRec& c = custom[0];
    if (c.First < 0 || c.sum < 0 || c.First + c.sum > kSlots) return;
    // The steps below need the order: jokers in front, then one suit after another, with equal
    // numbers together.
    SortMJ(0, c.sum);
    c.jokerCount = 0;
    for (int k = c.First; k <= c.First + c.sum - 1 && c.mj[k].value == JokerCard; ++k)
        ++c.jokerCount;
    const int suit = Suit(t);
    int start = -1, last = -1;
    // Jokers are skipped, so a joker is not offered as part of a chow.
    for (int k = c.First + c.jokerCount; k <= c.First + c.sum - 1; ++k)
        if (Suit(c.mj[k].value) == suit) {
            start = k;
            break;
        }
    if (start < 0) return;
    last = c.First + c.sum - 1;
    for (int k = start + 1; k <= c.First + c.sum - 1; ++k)
        if (Suit(c.mj[k].value) != suit) {
            last = k - 1;
            break;
        }
    int cnt[10] = {}, acc[10] = {};
    for (int k = start; k <= last; ++k) {
        const int n = Num(c.mj[k].value);
        if (n >= 1 && n <= 9) ++cnt[n];
    }
    for (int n = 1; n <= 9; ++n)
        acc[n] = acc[n - 1] + cnt[n];
    // acc[n] counts the suit's tiles up to number n, so this is the slot of the last tile numbered
    // n. With 3, 4, 4, 6 from slot 8 on, acc[4] is 3 and the last 4 is in slot 10.
    auto lastOf = [&](int n) { return static_cast<int16_t>(start + acc[n] - 1); };
    const int v = Num(t);
    if (v < 1 || v > 9) return;
    int nOpt = 0;
    auto add = [&](int x, int y) {
        ChiOptions[nOpt] = lastOf(x);
        ChiOptions[nOpt + 1] = lastOf(y);
        nOpt += 2;
    };
    // The limits keep the pair within 1..9: a 1 can use just 2 and 3, a 9 just 7 and 8. For a 5
    // and the hand 3, 4, 4, 6 from slot 8 on, the pairs are slots 8 and 10, then 10 and 11.
    if (v > 2 && cnt[v - 2] > 0 && cnt[v - 1] > 0) add(v - 2, v - 1);
    if (v > 1 && v < 9 && cnt[v - 1] > 0 && cnt[v + 1] > 0) add(v - 1, v + 1);
    if (v < 8 && cnt[v + 1] > 0 && cnt[v + 2] > 0) add(v + 1, v + 2);
    if (nOpt == 2) {
        f.Operation[0]->hide();
        SendChi(ChiOptions[0], ChiOptions[1]);
        return;
    }
    if (nOpt == 0) return;
    for (int i = 0; i <= 4; ++i) {
        f.Operation[i]->hide();
        f.Operation[i]->setEnabled(false);
    }
    const double h = 0.8 * mjHeight[0], w = 0.8 * mjWidth[0];
    for (int i = 0; i < nOpt; ++i) {
        ResImage* p = f.Chi[i];
        LoadLargeFace(p, c.mj[ChiOptions[i]].value);
        // Two pictures make a pair, one row per pair, with later rows further up.
        p->setGeometry(R(f.Operation[1]->x() + (i % 2) * w), R(f.Operation[0]->y() - (i / 2) * h * 0.8), R(w),
                       R(h));
        p->show();
        p->raise();
        p->setEnabled(true);
    }
    RestartChoiceCountdown();
}

// Lists the kongs of the offered kinds that the hand can make, then sends a lone one or shows the
// choice. Options are slots where hand tiles are used and codes where covered tiles may take part.
void ChooseGang() {
    MainForm& f = F();
    f.CreateClaimControls(f.Pic1);
    SeatRec& c = custom[0];
    GangList list;
    gangByValue = 0;
    const int lo = c.First, hi = std::min<int>(c.First + c.sum - 1, kSlots - 1);
    if ((gangMask & kClaimAddedKong) != 0) {
        for (int j = 1; j <= c.meldTop - 3 && j < kSlots; ++j) {
            if (c.mj[j].state != 3) continue;
            const int code = c.mj[j].value;
            const int k = FindInHand(code);
            if (k >= 0) {
                // A pung can fill several slots with the same code, and each would find the same
                // hand slot; the test keeps the option single.
                if (!list.has(static_cast<int16_t>(k), kClaimAddedKong))
                    list.add(static_cast<int16_t>(k), kClaimAddedKong, false, code);
            } else if (KouPaiNum > 0) {
                // The fourth tile may be covered. The pung's own slots may be fewer than three, so
                // covered and melded copies are counted together and must come to four.
                int n = CoveredCount(code);
                for (int q = 1; q <= c.meldTop - 3 && q < kSlots; ++q)
                    if (c.mj[q].state == 3 && c.mj[q].value == code) ++n;
                if (n == 4) {
                    list.add(static_cast<int16_t>(code), kClaimAddedKong, true, code);
                    break;
                }
            }
        }
    }
    if ((gangMask & kClaimKong) != 0) {
        if (KouPaiNum > 0) {
            int n = CoveredCount(lastOutMJ);
            if (n == 3) {
                // Three covered copies need no hand slot, and SendMingGang knows the case by the
                // value 21.
                list.add(21, kClaimKong, false, lastOutMJ);
            } else {
                int cand = -1;
                for (int i = lo; i <= hi; ++i)
                    if (c.mj[i].value == lastOutMJ) {
                        if (cand < 0) cand = i;
                        ++n;
                    }
                if (n == 3 && cand >= 0) list.add(static_cast<int16_t>(cand), kClaimKong, false, lastOutMJ);
            }
        } else {
            for (int i = lo; i <= hi - 2; ++i)
                if (c.mj[i].value == lastOutMJ && c.mj[i + 2].value == lastOutMJ) {
                    list.add(static_cast<int16_t>(i), kClaimKong, false, lastOutMJ);
                    break;
                }
        }
    }
    if ((gangMask & kClaimConcealedKong) != 0) {
        if (KouPaiNum > 0) {
            // Covered tiles come first and the hand follows from index n on, 16 tiles at most.
            // With four covered tiles, hand slot First goes to index 4.
            int16_t codes[16] = {};
            int n = 0;
            for (int q = 0; q < kSlots; ++q)
                if (KouTiles[0][q] > 0) {
                    if (q < 16) codes[q] = KouTiles[0][q];
                    ++n;
                }
            for (int i = lo; i <= hi; ++i) {
                const int p = n + i - c.First;
                if (p >= 0 && p < 16) codes[p] = c.mj[i].value;
            }
            for (int p = 0; p < 16; ++p) {
                if (codes[p] <= 0) continue;
                bool done = false;
                for (int16_t b : BuGangSlot)
                    if (b != 0 && (b & 0xFF) == (codes[p] & 0xFF)) done = true;
                if (done) continue;
                int same = 0;
                for (int q = 0; q < 16; ++q)
                    if (q != p && codes[q] == codes[p]) ++same;
                // Three further copies make four. Each of the four would report the kong, so the
                // list is asked first.
                if (same == 3 && !list.has(codes[p], kClaimConcealedKong))
                    list.add(codes[p], kClaimConcealedKong, true, codes[p]);
            }
        } else {
            for (int i = lo; i <= hi - 3; ++i)
                if (c.mj[i].value == c.mj[i + 3].value && c.mj[i].value != JokerCard)
                    list.add(static_cast<int16_t>(i), kClaimConcealedKong, false, c.mj[i].value);
        }
    }
    // Has to be stored before SendGangOption runs, which refuses an index outside this count.
    gangOptionCount = static_cast<int16_t>(list.n);
    // In this phase no choice is shown: the first option found goes out at once.
    if (ClaimPhase == 3) {
        if (list.n > 0) SendGangOption(0);
        return;
    }
    if (list.n == 1) {
        f.Operation[2]->hide();
        SendGangOption(0);
        if (SoundOn) {
            const QString file = Mod_Resource::VoiceFile(0, QStringLiteral("03.wav"));
            if (!file.isEmpty()) Mod_Sound::PlaySound(file, 0);
        }
        return;
    }
    // None found: no choice shows, and the restarted countdown answers the prompt when it runs out.
    for (int i : {0, 1, 3, 4})
        f.Operation[i]->hide();
    const double h = mjHeight[0] * 0.8, w = mjWidth[0] * 0.8;
    for (int i = 0; i < list.n && i <= 4; ++i) {
        ResImage* g = f.Gang[i];
        g->setGeometry(R(f.Operation[3]->x()), R(f.Operation[0]->y() - i * 0.8 * h), R(w), R(h));
        g->show();
        g->raise();
        g->setEnabled(true);
    }
    RestartChoiceCountdown();
}

// Moves option k to entry 0, where the layout will look for it, and sends it by its kind. True
// means that the kind was known; the senders can still refuse in silence.
bool SendGangOption(int k) {
    if (k < 0 || k >= gangOptionCount || k > 9) return false;
    gangPaiValue[0] = gangPaiValue[k];
    const int16_t kind = gangPaiKind[k];
    const int16_t isTile = gangPaiIsTile[k];
    gangPaiKind[0] = kind;
    gangPaiIsTile[0] = isTile;
    const int16_t v = gangPaiValue[0];
    switch (kind) {
    case kClaimAddedKong:
        // Has to be set before the call, since SendAnGang reads it to tell a code from a slot.
        gangByValue = isTile;
        SendAnGang(v);
        return true;
    case kClaimKong:
        SendMingGang(v);
        return true;
    case kClaimConcealedKong:
        SendBuGang(v);
        return true;
    default:
        return false;
    }
}

// Writes the hand slots of possible kongs into gangPaiValue, without kinds and without a count.
// The result is -1 only when a single joker is the sole candidate, and 0 otherwise. A hand of
// fewer than six tiles is not searched.
int16_t FindGangPai() {
    const SeatRec& c = custom[0];
    int w = 0;
    const int lo = c.First, hi = std::min<int>(c.First + c.sum - 1, kSlots - 1);
    for (int i = lo; i <= hi; ++i)
        if (c.mj[i].value == JokerCard) ++w;
    if (c.sum < 6) return 0;
    int n = 0;
    int16_t answer = 0;
    auto add = [&](int v) {
        if (n < 10) gangPaiValue[n++] = static_cast<int16_t>(v);
    };
    auto first = [&](int code) {
        for (int i = lo; i <= hi; ++i)
            if (c.mj[i].value == code) return i;
        return -1;
    };
    if ((gangMask & kClaimAddedKong) != 0) {
        const int k = first(0x15);
        if (k >= 0) add(k);
        // Looks at one slot in three, 2, 5, 8 and so on, so a three-slot pung gives its tile once.
        for (int j = 2; j <= c.meldTop - 5 && j < kSlots; j += 3)
            if (c.mj[j].state == 3) {
                const int s = first(c.mj[j].value);
                if (s >= 0) add(s);
            }
    }
    if ((gangMask & kClaimKong) != 0)
        for (int i = lo; i <= hi - 2; ++i)
            if (c.mj[i].value == lastOutMJ && c.mj[i + 2].value == lastOutMJ) {
                add(i);
                break;
            }
    if ((gangMask & kClaimConcealedKong) != 0)
        for (int i = lo; i <= hi - 3; ++i)
            if (c.mj[i].value == c.mj[i + 3].value) add(i);
    // The joker comes last, so n == 1 after adding it shows that none of the searches above found
    // a candidate.
    if ((gangMask & kClaimAddedKong) != 0) {
        const int k = first(JokerCard);
        if (k >= 0) {
            add(k);
            if (w < 2 && n == 1) answer = -1;
        }
    }
    return answer;
}

} // namespace Operate
