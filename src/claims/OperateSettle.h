#pragma once
// The settlement sheet of a finished hand (the settlement share of Operate).
#include <QString>
#include <cstdint>

// Name and avatar index of each settlement column, by relative seat (from the player details).
struct ScoreIcon {
    QString name;
    QString PicIndex; // decimal index 0 to 19 into ResAvatar, or empty
};
extern ScoreIcon ScoreIcons[4];
extern int16_t DiceDouble; // non-zero: dice doubling this hand (new hand)
extern QString WealthText; // the wealth label's caption taken at the new hand

extern double SeatTotal[4]; // running sum of each seat's final amounts since the login reply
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
