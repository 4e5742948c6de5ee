#pragma once
// Display routines of a watched table (the spectator view).
#include <cstdint>

// Second tile code of the wild-tile command: the tile turned face up on the wall.
extern int16_t JokerExtra;

namespace Side {
// Sorts tiles(0 .. n - 1) in place into the table's tile order: 筒, 万, 条, honours, numbers ascending.
void SortTiles(int16_t* tiles, uint8_t n);
// Lays wall picture pos face up on top of the tail stack, showing JokerExtra in the tail side's view;
// with no tile in JokerExtra it lies there face down.
void TakeWallTile(int16_t pos);

// Lays n dealt (4) or drawn (1) tiles from the wall into the seat's hand as standing backs.
void ShowDraw(uint8_t seat, uint8_t n, int16_t (&tiles)[4]);
// Voices a seat's discard, shows it enlarged in the middle for a second once a dealing display was seen,
// and lays it in the seat's discard row; img is not read. A seat with no concealed tile lays nothing.
void ShowDiscard(uint8_t seat, int16_t tile, int16_t img);
// Another seat's claim bubble, voice and two-second pause (once a dealing display was seen), then the meld
// re-laid: kinds 4 chow, 8 pung, 16 kong on a discard, 32 concealed kong, 64 one tile added (set aside as a
// red dragon or wild tile, or laid on its pung), 128 win. A claim that does not fit the seat's slots,
// the discard rows or the set-aside columns changes no tile.
void ShowClaim(int16_t kind, uint8_t seat, int16_t (&tiles)[3]);
// After a dealing display: each seat's DealTag discards laid face down into its discard row with the next
// wall pictures, never past DealMax.
void LayFaceDownRows();
} // namespace Side
