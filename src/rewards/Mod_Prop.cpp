#include "rewards/Mod_Prop.h"

int16_t Prop_GameDllState = 0;
QString PropScoreName[4];
double PropScore[4] = {};
QStringList PropScoreLines;

namespace Mod_Prop {
void Prop_Exit(int16_t /*flag*/) {
    if (Prop_GameDllState < 1) return;
    Prop_GameDllState = 0;
}
} // namespace Mod_Prop
