#pragma once
// The props plug-in bridge: loading the plug-in library, its tips and system lines, the treasure-chest
// round and the settlement of a hand without winner while the plug-in is loaded.
#include "link/PropDll.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class QLabel;

extern PropDll* PropDllObj;       // kept after a shut-down, so that a later load re-initialises it
extern int16_t Prop_GameDllState; // 0 not loaded, -1 props off or loading, 1 loaded, 2 loaded with chests
extern int16_t PropSendOn;        // the main tick polls the plug-in
extern int16_t PropScoreReady;    // the plug-in's score message (command 46) arrived
extern int16_t ChestPending;      // the settlement due after the round is the one of a hand without winner
extern int16_t ChestRoundOn;      // the choosing countdown runs
extern int16_t ChestTicks;        // main ticks in the current second of the countdown
extern int16_t ChestSecondsLeft;
extern int16_t ChestPicked;      // the local player clicked a chest this round
extern int16_t PropResetPending; // armed by each new hand, consumed by a player leaving
// The plug-in's score data of the hand, fetched by the main tick, by relative seat (may hold fewer than
// four entries): the sheet texts ("|"-separated lines), the amounts in gold and the prize texts
// (PropPrizeText(i, seat) at index i * 4 + seat: 0 the label, 1 the "|"-separated prize lines).
extern QStringList PropScoreName;
extern std::vector<double> PropScore;
extern QStringList PropScoreLines;
extern QStringList PropPrizeText;
extern QString ChestLabels[4];

// The plug-in's tip in LbProp: shown, ticks of TimerProp since it was shown, lifetime in ticks.
extern int16_t TipOn, TipTick, TipRepeat;
// The chest opening animation: running, current step, number of steps; the chest image chosen by each
// relative seat (-1 none).
extern int16_t FlyOn, FlyStep, FlyStepMax;
extern int16_t Prop_BaoChs[4];
// The chests as the plug-in described them at load.
extern PropChestInfo PropChest;
// The 15 chest images over the table (created at load, removed at shut-down).
extern std::vector<QPointer<QLabel>> ImgProp;
// The plug-in library; a setting so that tests and a deployment may point elsewhere. Empty: the
// program folder's plugin/PropDll.
extern QString PropPluginPath;

namespace Mod_Prop {
// Display length: 2 per character that takes two bytes in code page 936, 1 per other character.
int16_t Prop_LenB(const QString& text);
// Loads and initialises the plug-in; afterwards Prop_GameDllState is 1 or 2, 0 when it refused, -1
// when there is none.
bool InitGameDll();
void Prop_Exit(int16_t flag);
void Prop_SysMsg(QString& text);
void Prop_ShowTip(const QString& text, const std::vector<int32_t>& rect, const std::vector<int32_t>& fmt);
// Waits while processing window messages.
void Prop_Delay(int16_t ms);
void PlayBaoXiang();
// The main tick's chest countdown (one call per tick while ChestRoundOn is set).
void ChestCountdown();
void Prop_OpenBao(int16_t& index);
void Prop_FlyBao(int16_t index, int16_t mode, int16_t seat);
int16_t MoveBao(int32_t x0, int32_t y0, int32_t x1, int32_t y1, QLabel* image);
void Prop_ShowBaoGold(int16_t step);
// The settlement sheet of a hand without winner, with the plug-in's amounts and lines.
void Prop_ShowHero();
// A click on chest image index (the local player's chests only).
void ImgProp_Click(int16_t index);
// A uniform chest of a group of five, 0 to 4 (halves rounded to even).
int16_t ChestRandom();
// Prize text i (0 label, 1 lines) of a seat; empty when the plug-in gave none.
QString PrizeText(int i, int seat);
// Puts the tip and chest state back to its start values.
void ResetPropEffects();
// Once per hand: chest images and caption cleared, the plug-in told of the new hand.
void Prop_InitShowNext();
// Removes the chest images (a later load creates them again).
void RetireChests();
// A plug-in that threw is off for good: once nothing it left waits (a settlement for its scores, a chest
// round, its opening), the tick stops polling and the props timer stops, as after a shut-down.
void Prop_FaultSettled();
// At a new hand after such a plug-in: its chest images and caption leave the table, where a loaded
// plug-in's would be hidden.
void Prop_ClearFaulted();
} // namespace Mod_Prop
