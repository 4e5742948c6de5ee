#pragma once
// Cigarette bets and purchases.
#include <cstdint>

extern int16_t BetChanged;
extern int16_t g_can_buy_flg;
extern int32_t g_buy_smoke_num;
extern int16_t g_start_buy_flg;

namespace Mod_prize_chip {
void Send93(uint8_t op, int32_t goodsId, int32_t count);
void ApplyMyChip(int16_t flag);
} // namespace Mod_prize_chip
