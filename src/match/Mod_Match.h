#pragma once
// Tournaments: what the start-up and the main tick call.
#include "link/Frame.h"

#include <QString>
#include <cstdint>

extern int16_t G_MatchType; // 1 an ordinary table, above 1 a match table
extern int16_t ZoomAbort;   // abort flag of the match panels' zoom animation

namespace Mod_Match {
void initMatchData();
int16_t GetMatchType(int32_t matchId);
void ShowMainFormByMatchType();
void RefreshMatchShow();
// The match and prize commands 72 to 99, and command 47 of a match table.
void MsgDecodeMatch(Frame& msg);
void MsgDecode_47(Frame& msg);
// A system line: into the chat log (width 44) and the two system lines under the table.
void ShowSysMsg(const QString& text);
} // namespace Mod_Match
