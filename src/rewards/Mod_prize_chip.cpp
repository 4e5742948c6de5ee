#include "rewards/Mod_prize_chip.h"

int16_t PoolAnimOn = 0;
int16_t NoticeOn = 0;

namespace Mod_prize_chip {
void InitPrizeUI() {}
void RefreshPrizePool() {}
void ShowPrizeNotice() {}
} // namespace Mod_prize_chip
