#pragma once
// Prize pool and cigarette panels: what the start-up and the main tick call.
#include <cstdint>

extern int16_t PoolAnimOn;
extern int16_t NoticeOn;

namespace Mod_prize_chip {
void InitPrizeUI();
void RefreshPrizePool();
void ShowPrizeNotice();
} // namespace Mod_prize_chip
