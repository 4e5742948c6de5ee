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
// The robot turn: answers the open prompt by the hand evaluation (win, kong, pung, chow, pass) and,
// when the hand must discard, discards the evaluation's choice and closes the gap in the hand.
void AutoPlay();

} // namespace AI

// ---- Hand evaluation of the computer player -----------------------------------------------------------
// Working tables by suit index and number 1 to 9 (index 0 unused). They describe the hand only from one
// CountTiles to the end of the next suit evaluation, which consumes them.
extern int16_t TileCount[4][10];    // concealed tiles not yet taken out by the current evaluation
extern int16_t GroupedCount[4][10]; // tiles placed in complete groups since the last CountTiles
extern int16_t LinkScore[4][10];    // link scores of the last pass of the group search
// Left by WantClaim: for a chow the hand slots of the lower and the higher partner (0 when no run fits),
// for a pung the tile code and 0.
extern int16_t ClaimPick1, ClaimPick2;

namespace AI {

// Counts the local concealed tiles into TileCount and clears GroupedCount. The hand is only read.
void CountTiles();
// Scores the suit of code on the current count. Mode 1 takes one copy of code out first (and puts it
// back); modes below 4 add 1000 per complete group. Groups taken out stay out of TileCount.
int16_t EvalSuit(int16_t n, int16_t code);
// The tile code (low byte) of the concealed tile whose discard leaves the best hand.
int16_t ChooseDiscard();
// -1 when the chow (kind 1) or pung (any other kind) of tile improves the hand enough to take it; a pung
// the hand cannot make is refused. Sets ClaimPick1 and ClaimPick2.
int16_t WantClaim(int16_t kind, int16_t tile);
// -1 when the concealed hand counts as complete (no group is worth anything, the leftovers little).
int16_t IsHuHand();

} // namespace AI
