#pragma once
// Computer player: the automatic answers the main tick asks for.

namespace AI {
void TimeoutAction();
void AutoPlay();
} // namespace AI
