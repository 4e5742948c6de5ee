#include "rewards/Mod_Jadetask.h"

int16_t JadeStep1On = 0, JadeStep2On = 0, JadeStep3On = 0;

namespace Mod_Jadetask {
void InitJadeTask() {}
void JadeAnimStep1() {}
void JadeAnimStep2() {}
void JadeAnimFinish() {}
} // namespace Mod_Jadetask
