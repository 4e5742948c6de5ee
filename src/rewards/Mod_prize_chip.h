#pragma once
// The side game's prize displays: the won-prize banner with rolling digits.
#include <cstdint>

extern double NewMyPrize;           // amount the local player has won; below 1000 counts as none
extern int16_t MyPrizeAnimOn;       // the banner runs: the main tick calls RollMyPrize
extern uint8_t ReMyPrizeWeiState;   // phase of the banner: 0, 1, 5, 10, 11
extern uint32_t RefreshMyPrizeTime; // tick count at which the phase began
extern int16_t PoolRollOn;          // the prize-pool counter counts up
extern double NewPrizePool;
extern int16_t g_start_buy_flg, g_can_buy_flg;
extern int32_t g_buy_smoke_num;
// The prize-pool counter and the prize notice of the main tick.
extern int16_t PoolAnimOn;
extern int16_t NoticeOn;

namespace Mod_prize_chip {
// Puts the banner and its digits into their resting state (start-up and table reset).
void InitPrizeUI();
// One step of the won-prize banner; the main tick calls it while MyPrizeAnimOn is set.
void RollMyPrize();
void RefreshPrizePool();
void ShowPrizeNotice();
} // namespace Mod_prize_chip
