/*
 * Covers four concealed tiles of a seat, turns them face up later, and answers the offer to cover.
 * KouPai stores the picture numbers of a group in KouImgs, and LayKouPaiTiles finds the same
 * pictures through it, so the covering has to come first. Both share the entry order: four entries
 * to a group, with an even and an odd entry forming one stack. The hand record moves on with the
 * covering, so later code sees a shorter concealed run that starts further along.
 */
#include "claims/KouPai.h"

#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "table/SeatRec.h"
#include "table/TableUtil.h"
#include "table/TileImages.h"

using TableUtil::Px;

namespace {

void SendAnswer(int16_t yes) {
    MsgHead h;
    h.cmd = 8;
    h.seat = custom[0].seat;
    h.Value[3] = yes;
    Bianma(h);
}

// Gives null for a picture number that is not loaded, and the callers then skip the drawing but
// keep the record.
ResImage* Image(int img) {
    MainForm& f = MainForm::instance();
    return f.MJ_Image.Has(img) ? f.MJ_Image[img] : nullptr;
}

int16_t Scaled(double v) {
    return static_cast<int16_t>(Px(v));
}

} // namespace

void SetKouPaiSizes() {
    const double w[4] = {45, 45, 34, 45}, h[4] = {60, 35, 40, 35};
    for (int v = 0; v < 4; ++v) {
        mjWidth[v] = Scaled(w[v] * ScaleX);
        mjHeight[v] = Scaled(h[v] * ScaleY);
    }
}

void KouPai(int seat, int count) {
    SetKouPaiSizes();
    if (count > 3 || count < 1 || seat < 0 || seat > 3) return;
    SeatRec& c = custom[seat];
    const int first = c.First, sum = c.sum;
    // Four concealed tiles must be there to cover; anything else would run the hand count negative.
    if (first < 4 || sum < 4 || first + 4 > kSlots) return;
    const double sx = ScaleX, sy = ScaleY;
    const double h1 = mjHeight[1];
    for (int s = first; s <= first + 3; ++s) {
        const int g = c.mj[s].img;
        // Two neighbouring slots share a stack: slots 4 and 5 give column 0, 6 and 7 column 1, and
        // a second group starting at slot 8 goes on with column 2.
        const int col = (s - 4) / 2;
        const bool second = s % 2 != 0;
        // The third tile of group 2 with first = 8 is slot 10, which gives entry 4 * 1 + 2 = 6.
        const int entry = 4 * (count - 1) + (s - first);
        // Tile values are recorded for the local seat alone; for the other seats LayKouPaiTiles
        // gets them from its caller.
        if (seat == 0) KouTiles[0][entry] = c.mj[s].value;
        KouImgs[seat][entry] = static_cast<int16_t>(g);
        ResImage* im = Image(g);
        if (!im) continue;
        double left = 0, top = 0;
        switch (seat) {
        case 0:
            left = c.HandX - 10 + col * mjWidth[0];
            top = c.HandY + (second ? 29 : 7) * sy;
            break;
        case 1:
            left = c.HandX - 5 * col * sx;
            top = (h1 - 16 * sy - 4) * col + (c.HandY - 15) - (second ? 0 : 20 * sy);
            break;
        case 2:
            left = c.HandX + 8 - col * mjWidth[2];
            top = second ? c.HandY : c.HandY - 18 * sy;
            break;
        default:
            left = c.HandX - 5 * col * sx;
            top = (c.HandY + 20) - (h1 - 16 * sy - 2) * col - (second ? 0 : 20 * sy);
            break;
        }
        im->move(Px(left), Px(top));
        im->resize(mjWidth[seat], mjHeight[seat]);
        SetMJImage(g, seat * 36 + kBackWall);
        if (seat == 1) im->raise();
        if (seat == 3 && second) im->lower();
    }
    if (seat == 1) {
        // The left seat's hand overlaps downwards: restack it over the new covered tiles.
        if (ResImage* im = Image(c.mj[first].img)) im->raise();
        for (int s = first + sum - 1; s >= first + 2; --s)
            if (s < kSlots)
                if (ResImage* im = Image(c.mj[s].img)) im->raise();
    }
    // The counts change last, since the placing and restacking above work from the old first and
    // sum. With First 4 and sum 13 the concealed run becomes 8 with 9 tiles.
    c.First = static_cast<int16_t>(first + 4);
    c.sum = static_cast<int16_t>(sum - 4);
    c.meldTop = static_cast<int16_t>(c.meldTop + 2 * (count - 1));
}

void LayKouPaiTiles(int seat, const int16_t* tiles, int n) {
    if (seat < 0 || seat > 3 || !tiles) return;
    const int groups = seat == 0 ? KouPaiNum : KouPaiCount[seat];
    // Two groups give entries 0..7. No group gives -1, so the loop does not run, and a shorter
    // tile list cuts the range further.
    int last = 4 * groups - 1;
    if (last > n - 1) last = n - 1;
    if (last > kSlots - 1) last = kSlots - 1;
    SetKouPaiSizes();
    const SeatRec& c = custom[seat];
    const double sx = ScaleX, sy = ScaleY;
    for (int i = 0; i <= last; ++i) {
        const int code = tiles[i];
        const int pic = TilePicIndex(seat, code);
        // A gap: that covered tile was melded and its picture belongs to the meld now.
        if (pic < 0) continue;
        const int g = KouImgs[seat][i];
        ResImage* im = Image(g);
        if (!im) continue;
        const bool even = i % 2 == 0;
        // The two tiles of a stack are pulled apart so that both faces can be seen. For seats 1 to
        // 3 the shift starts from the picture's present place, so a second call for the same tiles
        // would move them again.
        switch (seat) {
        case 0:
            if (even) {
                im->move(Px((i / 2) * mjWidth[0] + (c.HandX - 10)), Px(c.HandY - 10 * sy));
                im->lower();
            }
            break;
        case 1:
            if (even) {
                im->move(Px(im->x() + 20 * sx), im->y());
                im->raise();
            } else {
                im->move(Px(im->x() - 20 * sx), im->y());
            }
            break;
        case 2:
            if (even) {
                im->move(im->x(), Px(im->y() + 25 * sy));
                im->raise();
            }
            break;
        default:
            if (even)
                im->move(Px(im->x() - 40 * sx), im->y());
            else
                im->lower();
            break;
        }
        SetMJImage(g, pic);
        im->resize(mjWidth[seat], mjHeight[seat]);
        im->setEnabled(false);
    }
}

void SendKouPaiYes() {
    SendAnswer(1);
}
void SendKouPaiNo() {
    SendAnswer(0);
}

// Clearing KouOffered together with hiding the buttons keeps the state and the table in step.
void KouOfferLapsed() {
    MainForm& f = MainForm::instance();
    for (int i = 0; i <= 1; ++i)
        if (f.imgKoupai.Has(i)) f.imgKoupai[i]->hide();
    KouOffered = 0;
}
