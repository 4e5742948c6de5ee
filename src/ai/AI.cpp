#include "ai/AI.h"

#include "link/MainForm.h"
#include "link/SmallRoutines.h"
#include "table/SeatRec.h"
#include "table/TileImages.h"

#include <cmath>

int16_t SeenTiles[4][10] = {};

namespace AI {

void TimeoutAction() {}

// Least forms of the claim-button and own-discard displays until the claim code's land.
void HideClaimButtons() {
    MainForm& f = MainForm::instance();
    for (int i = 0; i <= 4; ++i)
        if (f.Operation.Has(i)) {
            f.Operation[i]->setEnabled(false);
            f.Operation[i]->hide();
        }
}

void ShowOwnDiscard(int16_t img, int16_t tile) {
    MainForm& f = MainForm::instance();
    if (!f.MJ_Image.Has(img)) return;
    mjWidth[0] = static_cast<int16_t>(std::nearbyint(36 * ScaleX));
    mjHeight[0] = static_cast<int16_t>(std::nearbyint(50 * ScaleY));
    SetMJImage(img, SeatIdx(static_cast<uint8_t>((tile / 16) % 16)) * 9 + tile % 16 - 1);
    ResImage* p = f.MJ_Image[img];
    p->setGeometry((f.Pic1->width() - p->width()) / 2, (f.Pic1->height() - p->height()) / 2, mjWidth[0],
                   mjHeight[0]);
    p->lower();
}

} // namespace AI
