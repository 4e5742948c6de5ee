#pragma once
// Fan and multiplier lines of a finished hand, written row by row into the sheet's four columns.
#include <QString>
#include <cstdint>

extern int16_t DianPaoFlag;   // -1 when a seat dealt in the winning tile
extern int16_t DianPaoSeat;   // relative seat that dealt in; 0 when none did
extern int16_t QiangGangSeat; // relative seat whose kong was robbed; -1 from every deal

// Relative seat of a seat bit; any byte gives 0..3.
int16_t RelSeatOfBit(int bit);
// Plain decimal text of an amount: minus sign for negatives, no grouping, no decimals for whole numbers.
QString AmountText(double v);

namespace Operate {
void ShowFanList();
} // namespace Operate
