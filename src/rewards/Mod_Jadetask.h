#pragma once
// Jade tasks: what the start-up and the main tick call.
#include <cstdint>

extern int16_t JadeStep1On, JadeStep2On, JadeStep3On;

namespace Mod_Jadetask {
void InitJadeTask();
void JadeAnimStep1();
void JadeAnimStep2();
void JadeAnimFinish();
} // namespace Mod_Jadetask
