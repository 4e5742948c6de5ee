// What the side buttons read of the winner list (PrizeList.cpp) and of the chest round.
#include "rewards/Mod_prize_chip.h"
#include "rewards/SideButtons.h"

int16_t ChestPicked = 0;

namespace SideButtons {

int32_t FirstPrizeSortId() {
    return prizesorts.size() > 1 ? prizesorts[1].ID : 0;
}

void DrawPrizeSortList(QWidget*) {
    Mod_prize_chip::DrawPrizeSortList();
}

} // namespace SideButtons
