#pragma once
// The computer player: the answer given for the local player when a decision's countdown runs out.
#include <cstdint>

// Tiles seen on the table by suit index (0 honours, 1 条, 2 万, 3 筒) and number 1 to 9 (index 0 unused).
extern int16_t SeenTiles[4][10];

#include <cstdint>

// Tiles seen on the table by suit index (0 honours, 1 条, 2 万, 3 筒) and number 1 to 9 (index 0 unused).
extern int16_t SeenTiles[4][10];

namespace AI {

// The decision countdown ran out: takes the buttons and choice pictures away, passes the open prompt and,
// when the hand must discard, discards its last concealed tile. Sends nothing in watch mode.
void TimeoutAction();
// Claim buttons back to their normal pictures, hidden; kong and chow choice pictures hidden.
void HideClaimButtons();
// Shows the local player's discard img (tile code tile) face up in the middle of the table, behind
// everything else.
void ShowOwnDiscard(int16_t img, int16_t tile);
// The robot turn (the computer player's; least form here until it lands).
void AutoPlay();

} // namespace AI
