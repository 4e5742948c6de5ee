#pragma once
// Computer player: the automatic answers the main tick asks for.

#include <cstdint>

// Tiles seen on the table by suit index (0 honours, 1 条, 2 万, 3 筒) and number 1 to 9 (index 0 unused).
extern int16_t SeenTiles[4][10];

namespace AI {
void TimeoutAction();
void AutoPlay();
} // namespace AI
