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
// screen, and one still waiting for its pause is not put up. A sheet the player opened himself stays.
// 战绩 still opens the hand's sheet from the hand record.
void EndSettlementSheet();

// The player opens the sheet of hand juNum from the hand record (0: the sheet as it stands) over the
// table; it stays until he closes it. It takes the place of a hand's sheet still waiting to be put up.
void OpenSheetForPlayer(int16_t juNum);
