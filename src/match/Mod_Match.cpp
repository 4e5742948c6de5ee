/*
 * Holds the shared state of the match side, puts it back to its starting values, and offers small
 * helpers over it: lookups by id, system and ticker messages, switching the feature off, and
 * request frames. The lookups return a position in the global arrays, with 0 for no match, because
 * entry 0 is the empty one. Requests are built as a zeroed frame with the command in byte 3 and go
 * out through SendMatchCmd.
 */
#include "match/Mod_Match.h"

#include "chat/SideWindows.h"
#include "controls/inode_pic.h"
#include "link/ChatRecv.h"
#include "link/MainForm.h"
#include "link/SmallRoutines.h"
#include "match/MatchView.h"
#include "platform/Clock.h"
#include "platform/ResImage.h"

#include <QLabel>
#include <QListWidget>

int16_t G_MatchType = 0;
int32_t G_MatchID = 0;
int16_t ZoomAbort = 0;

int16_t AllMatchNum = 0;
QVector<MatchDef> AllMatch(1);
int16_t CurMatchNum = 0;
QVector<MatchCur> CurMatch(1);
int16_t CurMatchShowNum = 0;
QVector<MatchCur> CurMatchShow(1);
int16_t MatchGoodsNum = 0;
QVector<MatchGoodsRec> MatchGoods(1);
int16_t RoomChipNum = 0;
QVector<RoomChipRec> RoomChip(1);
QVector<MatchItemRec> MatchItem(1);
QVector<MatchItemRec> GoodsSlot(1);

QString MatchUrl, MatchFileName, Md5_Server;
int16_t MatchOn = 0, MatchListReady = 0, MatchConfigLoaded = 0, MatchListArrived = 0, MatchDownloading = 0;
int16_t LastMatchState = 0;

int32_t ServerTime = 0;
int16_t TimeSyncPassed = 0;
MatchStamp TimeSyncTick, TimeAdvanceTick, TimeReqStamp, SortReqStamp, MatchBtnTick;
QStringList MatchBtnLines{QString()};
int32_t SignUpLead = 0;

int32_t SortTextColor = 0xFFFE00;
int32_t SortPlaceColor[4] = {0x00E5FF, 0x00FF03, 0xFFFE00, 0xFFFFFF};
int16_t SortRowHeight = 28;
int16_t SortColWidth[3] = {55, 160, 90};
float SortLeft = 25, SortTop = 68;

QVector<TickerLine> TickerQueue;
MatchViewState MatchView;

namespace Mod_Match {

// Leaves RoomChip and its count, TickerQueue, MatchView, G_MatchType, G_MatchID and ZoomAbort as
// they are; the other variables defined above go back to their starting values.
void initMatchData() {
    AllMatchNum = 0;
    AllMatch = QVector<MatchDef>(1);
    CurMatchNum = 0;
    CurMatch = QVector<MatchCur>(1);
    CurMatchShowNum = 0;
    CurMatchShow = QVector<MatchCur>(1);
    MatchGoodsNum = 0;
    MatchGoods = QVector<MatchGoodsRec>(1);
    MatchItem = QVector<MatchItemRec>(1);
    GoodsSlot = QVector<MatchItemRec>(1);
    MatchUrl.clear();
    MatchFileName.clear();
    Md5_Server.clear();
    MatchOn = MatchListReady = MatchConfigLoaded = MatchListArrived = MatchDownloading = 0;
    LastMatchState = 0;
    ServerTime = 0;
    TimeSyncTick.reset();
    TimeAdvanceTick.reset();
    TimeSyncPassed = 0;
    TimeReqStamp.reset();
    SortReqStamp.reset();
    MatchBtnTick.reset();
    MatchBtnLines = QStringList{QString()};
    SignUpLead = 0;
    // From here on the values repeat the initialisers of the definitions above, so a changed
    // default has to be changed in both places.
    SortTextColor = 0xFFFE00;
    const int32_t colors[4] = {0x00E5FF, 0x00FF03, 0xFFFE00, 0xFFFFFF};
    std::copy(colors, colors + 4, SortPlaceColor);
    SortRowHeight = 28;
    SortColWidth[0] = 55;
    SortColWidth[1] = 160;
    SortColWidth[2] = 90;
    SortLeft = 25;
    SortTop = 68;
    // A reset during a download drops the transfer: its completion would land on fresh state.
    CancelDownload();
}

// Id 0 is turned away first, since an unfilled entry carries 0 and must not count as found. With
// duplicate ids the lowest index wins.
int16_t FindAllMatchIndex(int32_t id) {
    if (id == 0) return 0;
    for (int i = 1; i <= AllMatchNum && i < AllMatch.size(); ++i)
        if (AllMatch[i].id == id) return static_cast<int16_t>(i);
    return 0;
}

int16_t FindCurMatchIndex(int32_t id) {
    if (id == 0) return 0;
    for (int i = 1; i <= CurMatchNum && i < CurMatch.size(); ++i)
        if (CurMatch[i].CId == id) return static_cast<int16_t>(i);
    return 0;
}

void ShowSysMsg(const QString& text) {
    if (text.trimmed().isEmpty()) return;
    Talk::instance().AddLine(text, 44);
    ChatRecv::ShowOnSystemLines(text.left(45));
}

void TickerAdd(const QString& text, int32_t color) {
    // The ticker keeps a ring of 200 messages.
    if (TickerQueue.size() >= 200) TickerQueue.removeFirst();
    TickerQueue.push_back(TickerLine{text, color});
}

void MatchFeatureOff() {
    // The flags go first, so they are cleared even when there is no main window and the function
    // stops at the next line.
    MatchOn = MatchListReady = MatchDownloading = 0;
    if (!MainForm::exists()) return;
    MainForm& f = MainForm::instance();
    for (QWidget* w : {static_cast<QWidget*>(f.ImgShowMatch), static_cast<QWidget*>(f.ImgShowSort),
                       static_cast<QWidget*>(f.ImgOpenMatchBtn)}) {
        if (!w) continue;
        w->hide();
        w->setEnabled(false);
    }
}

void SendMatchCmd(Frame& buf) {
    SendRawFrame(buf);
}

namespace {
// The id goes in at bytes 16 to 19, lowest byte first: 0x01020304 is sent as 04 03 02 01. The
// unsigned copy lets a negative id be shifted as a plain bit pattern.
void sendWithId(uint8_t cmd, int32_t id) {
    Frame f{};
    f[3] = cmd;
    const uint32_t u = static_cast<uint32_t>(id);
    for (int i = 0; i < 4; ++i)
        f[16 + i] = static_cast<uint8_t>(u >> (8 * i));
    SendMatchCmd(f);
}
} // namespace

void Send72(int32_t matchId) {
    sendWithId(72, matchId);
}
void Send79(int32_t matchId) {
    sendWithId(79, matchId);
}
void Send81() {
    Frame f{};
    f[3] = 81;
    SendMatchCmd(f);
    // Stamped at each send, so a repeated request replaces the stamp of the one before.
    TimeReqStamp = Clock::TickMs();
}

} // namespace Mod_Match
