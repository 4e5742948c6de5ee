// Least forms of neighbouring routines the claim code's callers need, until their owners land.
#include "claims/Operate.h"

namespace Operate {
void ShowScoreSheet() {}
} // namespace Operate
