#include "claims/Operate.h"

#include "link/LinkState.h"

ScoreIcon ScoreIcons[4];
double SeatTotal[4] = {0, 0, 0, 0};
int16_t JuNum = 0;
int16_t QiangGangSeat = -1;
int16_t DiceDouble = 0;
QString WealthText;
int16_t gangMask = 0;

// Least form until the claim and settlement code lands.
namespace Operate {
void ChiPengGangHu(int16_t, uint8_t, int16_t[3], int16_t) {}
void ShowScoreSheet() {
    HandResultPending = 0;
}
} // namespace Operate

void SaveScoreRecord(int16_t) {}
