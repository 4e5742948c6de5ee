/*
 * Answers for the local player when a decision's time runs out and holds the two display helpers
 * that the robot turn shares. TimeoutAction clears the choices, queues a pass and, if a discard is
 * due, queues one for the last concealed slot. Only after that frame is queued does it update the
 * discard state and move the picture.
 */
#include "ai/AI.h"

#include "link/Api.h"
#include "link/Frame.h"
#include "link/MainForm.h"
#include "link/SmallRoutines.h"
#include "table/Image_Resource.h"
#include "table/SeatRec.h"
#include "table/TileImages.h"
#include "ui/table/InputState.h"
#include "ui/table/TablePass.h"

#include <cmath>
#include <stdexcept>

// The hand evaluation takes 2 points off a leftover tile for each copy counted here, so three seen
// copies cost it 6.
int16_t SeenTiles[4][10] = {};

namespace {
// Halves go to the even number in the default rounding mode: 40.5 gives 40.
int R(double v) {
    return static_cast<int>(std::nearbyint(v));
}
} // namespace

namespace AI {

void HideClaimButtons() {
    MainForm& f = MainForm::instance();
    for (int i = 0; i <= 4; ++i) {
        // AutoPlay calls this without creating the controls first, so each one may be absent.
        if (!f.Operation.Has(i)) continue;
        ResImage* b = f.Operation[i];
        b->setEnabled(false);
        b->hide();
        Image_Resource::LoadResPicture(ResOperation[static_cast<size_t>(3 * i)], b);
    }
    for (int i = 0; i <= 4; ++i)
        if (f.Gang.Has(i)) {
            f.Gang[i]->setEnabled(false);
            f.Gang[i]->hide();
        }
    for (int i = 0; i <= 5; ++i)
        if (f.Chi.Has(i)) {
            f.Chi[i]->setEnabled(false);
            f.Chi[i]->hide();
        }
}

void ShowOwnDiscard(int16_t img, int16_t tile) {
    MainForm& f = MainForm::instance();
    // These shared sizes stay at discard size on return; the robot's Discard sets the hand size
    // again before closing the gap.
    mjWidth[0] = static_cast<int16_t>(R(36 * ScaleX));
    mjHeight[0] = static_cast<int16_t>(R(50 * ScaleY));
    // Nine pictures per suit: 0x15 gives 0 * 9 + 5 - 1 = 4.
    SetMJImage(img, SeatIdx(static_cast<uint8_t>((tile / 16) % 16)) * 9 + tile % 16 - 1);
    ResImage* p = f.MJ_Image[img];
    const double left = (f.Pic1->width() - p->width()) / 2.0;
    const double top = (f.Pic1->height() - p->height()) / 2.0;
    p->setGeometry(R(left), R(top), mjWidth[0], mjHeight[0]);
    p->lower();
}

void TimeoutAction() {
    try {
        MainForm& f = MainForm::instance();
        f.CreateClaimControls(f.Pic1);
        HideClaimButtons();
        // A watched player's turn is the server's to answer.
        if (WatchMode) return;
        TablePass::QueuePass();
        if (!TablePass::MustDiscard()) return;
        MayDiscard = 0;
        SeatRec& c = custom[0];
        // Nothing to throw (no concealed tile, or none on a picture, which only a crafted frame leaves):
        // the pass already queued is the answer.
        const int k = c.First + c.sum - 1;
        if (c.sum <= 0 || k < 0 || k >= kSlots) return;
        const int16_t code = c.mj[k].value;
        const int16_t img = c.mj[k].img;
        // Checked before anything is queued or recorded, so a bad slot leaves lastOutImg and
        // OutSeat untouched.
        if (!IsValidTile(code) || img < 0 || img > 135 || !f.MJ_Image.Has(img)) return;
        MsgHead h;
        h.cmd = 2;
        h.seat = c.seat;
        // Tile 0x15 goes out as 0x4015.
        h.Value[3] = static_cast<int16_t>((code & 0xFFF) | 0x4000);
        Bianma(h);
        isMyClickMJ = static_cast<int16_t>(code & 0xFF);
        lastOutImg = img;
        OutSeat = 0;
        ShowOwnDiscard(lastOutImg, code);
        f.MJ_Image[lastOutImg]->show();
    } catch (const std::exception&) {
        RestoreHallAndEnd();
    }
}

} // namespace AI
