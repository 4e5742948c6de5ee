#pragma once
// Claims and settlement: what the main tick calls.

#include <QString>
#include <cstdint>

struct ScoreIcon {
    QString name;
    QString PicIndex; // decimal index into ResAvatar
};

extern ScoreIcon ScoreIcons[4];
extern double SeatTotal[4];   // running totals of the seats over the hands
extern int16_t QiangGangSeat; // relative seat of a robbed kong, -1 none
extern int16_t DiceDouble;
extern QString WealthText;
extern int16_t gangMask; // option bits of the last prompt that offered a kong

namespace Operate {
void ShowScoreSheet();
// Shows a server-confirmed claim: kind 4 chow, 8 pung, 16/32/64 kongs, 128 win.
void ChiPengGangHu(int16_t kind, uint8_t seat, int16_t (&tiles)[3], int16_t flag);
} // namespace Operate

// Records the shown sheet in the hand-record file.
void SaveScoreRecord(int16_t juNum);
// Declines the koupai offer (command 8, Value(3) = 0).
void SendKouPaiNo();
