#include "claims/Operate.h"

#include "link/Frame.h"
#include "table/SeatRec.h"

#include "link/LinkState.h"

ScoreIcon ScoreIcons[4];
double SeatTotal[4] = {0, 0, 0, 0};
int16_t QiangGangSeat = -1;
int16_t DiceDouble = 0;
QString WealthText;
int16_t gangMask = 0;

namespace Operate {
void ShowScoreSheet() {
    HandResultPending = 0;
}
void ChiPengGangHu(int16_t, uint8_t, int16_t (&)[3], int16_t) {}
} // namespace Operate

void SaveScoreRecord(int16_t) {}

void SendKouPaiNo() {
    MsgHead h;
    h.cmd = 8;
    h.seat = custom[0].seat;
    h.Value[3] = 0;
    Bianma(h);
}
