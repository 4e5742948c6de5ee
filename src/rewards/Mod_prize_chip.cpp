#include "rewards/Mod_prize_chip.h"

int16_t PoolAnimOn = 0;
int16_t NoticeOn = 0;
int16_t BetChanged = 0;
int16_t g_can_buy_flg = 0;
int32_t g_buy_smoke_num = 0;
int16_t g_start_buy_flg = 0;

namespace Mod_prize_chip {
void InitPrizeUI() {}
void RefreshPrizePool() {}
void ShowPrizeNotice() {}
void Send93(uint8_t, int32_t, int32_t) {}
void ApplyMyChip(int16_t) {}
} // namespace Mod_prize_chip
