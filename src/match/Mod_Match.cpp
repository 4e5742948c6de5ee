#include "match/Mod_Match.h"

#include "chat/SideWindows.h"
#include "link/ChatRecv.h"
#include "link/SmallRoutines.h"

#include "rewards/Mod_Jadetask.h"
#include <QListWidget>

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
// Only the jade-task result (command 95 of kind 7) so far.
void MsgDecodeMatch(Frame& msg) {
    if (msg[3] == 95) Mod_Jadetask::RecvJadeResultFrame(msg);
}
void MsgDecode_47(Frame&) {}
void ShowSysMsg(const QString& text) {
    if (text.trimmed().isEmpty()) return;
    Talk::instance().AddLine(text, 44);
    ChatRecv::ShowOnSystemLines(text);
}
} // namespace Mod_Match
