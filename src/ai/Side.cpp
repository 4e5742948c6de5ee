#include "ai/Side.h"

#include "claims/Score.h"
#include "dispatch/Snapshot.h"
#include "link/MainForm.h"
#include "platform/Clock.h"
#include "table/Image_Resource.h"
#include "table/Mod_Resource.h"
#include "table/Mod_Sound.h"
#include "table/Operate.h"
#include "table/SeatRec.h"
#include "table/TileImages.h"

#include <QLabel>
#include <QPointF>
#include <algorithm>
#include <cmath>
#include <initializer_list>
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

// Where concealed slot j of seat rel stands, w being the view's hand tile width.
QPointF HandSlotPos(int rel, int j, double w) {
    const SeatRec& r = custom[rel];
    switch (rel) {
    case 0:
        return {r.HandX + j * w, double(r.HandY)};
    case 1:
        return {r.HandX - j * 5 * ScaleX, r.HandY + j * w * 0.5};
    case 2:
        return {r.HandX - j * w, double(r.HandY)};
    default:
        return {r.HandX - (j + 1) * 5 * ScaleX, r.HandY - (j + 1) * w * 0.5};
    }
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
    QPointF at = HandSlotPos(rel, j, w);
    if (rel == 0 && drawGap) at.rx() += w / 2;
    if (rel == 1) img->raise();
    if (rel == 3) img->lower();
    img->move(Px(at.x()), Px(at.y()));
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

} // namespace Side

// ---- Discards, claims and the face-down rows -------------------------------------------------------------

namespace Side {
namespace {

constexpr int kDiscardW[4] = {36, 48, 30, 48};
constexpr int kDiscardH[4] = {50, 35, 36, 35};
// The hand size a discard puts back; view 2 is one unit wider than the deal's.
constexpr int kHandBackW[4] = {48, 35, 37, 35};
constexpr int kHandBackH[4] = {78, 66, 50, 66};
constexpr int kMeldW[4] = {45, 45, 34, 45};
constexpr int kMeldH[4] = {56, 35, 40, 35};

bool SingleSeatBit(uint8_t bit) {
    return bit == 1 || bit == 2 || bit == 4 || bit == 8;
}
ResImage* Pic(int img) {
    return img >= 0 && img < 136 ? MainForm::instance().MJ_Image[img] : nullptr;
}
void Front(int img) {
    if (ResImage* p = Pic(img)) p->raise();
}
void Back(int img) {
    if (ResImage* p = Pic(img)) p->lower();
}
void SetSize(int view, const int* w, const int* h) {
    mjWidth[view] = static_cast<int16_t>(Px(w[view] * ScaleX));
    mjHeight[view] = static_cast<int16_t>(Px(h[view] * ScaleY));
}
void SetSizes(const int* w, const int* h) {
    for (int v = 0; v < 4; ++v)
        SetSize(v, w, h);
}
int Face(int view, int tile) {
    return TilePicIndex(view, tile & 0xFF);
}
int LyingBack(int view) {
    return view * 36 + kBackWall;
}
// True when every index is a slot of the seat record.
bool SlotsFit(std::initializer_list<int> indexes) {
    for (int s : indexes)
        if (s < 0 || s >= kSlots) return false;
    return true;
}

// Step 6 of a discard: the seat's last concealed picture shows the tile, stands enlarged in the middle of
// the table for a second once a dealing display was seen, and goes to the seat's discard row.
// False when nothing was laid.
bool LayDiscard(int rel, int16_t tile) {
    SeatRec& c = custom[rel];
    const int k = c.First + c.sum - 1;
    // A seat with no concealed tile in the spectator's record has nothing to discard from: the next deal
    // puts the table right.
    if (c.sum <= 0 || !SlotsFit({k})) return false;
    const int img = c.mj[k].img;
    ResImage* pic = Pic(img);
    if (!pic) return false;
    SetSize(rel, kDiscardW, kDiscardH);
    const int w = mjWidth[rel], h = mjHeight[rel];
    const bool front = rel == 1 || rel == 2;
    const auto order = [&] { front ? pic->raise() : pic->lower(); };
    lastOutImg = static_cast<int16_t>(img);
    SetMJImage(img, Face(rel, tile));
    if (WatchDealt) {
        const float bw = w * 1.2f, bh = h * 1.2f;
        const QWidget* table = MainForm::instance().Pic1;
        const double tw = table ? table->width() : 0, th = table ? table->height() : 0;
        pic->setGeometry(Px((tw - bw) / 2), Px((th - bh) / 2), Px(bw), Px(bh));
        // In front for every seat: behind the others the compass in the middle would hide it.
        pic->raise();
        Clock::SleepSec(1);
    }
    pic->setGeometry(c.OutX, c.OutY, w, h);
    order();
    if (rel == 3) Operate::RecordOutRow(img);
    OutPosX = c.OutX;
    OutPosY = c.OutY;
    Operate::AdvanceOutRow(rel);
    SetSize(rel, kHandBackW, kHandBackH);
    --c.sum;
    return true;
}

// ---- Claims

// Bubble column and voice of a claim kind; null for a kind that has neither.
struct ClaimLook {
    int column;
    const char* voice;
};
const ClaimLook* LookOf(int kind, int16_t tile, int suit, int number) {
    static const ClaimLook kChow{0, "01.wav"}, kPung{1, "02.wav"}, kKong{2, "03.wav"},
        kConcealed{3, "03.wav"}, kRed{4, "04.wav"}, kWild{5, "05.wav"}, kAdded{6, "03.wav"},
        kWin{7, "09.wav"};
    switch (kind) {
    case 4:
        return &kChow;
    case 8:
        return &kPung;
    case 16:
        return &kKong;
    case 32:
        return &kConcealed;
    case 64:
        if (suit == 1 && number == 5) return &kRed;
        return tile == JokerCard ? &kWild : &kAdded;
    case 128:
        return &kWin;
    default:
        return nullptr;
    }
}

// Bubble and voice of another seat's claim, then the two-second pause.
void Announce(int kind, int r, int16_t tile, int suit, int number) {
    MainForm& f = MainForm::instance();
    ResImage* bubble = f.Speak.Has(r - 1) ? f.Speak[r - 1] : nullptr;
    const ClaimLook* look = LookOf(kind, tile, suit, number);
    // A kind without a picture of its own shows no bubble rather than an earlier claim's.
    const bool pictured =
        look && bubble &&
        Image_Resource::LoadResPicture(
            ResClaimBubble[static_cast<size_t>(r)][static_cast<size_t>(look->column)], bubble) != 0;
    if (pictured && kind > 1) {
        bubble->show();
        bubble->raise();
    }
    if (look && SoundOn) {
        const QString file = Mod_Resource::VoiceFile(r, QString::fromLatin1(look->voice));
        if (!file.isEmpty()) {
            Mod_Sound::PlaySound(file, 0);
            Mod_Sound::SetVolume(3000);
        }
    }
    Clock::SleepSec(2.0);
    if (bubble) bubble->hide();
}

// Where meld slot s of seat r lies.
QPointF MeldPos(int r, int s) {
    const SeatRec& c = custom[r];
    switch (r) {
    case 0:
        return {c.HandX + s * (mjWidth[0] - 2 * ScaleX), double(c.HandY)};
    case 1:
        return {c.HandX - 5 * ScaleX * s, c.HandY + s * (mjHeight[1] - 17 * ScaleY)};
    case 2:
        return {double(c.HandX - s * mjWidth[2]), double(c.HandY)};
    default:
        return {c.HandX - 5 * ScaleX * s - 10 * ScaleX, c.HandY - s * (mjHeight[3] - 17 * ScaleY)};
    }
}
void MoveTo(ResImage* p, QPointF at) {
    p->move(Px(at.x()), Px(at.y()));
}
// Lays the picture of meld slot s of seat r with picture pic.
void LayMeldTile(int r, int s, int pic, bool kong) {
    const int img = custom[r].mj[s].img;
    ResImage* p = Pic(img);
    if (!p) return;
    p->resize(mjWidth[r], mjHeight[r]);
    MoveTo(p, MeldPos(r, s));
    if (r == 1 || (r == 0 && !kong)) p->raise();
    if (r == 3) p->lower();
    SetMJImage(img, pic);
}

bool DiscardKnown() {
    return OutSeat >= 0 && OutSeat <= 3 && Pic(lastOutImg);
}
// The claimed discard leaves its row: the discarder's cursor goes back to where the discard lay.
void TakeBackDiscard() {
    custom[OutSeat].OutX = OutPosX;
    custom[OutSeat].OutY = OutPosY;
    if (OutSeat == 3 && OutRowCount > 0) --OutRowCount;
}

void ChowPung(int kind, int r, const int16_t (&tiles)[3]) {
    SeatRec& c = custom[r];
    const int m = c.meldTop, F = c.First, S = c.sum;
    if (S < 2 || !DiscardKnown() || !SlotsFit({m - 2, m, F, F + 2, F + S})) return;
    TakeBackDiscard();
    c.mj[m - 2] = c.mj[F];
    c.mj[m - 1] = c.mj[F + 1];
    c.mj[m].img = lastOutImg;
    if (kind == 8)
        for (int i = 0; i < 3; ++i) {
            c.mj[m - 2 + i].state = 3;
            c.mj[m - 2 + i].value = tiles[i];
        }
    c.mj[F + S] = c.mj[F + 2];
    c.sum = static_cast<int16_t>(S - 2);
    c.First = static_cast<int16_t>(F + 3);
    for (int i = 2; i >= 0; --i)
        LayMeldTile(r, m - i, Face(r, tiles[2 - i]), false);
    c.meldTop = static_cast<int16_t>(m + 3);
    // The tile moved to the end of the hand stands in that slot's place of the hand (the watched player's
    // stays where it was); measured in meld widths it would leave the table.
    if (r == 0) return;
    const int L = c.First + c.sum - 1;
    if (!SlotsFit({L})) return;
    if (ResImage* p = Pic(c.mj[L].img)) {
        const QPointF at = HandSlotPos(r, L, Px(kHandW[r] * ScaleX));
        p->move(Px(at.x()), Px(at.y()));
    }
}

// Kong on a discard (16) and concealed kong (32): three tiles from the hand in the meld row, the fourth
// (the discard, or the last concealed tile) lying on the middle one.
void Kong(int kind, int r, const int16_t (&tiles)[3]) {
    SeatRec& c = custom[r];
    const int m = c.meldTop, F = c.First, S = c.sum;
    const bool concealed = kind == 32;
    if (S < (concealed ? 4 : 3) || !SlotsFit({m - 2, m, F, F + 2, F + S - 1})) return;
    if (concealed ? !Pic(c.mj[F + S - 1].img) : !DiscardKnown()) return;
    DrawPending = 0;
    if (!concealed) TakeBackDiscard();
    c.mj[m] = c.mj[F];
    c.mj[m - 1] = c.mj[F + 1];
    c.mj[m - 2] = c.mj[F + 2];
    if (concealed) lastOutImg = c.mj[F + S - 1].img;
    Front(lastOutImg);
    c.sum = static_cast<int16_t>(S - 3);
    c.First = static_cast<int16_t>(F + 3);
    for (int i = 2; i >= 0; --i) {
        const int pic = r == 0 ? Face(0, tiles[2]) : concealed ? LyingBack(r) : Face(r, tiles[2 - i]);
        LayMeldTile(r, m - i, pic, true);
    }
    ResImage* fourth = Pic(lastOutImg);
    fourth->resize(mjWidth[r], mjHeight[r]);
    MoveTo(fourth, MeldPos(r, m - 1) - QPointF(0, 18 * ScaleY));
    if (r == 1 || r == 3) fourth->raise();
    SetMJImage(lastOutImg, concealed && r != 0 ? LyingBack(r) : Face(r, tiles[2]));
    if (concealed) --c.sum;
    c.meldTop = static_cast<int16_t>(m + 3);
}

// Added kong (64): one tile from the hand, set aside when it is the red dragon or the wild tile, else
// laid on the seat's pung of that tile.
void OneTileKong(int r, const int16_t (&tiles)[3], int suit, int number) {
    SeatRec& c = custom[r];
    const int m = c.meldTop, F = c.First, S = c.sum;
    const bool red = suit == 1 && number == 5;
    const bool wild = !red && tiles[2] == JokerCard;
    const int n = red ? c.dealCount1 : c.dealCount2;
    // A fifth set-aside tile has no place in its column.
    if (S < 1 || !SlotsFit({m - 2, F + S - 1}) || !Pic(c.mj[F + S - 1].img) || ((red || wild) && n > 3))
        return;
    DrawPending = 0;
    c.mj[m - 2] = c.mj[F + S - 1];
    const int img = c.mj[m - 2].img;
    ResImage* p = Pic(img);
    p->raise();
    p->resize(mjWidth[r], mjHeight[r]);
    c.sum = static_cast<int16_t>(S - 1);
    if (tiles[2] == 0x15 && c.dealCount1 == 0) c.mj[0] = c.mj[m - 2];
    const double hx = c.HandX, hy = c.HandY, lift = n * 18 * ScaleY;
    if (red || wild) {
        QPointF at;
        if (red)
            at = {r == 3 ? hx - 10 * ScaleX : hx, hy - lift};
        else if (r == 0)
            at = {hx + mjWidth[0] - 2, hy - lift};
        else if (r == 1)
            at = {hx - 5 * ScaleX, hy + (mjHeight[1] - 17 * ScaleY) - lift};
        else if (r == 2)
            at = {hx - mjWidth[2], hy - lift};
        else
            at = {hx - 15 * ScaleX, hy - (mjHeight[3] - 17) - lift};
        MoveTo(p, at);
        if (r != 2) DealImg[r][(red ? 0 : 4) + n] = static_cast<int16_t>(img);
        (red ? c.dealCount1 : c.dealCount2) = static_cast<int16_t>(n + 1);
        SetMJImage(img, Face(r, tiles[2]));
        if (r == 1) p->lower();
        if (r == 3) p->raise();
        return;
    }
    for (int k = 2; k <= m - 5; k += 3) {
        if (c.mj[k].value != tiles[2] || c.mj[k].state != 3) continue;
        const int j = k + 1;
        QPointF at;
        if (r == 0)
            at = {hx + j * (mjWidth[0] - 2 * ScaleX), hy - 18 * ScaleY};
        else if (r == 1)
            at = {hx - 5 * ScaleX * j, hy + j * (mjHeight[1] - 17 * ScaleY) - 17 * ScaleY};
        else if (r == 2)
            at = {hx - j * mjWidth[2], hy - 18 * ScaleY};
        else {
            const ResImage* under = Pic(c.mj[j].img);
            at = {double(under ? under->x() : p->x()), hy - j * (mjHeight[3] - 17 * ScaleY) - 17 * ScaleY};
        }
        MoveTo(p, at);
        SetMJImage(img, Face(r, tiles[2]));
        return;
    }
}

void MarkWinner(int r) {
    if (WinSeat >= 0) return;
    Score& sc = Score::instance();
    for (QLabel* id : sc.ID)
        SetLabelForeColor(id, 0x00FF00);
    WinSeat = static_cast<int16_t>(r);
    SetLabelForeColor(sc.ID[r], 0x0000FF);
}

// The side seats' overlapping pictures after a claim: the concealed column anew, then the set-aside
// columns of a one-tile kong.
void Restack(int kind, int r) {
    if (r != 1 && r != 3) return;
    const SeatRec& c = custom[r];
    const auto slotImg = [&](int k) { return k >= 0 && k < kSlots ? c.mj[k].img : -1; };
    for (int k = c.First; k < c.First + c.sum; ++k)
        if (ResImage* p = Pic(slotImg(k))) p->hide();
    for (int k = c.First; k < c.First + c.sum; ++k)
        if (ResImage* p = Pic(slotImg(k))) {
            p->show();
            r == 1 ? p->raise() : p->lower();
        }
    if (kind != 64) return;
    const int n1 = std::min<int>(c.dealCount1, 4), n2 = std::min<int>(c.dealCount2, 4);
    if (r == 1) {
        if (slotImg(1) > -1) Back(slotImg(1));
        for (int i = 1; i < n2; ++i)
            Front(DealImg[1][4 + i]);
        if (slotImg(0) > -1) {
            for (int i = 0; i < n1; ++i)
                Back(DealImg[1][i]);
            for (int i = n2; i < n1; ++i)
                Front(DealImg[1][i]);
        }
    } else {
        for (int i = 0; i < n2; ++i)
            Front(DealImg[3][4 + i]);
        for (int i = 0; i < n1; ++i)
            Front(DealImg[3][i]);
    }
}

} // namespace

void ShowDiscard(uint8_t seat, int16_t tile, int16_t /*img: not read*/) {
    const uint8_t bit = seat & 15;
    if (!SingleSeatBit(bit)) return; // no seat: the frame is dropped
    lastOutMJ = tile;
    if (tile == 0) return;
    const int rel = RelSeat(bit);
    const int number = tile & 15;
    // The spectator's voice files name 万 8 and 筒 4.
    int digit = (tile >> 4) & 15;
    if (digit == 4)
        digit = 8;
    else if (digit == 8)
        digit = 4;
    if (SoundOn) {
        const QString file = Mod_Resource::VoiceFile(rel, QString::number(digit) + QString::number(number) +
                                                              QStringLiteral(".wav"));
        if (!file.isEmpty()) {
            Mod_Sound::PlaySound(file, 0);
            Mod_Sound::SetVolume(3000);
        }
    }
    // A discard that was not laid is no discard to claim: the last one laid belongs to another turn.
    OutSeat = LayDiscard(rel, tile) ? static_cast<int16_t>(rel) : int16_t{-1};
    Front(WatchDiscard);
}

void ShowClaim(int16_t kind, uint8_t seat, int16_t (&tiles)[3]) {
    const uint8_t bit = seat & 15;
    if (!SingleSeatBit(bit)) return;
    SetSizes(kMeldW, kMeldH);
    const int r = RelSeat(bit);
    const int number = tiles[2] & 15, suit = (tiles[2] >> 4) & 15;
    if (r != 0 && WatchDealt) Announce(kind, r, tiles[2], suit, number);
    switch (kind) {
    case 4:
    case 8:
        ChowPung(kind, r, tiles);
        break;
    case 16:
    case 32:
        Kong(kind, r, tiles);
        break;
    case 64:
        OneTileKong(r, tiles, suit, number);
        break;
    case 128:
        MarkWinner(r);
        break;
    default:
        break;
    }
    Restack(kind, r);
}

void LayFaceDownRows() {
    SetSizes(kDiscardW, kDiscardH);
    for (int k = 0; k < 4; ++k) {
        SeatRec& c = custom[k];
        for (int t = 0; t < DealTag[k]; ++t) {
            if (DealWallOfs > DealMax) return;
            const int img = ((WallHead + DealWallOfs) % 136 + 136) % 136;
            lastOutImg = static_cast<int16_t>(img);
            ++DealWallOfs;
            ResImage* p = Pic(img);
            p->setGeometry(c.OutX, c.OutY, mjWidth[k], mjHeight[k]);
            p->show();
            p->raise();
            SetMJImage(img, LyingBack(k));
            if (k == 0 || k == 3)
                p->lower();
            else
                p->raise();
            if (k == 3) Operate::RecordOutRow(img);
            OutPosX = c.OutX;
            OutPosY = c.OutY;
            Operate::AdvanceOutRow(k);
        }
    }
    OutSeat = static_cast<int16_t>(lastOutImg / 34);
}

} // namespace Side
