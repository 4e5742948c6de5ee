#include "match/Mod_Match.h"

int16_t G_MatchType = 0;
int16_t ZoomAbort = 0;

// Least form until the match code lands.
namespace Mod_Match {
void MsgDecodeMatch(Frame&) {}
void MsgDecode_47(Frame&) {}
void initMatchData() {}
} // namespace Mod_Match
