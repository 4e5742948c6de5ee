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

// The plug-in's text tip in LbProp: shown, ticks of TimerProp since it was shown, lifetime in ticks.
extern int16_t TipOn, TipTicks, TipLife;
// The treasure-chest prize reveal: running, current step, number of steps; the chest picture chosen by each
// relative seat (-1 none); a chest game took place this hand.
extern int16_t BaoShowOn, BaoStep, BaoSteps;
extern int16_t Prop_BaoChs[4];
extern int16_t BaoRoundOn;

namespace Mod_Prop {
// Creates and initialises the plug-in; afterwards Prop_GameDllState is 1 or 2, or -1 when that failed.
bool InitGameDll();
void Prop_Exit(int16_t flag);
void Prop_SysMsg(const QString& text);
void Prop_ShowTip(const QString& text, const std::vector<int32_t>& rect, const std::vector<int32_t>& fmt);
void PlayBaoXiang();
void Prop_OpenBao(int16_t& index);
void Prop_ShowHero();
// Chest reveal: the prize lines of one step; a chest picture placed at a seat (mode 0 without the flight).
void Prop_ShowBaoGold(int16_t step);
void Prop_FlyBao(int16_t picture, int16_t mode, int16_t seat);
// Puts the tip and chest-reveal state back to its start values.
void ResetPropEffects();
// Once per hand: the plug-in clears its per-hand display.
void Prop_InitShowNext();
} // namespace Mod_Prop
