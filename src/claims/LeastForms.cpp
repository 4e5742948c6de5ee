// Least forms of the settlement that the dispatcher and the main tick call, until it lands.
#include "claims/Operate.h"
#include "link/LinkState.h"

ScoreIcon ScoreIcons[4];
double SeatTotal[4] = {0, 0, 0, 0};
int16_t QiangGangSeat = -1;
int16_t DiceDouble = 0;
QString WealthText;

namespace Operate {
void ShowScoreSheet() {
    HandResultPending = 0;
}
} // namespace Operate

void SaveScoreRecord(int16_t) {}
