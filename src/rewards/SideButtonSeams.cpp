// What the side buttons read of the winner list (PrizeList.cpp).
#include "rewards/Mod_prize_chip.h"
#include "rewards/SideButtons.h"

namespace SideButtons {

int32_t FirstPrizeSortId() {
    return prizesorts.size() > 1 ? prizesorts[1].ID : 0;
}

void DrawPrizeSortList(QWidget*) {
    Mod_prize_chip::DrawPrizeSortList();
}

} // namespace SideButtons
