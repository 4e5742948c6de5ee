#pragma once
// The props plug-in bridge: the plug-in object, its state and the routines the link code calls.
#include "link/PropDll.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

extern PropDll* PropDllObj;       // present while Prop_GameDllState > 0
extern int16_t Prop_GameDllState; // -1 starting, 0 none, 1 ready, 2 ready with treasure chests
extern int16_t PropSendOn;        // polling allowed
extern int16_t PropScoreReady;
extern int16_t ChestPending;
extern int16_t ChestRoundOn;
extern int16_t ChestTicks;
extern int16_t ChestSecondsLeft;
extern int16_t PropPanelOn;
extern int16_t PropResetPending; // armed by each new hand, consumed by a player leaving
// The plug-in's score data of the hand, fetched by the main tick, by relative seat (may hold fewer than
// four entries): lines separated by "|", each ending in an 8-digit colour, and an extra amount.
extern QStringList PropScoreName;
extern std::vector<double> PropScore;
extern QStringList PropScoreLines;
extern QStringList PropPrizeText;

namespace Mod_Prop {
// Creates and initialises the plug-in; afterwards Prop_GameDllState is 1 or 2, or -1 when that failed.
bool InitGameDll();
void Prop_Exit(int16_t flag);
void Prop_SysMsg(const QString& text);
void Prop_ShowTip(const QString& text, const std::vector<int32_t>& rect, const std::vector<int32_t>& fmt);
void PlayBaoXiang();
void Prop_OpenBao(int16_t& index);
void Prop_ShowHero();
// Once per hand: the plug-in clears its per-hand display.
void Prop_InitShowNext();
} // namespace Mod_Prop
