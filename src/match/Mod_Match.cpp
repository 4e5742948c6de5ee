#include "match/Mod_Match.h"

int16_t G_MatchType = 0;
int16_t ZoomAbort = 0;

namespace Mod_Match {
// No match list yet: every table is an ordinary one.
void initMatchData() {}
int16_t GetMatchType(int32_t) {
    return 1;
}
void ShowMainFormByMatchType() {}
void RefreshMatchShow() {}
void MsgDecodeMatch(Frame&) {}
void MsgDecode_47(Frame&) {}
} // namespace Mod_Match
