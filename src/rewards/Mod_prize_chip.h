#pragma once
// The side game's prize displays: the won-prize banner with rolling digits.
#include <cstdint>

extern double NewMyPrize;           // amount the local player has won; below 1000 counts as none
extern int16_t MyPrizeAnimOn;       // the banner runs: the main tick calls RollMyPrize
extern uint8_t ReMyPrizeWeiState;   // phase of the banner: 0, 1, 5, 10, 11
extern uint32_t RefreshMyPrizeTime; // tick count at which the phase began
extern int16_t PoolRollOn;          // the prize-pool counter counts up
extern double NewPrizePool;
// The prize-pool counter and the prize notice of the main tick.
extern int16_t PoolAnimOn;
extern int16_t NoticeOn;
extern int16_t BetChanged;      // the server changed the bet during the hand
extern int16_t g_can_buy_flg;   // a cigarette order waits for the end of the hand
extern int32_t g_buy_smoke_num; // how many cigarettes were ordered
extern int16_t g_start_buy_flg; // the buy controls accept input

namespace Mod_prize_chip {
// Puts the banner and its digits into their resting state (start-up and table reset).
void InitPrizeUI();
// One step of the won-prize banner; the main tick calls it while MyPrizeAnimOn is set.
void RollMyPrize();
void RefreshPrizePool();
void ShowPrizeNotice();
// Queues a command-93 frame: op 2 buy, 3 set the bet.
void Send93(uint8_t op, int32_t goodsId, int32_t count);
// Clamps the bet box and sends a changed bet.
void ApplyMyChip(int16_t flag);
} // namespace Mod_prize_chip
