/*
 * Handles the pointer on the tile pictures: moving over the local hand raises one tile, and a
 * press discards, passes or, once there is a winner, uncovers a tile. A discard shows on screen
 * without waiting for an answer: the turn state is closed, pass and discard are queued, and the
 * hand closes up. Each hand slot in custom[0] pairs a tile code with an image index, and
 * getMyMJIndex leads from the clicked image back to its slot.
 */
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/SmallRoutines.h"
#include "table/Image_Resource.h"
#include "table/SeatRec.h"
#include "table/TileImages.h"
#include "ui/table/InputState.h"
#include "ui/table/TablePass.h"

#include <QLabel>
#include <cmath>

namespace {

int R(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// Picture index in view 0: the high nibble picks a group of nine and the low nibble the place in
// it, so a low nibble of 5 adds 4. Adding 36 per view gives the same face in another view.
int FacePic0(int code) {
    return SeatIdx(static_cast<uint8_t>((code / 16) % 16)) * 9 + code % 16 - 1;
}

// Hand tiles show the hand pointer, every other tile the arrow.
void SetPointer(ResImage* c, bool hand) {
    // This runs on every move, so the cursor is set only when it changes.
    const Qt::CursorShape want = hand ? Qt::PointingHandCursor : Qt::ArrowCursor;
    if (c->cursor().shape() != want) c->setCursor(want);
}

// The low 12 bits carry the code and bit 0x4000 is set on top: code 0x25 goes out as 0x4025.
void QueueDiscard(int code) {
    MsgHead h;
    h.cmd = 2;
    h.seat = custom[0].seat;
    h.Value[3] = static_cast<int16_t>((code & 0xFFF) | 0x4000);
    Bianma(h);
}

// The own discard click: pass first when the prompt is open, then the discard; the tile goes face up to
// the middle of the table and the hand closes up at once.
void Discard(int16_t Index) {
    // The slot is looked up before any state changes, so an image outside the hand leaves
    // everything as it was. Clearing MayDiscard makes MJ_Image_MouseDown refuse a second discard.
    MainForm& f = MainForm::instance();
    SeatRec& c = custom[0];
    const int slot = getMyMJIndex(Index);
    if (slot < 0) return;
    TimeoutCount = 0;
    ClaimPhase = 2;
    MayDiscard = 0;
    CountdownOn = false;
    TimeLeft = TurnTime;
    if (f.Time_Img) f.Time_Img->hide();
    if (f.Number) f.Number->hide();
    TablePass::QueuePass();
    for (int i = 0; i <= 4; ++i) {
        if (!f.Operation.Has(i)) continue;
        f.Operation[i]->setEnabled(false);
        f.Operation[i]->hide();
        Image_Resource::LoadResPicture(ResOperation[static_cast<size_t>(3 * i)], f.Operation[i]);
    }
    // Read the code now: closing up the hand below overwrites this slot.
    const int code = c.mj[slot].value;
    mjWidth[0] = static_cast<int16_t>(R(36 * ScaleX));
    mjHeight[0] = static_cast<int16_t>(R(50 * ScaleY));
    ResImage* pic = f.MJ_Image[Index];
    SetMJImage(Index, FacePic0(code));
    QueueDiscard(code);
    lastOutImg = Index;
    OutSeat = 0;
    isMyClickMJ = static_cast<int16_t>(code & 255);
    const double left = (f.Pic1->width() - pic->width()) / 2.0;
    const double top = (f.Pic1->height() - pic->height()) / 2.0;
    pic->setGeometry(R(left), R(top), mjWidth[0], mjHeight[0]);
    pic->lower();
    // Back to the hand tile size after the 36 x 50 used for the discarded tile; the loop below
    // spaces the hand by this width.
    mjWidth[0] = static_cast<int16_t>(R(48 * ScaleX));
    mjHeight[0] = static_cast<int16_t>(R(78 * ScaleY));
    // Each later slot moves down by one, code and image together. With First 0, sum 14 and slot
    // 10, slots 10 to 12 take over 11 to 13. The position uses the absolute slot number, not the
    // distance from First. c.sum is not changed here, hence the sum - 1 passed to SortMJ.
    for (int k = slot; k <= c.First + c.sum - 2; ++k) {
        c.mj[k] = c.mj[k + 1];
        if (f.MJ_Image.Has(c.mj[k].img)) {
            ResImage* t = f.MJ_Image[c.mj[k].img];
            t->move(c.HandX + k * mjWidth[0], c.HandY);
        }
    }
    SortMJ(0, c.sum - 1);
}

// Leaves the buttons hidden, disabled and with their normal pictures, so whoever shows them for
// the next offer must enable them again.
void RightClickPass() {
    MainForm& f = MainForm::instance();
    for (int i = 0; i <= 4; ++i)
        if (f.Operation.Has(i)) f.Operation[i]->hide();
    TablePass::Pass();
    for (int i = 0; i <= 4; ++i) {
        if (!f.Operation.Has(i)) continue;
        Image_Resource::LoadResPicture(ResOperation[static_cast<size_t>(3 * i)], f.Operation[i]);
        f.Operation[i]->setEnabled(false);
    }
}

// Once a hand has a winner: the fourth tile of another seat's concealed kong and the wall tiles the
// server disclosed show their faces when clicked.
void Reveal(int16_t Index) {
    MainForm& f = MainForm::instance();
    // An entry is set to -1 once shown, so it matches no later click. DiscardFlag picks the view:
    // 2 adds 72 to the face index.
    for (int k = 0; k < DiscardCount && k < 16; ++k) {
        if (DiscardImg[k] != Index) continue;
        const int code = DiscardImg2[k];
        SetMJImage(Index, DiscardFlag[k] * 36 + FacePic0(code));
        DiscardImg[k] = -1;
        break;
    }
    int k = -1;
    for (int i = 0; i < KouWallNum && i < 5; ++i)
        if (KouWallPos[i] == Index) {
            k = i;
            break;
        }
    if (k < 0) return;
    const int p = Index;
    const int c = KouWallCnt[k];
    auto onto = [&f](int a, int b) {
        if (f.MJ_Image.Has(a) && f.MJ_Image.Has(b)) f.MJ_Image[a]->move(f.MJ_Image[b]->pos());
    };
    auto toBack = [&f](int a) {
        if (f.MJ_Image.Has(a)) f.MJ_Image[a]->lower();
    };
    // The neighbours are moved before the clicked tile leaves the wall, because onto() reads its
    // current position. Image numbers wrap at 136, 34 to a wall side; on the third side (68 to
    // 101) the moved tile also goes to the back.
    const int pp = (p - 1 + 136) % 136;
    const bool tailOdd = WallTail % 2 != 0;
    if (p % 2 != 0) {
        if (tailOdd || k >= 2) {
            if (k >= 2 && WallHead != p && KouWallPos[k - 1] != -1) {
                onto(pp, p);
                if (p / 34 == 2) toBack(pp);
            }
        } else if (KouWallPos[0] != -1) {
            const int next = (WallTail + 1) % 136;
            onto(WallTail, next);
            if (WallTail / 34 == 2) toBack(WallTail);
        }
    }
    SetMJImage(Index, FacePic0(c));
    // Disclosed tiles line up by their list index: at scale 1, k = 2 lands at x = 490.
    f.MJ_Image[Index]->setGeometry(R((400 + 45 * k) * ScaleX), R(340 * ScaleY), R(45 * ScaleX),
                                   R(60 * ScaleY));
    KouWallPos[k] = -1;
}

} // namespace

void InputControls::MJ_Image_MouseMove(int16_t Index, int, int, float, float) {
    MainForm& f = MainForm::instance();
    if (!f.MJ_Image.Has(Index)) return;
    ResImage* pic = f.MJ_Image[Index];
    const SeatRec& c = custom[0];
    const bool qualifies = AnNiuOff[2] && !WatchMode && pic->y() >= c.HandY - 10;
    if (qualifies && isMyMJImage(Index)) {
        SetPointer(pic, true);
        // Only a tile at rest is raised, so further moves over a raised one do nothing. Lowering
        // the others first keeps at most one tile up.
        if (pic->y() == c.HandY) {
            for (int k = c.First; k <= c.First + c.sum - 1 && k < kSlots; ++k) {
                if (k < 0 || !f.MJ_Image.Has(c.mj[k].img)) continue;
                ResImage* t = f.MJ_Image[c.mj[k].img];
                if (t->y() == c.HandY - 10) t->move(t->x(), c.HandY);
            }
            pic->move(pic->x(), c.HandY - 10);
        }
    } else {
        SetPointer(pic, false);
    }
    // The pointer may pass from a koupai button straight onto a tile, so the hover pictures are
    // put back here as well as in Pic1_MouseMove.
    if (f.imgKoupai.Has(0) && !f.imgKoupai[0]->isHidden()) {
        for (int i = 0; i <= 1; ++i) {
            if (!KoupaiHover[i] || !f.imgKoupai.Has(i)) continue;
            Image_Resource::LoadResPicture(ResKoupai[static_cast<size_t>(2 * i)], f.imgKoupai[i]);
            KoupaiHover[i] = 0;
        }
    }
}

void InputControls::MJ_Image_MouseDown(int16_t Index, int Button, int, float, float) {
    MainForm& f = MainForm::instance();
    if (ClaimPhase == 3 || !LoggedIn || !f.MJ_Image.Has(Index)) return;
    // A watched player's tiles are not ours to discard or pass with.
    if (!WatchMode) {
        const bool mine = isMyMJImage(Index);
        // A hand that is not discard-sized cannot discard: the click then changes nothing.
        if (mine && MayDiscard && TablePass::MustDiscard()) {
            Discard(Index);
        } else if (!mine && Button == 2 && f.Operation.Has(4) && !f.Operation[4]->isHidden()) {
            RightClickPass();
        }
    }
    // Outside the WatchMode test, so a watcher can uncover tiles too.
    if (WinSeat >= 0 && WinSeat <= 3) Reveal(Index);
}
