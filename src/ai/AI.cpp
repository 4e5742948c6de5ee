#include "ai/AI.h"

int16_t SeenTiles[4][10] = {};

namespace AI {
void TimeoutAction() {}
void AutoPlay() {}
} // namespace AI
