#pragma once
// Prize pool and cigarette panels: what the start-up and the main tick call.
#include <cstdint>

extern int16_t PoolAnimOn;
extern int16_t NoticeOn;
extern int16_t BetChanged;      // the server changed the bet during the hand
extern int16_t g_can_buy_flg;   // a cigarette order waits for the end of the hand
extern int32_t g_buy_smoke_num; // how many cigarettes were ordered
extern int16_t g_start_buy_flg; // the buy controls accept input

namespace Mod_prize_chip {
void InitPrizeUI();
void RefreshPrizePool();
void ShowPrizeNotice();
// Queues a command-93 frame: op 2 buy, 3 set the bet.
void Send93(uint8_t op, int32_t goodsId, int32_t count);
// Clamps the bet box and sends a changed bet.
void ApplyMyChip(int16_t flag);
} // namespace Mod_prize_chip
