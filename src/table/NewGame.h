#pragma once
// Table layout, new-hand clearing, wall, dice, seat-wind reveal and compass, and the per-hand reset.
#include <cstdint>

namespace NewGame {

// Creates the table window's design controls on Pic1 (once; later calls do nothing).
void CreateDeskControls();
// Start-up layout, in this order, after Image_Resource::InitResIds and the scale factors.
void InitDeskLayout();
void InitDeskPanels();
// Seat information blocks and the room bar (called by InitDeskLayout).
void InitSeatInfoLayout();

// Per-hand reset of the seat records and the hand's bookkeeping; the two names are one operation.
void InitGameData();
void InitGameData2();

// New-hand preparation: ResetDeskTiles, ClearDesk, InitGameData(2), then HandStarted = -1.
void ResetDeskTiles();
void ClearDesk();

// Shows the four walls face down, stack by stack; tells the hall the wall is laid.
void ShowWall();
// Dice of a new hand: dice(0), dice(1) and, when dealer < 4, dice(2), dice(3). A 0 becomes 1 in the
// caller's values; a value above 6 shows the face six.
void ThrowDice(int dealer, int16_t (&dice)[4]);
// Seat-wind reveal for the local seat index 0..3; the result is never used.
int16_t ShowSeatLots(int16_t seatIdx);
// Loads the compass picture of the local seat into ZhiNan.
void ShowZhiNan();
// Moves the clock and its seconds to the own seat's place below the stake panel, the column that the
// windows laid over the table leave free.
void PlaceOwnClock();

} // namespace NewGame
