// Least form of the robot turn until the computer player lands.
#include "ai/AI.h"

namespace AI {
void AutoPlay() {}
} // namespace AI
