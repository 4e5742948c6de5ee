#pragma once
// Tournaments: the match and prize commands.
#include "link/Frame.h"

#include <cstdint>

extern int16_t G_MatchType; // 2 or more: a match table
extern int16_t ZoomAbort;

namespace Mod_Match {
void MsgDecodeMatch(Frame& msg);
void MsgDecode_47(Frame& msg);
void initMatchData();
} // namespace Mod_Match
