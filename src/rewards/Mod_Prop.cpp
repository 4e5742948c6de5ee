#include "rewards/Mod_Prop.h"

PropDll* PropDllObj = nullptr;
int16_t Prop_GameDllState = 0;
int16_t PropSendOn = 0;
int16_t PropScoreReady = 0;
int16_t ChestPending = 0;
int16_t ChestRoundOn = 0;
int16_t ChestTicks = 0;
int16_t ChestSecondsLeft = 0;
int16_t PropPanelOn = 0;
QStringList PropScoreLines;
int16_t PropResetPending = 0;

namespace Mod_Prop {
void Prop_Exit(int16_t flag) {
    if (Prop_GameDllState < 1) return;
    if (PropDllObj) PropDllObj->InitExit(flag);
    Prop_GameDllState = 0;
}
void Prop_SysMsg(const QString&) {}
void Prop_ShowTip(const QString&, const std::vector<int32_t>&, const std::vector<int32_t>&) {}
void PlayBaoXiang() {}
void Prop_OpenBao(int16_t&) {}
void Prop_ShowHero() {}
void Prop_InitShowNext() {}
} // namespace Mod_Prop
