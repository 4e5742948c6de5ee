#pragma once
// Claim display and the settlement sheet.
#include <QString>
#include <cstdint>

struct ScoreIcon {
    QString name;
    QString PicIndex; // decimal index into ResAvatar
};

extern ScoreIcon ScoreIcons[4];
extern double SeatTotal[4];
extern int16_t JuNum;
extern int16_t QiangGangSeat;
extern int16_t DiceDouble;
extern QString WealthText;
extern int16_t gangMask;

namespace Operate {
void ChiPengGangHu(int16_t kind, uint8_t seat, int16_t tiles[3], int16_t flag);
void ShowScoreSheet();
} // namespace Operate

void SaveScoreRecord(int16_t juNum);
