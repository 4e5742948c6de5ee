#include "rewards/Mod_Prop.h"

int16_t Prop_GameDllState = 0;
PropDll* PropDllObj = nullptr;
int16_t PropScoreReady = 0;
int16_t PropResetPending = 0;
int16_t ChestPending = 0;
std::vector<double> PropScore;
std::vector<QString> PropScoreName;
std::vector<QString> PropScoreLines;

// Least form until the props bridge lands.
namespace Mod_Prop {
void Prop_InitShowNext() {}
void Prop_Exit(int16_t&) {
    if (Prop_GameDllState < 1) return;
    Prop_GameDllState = 0;
}
} // namespace Mod_Prop
