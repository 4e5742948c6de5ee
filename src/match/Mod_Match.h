#pragma once
// Tournaments: what the start-up and the main tick call.
#include <cstdint>

extern int16_t G_MatchType; // 1 an ordinary table, above 1 a match table

namespace Mod_Match {
void initMatchData();
int16_t GetMatchType(int32_t matchId);
void ShowMainFormByMatchType();
void RefreshMatchShow();
} // namespace Mod_Match
