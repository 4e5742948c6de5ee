#include "rewards/Mod_Prop.h"

int16_t Prop_GameDllState = 0;
QStringList PropScoreName;
std::vector<double> PropScore(4, 0.0);
QStringList PropScoreLines;

namespace Mod_Prop {
void Prop_Exit(int16_t /*flag*/) {
    if (Prop_GameDllState < 1) return;
    Prop_GameDllState = 0;
}
} // namespace Mod_Prop
