// Least forms of the winner list and the chest round that the side buttons read, until their own code
// provides them: no records on hand and nothing drawn.
#include "rewards/SideButtons.h"

int16_t prizeFirstOpen = -1;
int16_t prizeNeedUpdate = 0;
int16_t ChestPicked = 0;

namespace SideButtons {

int32_t FirstPrizeSortId() {
    return 0;
}

void DrawPrizeSortList(QWidget*) {}

} // namespace SideButtons
