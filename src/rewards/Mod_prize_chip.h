#pragma once
// The side game's prize displays: the won-prize banner with rolling digits.
#include "link/Frame.h"

#include <cstdint>

extern double NewMyPrize;           // amount the local player has won; below 1000 counts as none
extern int16_t MyPrizeAnimOn;       // the banner runs: the main tick calls RollMyPrize
extern uint8_t ReMyPrizeWeiState;   // phase of the banner: 0, 1, 5, 10, 11
extern uint32_t RefreshMyPrizeTime; // tick count at which the phase began
extern int16_t PoolRollOn;          // the prize-pool counter counts up
extern double NewPrizePool;
extern int64_t RefreshPoolTime; // the counter's last step
extern uint8_t RePoolWei;       // places (from the right) that show their final digit
extern uint8_t t_RePoolWei;     // the digit the counting places show
// The prize-pool counter and the prize notice of the main tick.
extern int16_t PoolAnimOn;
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
// The prize-pool counter: shows NewPrizePool at once, or counts it up while PoolRollOn is set.
void RollPrizePool();
// Queues a command-93 frame: op 2 buy, 3 set the bet.
void Send93(uint8_t op, int32_t goodsId, int32_t count);
// Clamps the bet box and sends a changed bet.
void ApplyMyChip(int16_t flag);
// How many of a goods the player owns (MatchItem), 0 when none.
int32_t GetMyGoodsNum(int32_t goodsId);
// The player's saved bet per hand; 1 when none is saved.
int16_t ReadMyChip();
// Command 94: winner records from n on (0 all).
void Send94(int32_t n);
// Command 95: asks for the prize pool notice; not on a match table.
void Send95();
// Command 94 as received: the winner records.
void RecvPrizeList(const Frame& msg);
} // namespace Mod_prize_chip
