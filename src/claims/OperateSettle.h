#pragma once
// The settlement sheet of a finished hand (the settlement share of Operate).
#include <QString>
#include <cstdint>

// ScoreIcons, DiceDouble, WealthText, SeatTotal and QiangGangSeat are declared with Operate.
#include "claims/Operate.h"

// -1 while a sheet built by ShowScoreSheet has not been put on screen yet.
extern int16_t ScoreSheetWaiting;

namespace Operate {
// Builds the sheet from the four settlement records, updates the players' details and the hand history,
// records the hand and arms the delayed showing and the end-of-hand countdown. Runs once per hand: a call
// while no hand result is pending does nothing.
void ShowScoreSheet();
} // namespace Operate

// Puts the sheet built for this hand on screen, owned by the table window; at most once per sheet.
void ShowSettlementSheet();

// The hand's sheet has had its time (the player is ready, or the next hand is dealt): it goes from the
// screen, and one still waiting for its pause is not put up. 战绩 still opens it from the hand record.
void EndSettlementSheet();
