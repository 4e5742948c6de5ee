#pragma once
// Inputs of the computer player that the table keeps.
#include <cstdint>

// Tiles seen on the table by suit index (0 honours, 1 条, 2 万, 3 筒) and number 1 to 9 (index 0 unused).
extern int16_t SeenTiles[4][10];
