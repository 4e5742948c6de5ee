#include "ai/AI.h"

namespace AI {
void TimeoutAction() {}
void AutoPlay() {}
} // namespace AI
