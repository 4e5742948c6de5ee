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

void ShowDraw(uint8_t seat, uint8_t n, int16_t (&tiles)[4]);
void ShowDiscard(uint8_t seat, int16_t tile, int16_t img);
void ShowClaim(int16_t kind, uint8_t seat, int16_t (&tiles)[3]);
} // namespace Side
