#pragma once
// Tournaments: the match configuration, the current matches the server offers, the match list rows,
// the server clock and the decoder of the match and prize commands 72 to 99.
//
// Arrays keep the system's shape: entry 0 exists and stays empty, entries 1..count are used, and the
// count always equals the last index. Time stamps are 64-bit monotonic milliseconds of Clock::TickMs;
// an empty optional means "none".
#include "link/Frame.h"
#include "platform/SafeFile.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <optional>

using MatchStamp = std::optional<int64_t>;

// A prize table: three rows (place label, reward text, jade amount text) of one column per place line.
struct PrizeTable {
    QVector<QString> place, reward, jade;
    PrizeTable() { resize(1); }
    void resize(int columns) {
        place = QVector<QString>(columns);
        reward = QVector<QString>(columns);
        jade = QVector<QString>(columns);
    }
    int upper() const { return static_cast<int>(place.size()) - 1; }
};

struct MatchDef {
    int32_t id = 0;
    QString na;
    QString ex;
    QString feeText;
    int32_t utl = 0;
    int32_t ut = 0;
    QString des;
    QString rl;
    QString pz;
    PrizeTable prizeTable;
    int16_t mtype = 0;
    QString rm;
};

struct MatchGoodsRec {
    int32_t id = 0;
    QString na;
    QString des;
    int16_t sid = 0;
    int32_t price = 0;
    QString un;
};

struct RoomChipRec {
    QString id;
    int32_t num = 0;
};

struct SortRow {
    QString name;
    int32_t score = 0;
};

// Start of a round: its seconds since 1970 (the key rounds are compared by) and its text.
struct MatchCur {
    int32_t CId = 0;
    int16_t BaseNum = 0;
    int16_t ChampRow = 0; // -1: a finished round with its champion is listed (CurMatchShow: this row is it)
    QString LastTime;     // start text of the round that ended last
    std::optional<int64_t> LastSecs;
    PrizeTable LastPrize;
    QString ChampTime; // start text of the round whose champion was announced
    std::optional<int64_t> ChampSecs;
    QString LFirstPri; // the champion's prize
    QString nike;      // the champion's name
    QString StratTime; // start text of the current round; empty: none
    std::optional<int64_t> StratSecs;
    int32_t Duration = 0;
    QString StrDuration;
    uint8_t IsSign = 0;
    int32_t SignNum = 0;
    PrizeTable Prize;
    QString NextTime; // a queued round behind the current one; empty: none
    std::optional<int64_t> NextSecs;
    int32_t NextDuration = 0;
    QString NextStrDuration;
    int16_t DefIdx = 0;
    uint8_t CPstate = 0; // 1 running, 0 not; other values of command 75 are kept as they came
    int32_t LeftSec = 0;
    double MyScore = 0;
    int16_t MyPlace = 0;
    QVector<SortRow> SortList{SortRow{}};
    MatchStamp SignTick; // sign-up state last changed (also the automatic sign-up's mark)
};

struct MatchItemRec {
    int32_t id = 0;
    int32_t num = 0;
    int16_t goodsIdx = 0;
};

extern int16_t G_MatchType; // 1 an ordinary table, above 1 a match table
extern int32_t G_MatchID;   // the table's match: command-line field 16, 0 when the line has none
extern int16_t ZoomAbort;   // the player confirmed leaving the table

extern int16_t AllMatchNum;
extern QVector<MatchDef> AllMatch;
extern int16_t CurMatchNum;
extern QVector<MatchCur> CurMatch;
extern int16_t CurMatchShowNum;
extern QVector<MatchCur> CurMatchShow;
extern int16_t MatchGoodsNum;
extern QVector<MatchGoodsRec> MatchGoods;
extern int16_t RoomChipNum;
extern QVector<RoomChipRec> RoomChip;
extern QVector<MatchItemRec> MatchItem; // owned goods, 1..last index
extern QVector<MatchItemRec> GoodsSlot; // display slots of the goods window

extern QString MatchUrl, MatchFileName, Md5_Server;
extern int16_t MatchOn, MatchListReady, MatchConfigLoaded, MatchListArrived, MatchDownloading;
extern int16_t LastMatchState;
// Region (2 selects the northern prices) and ReserveGold live with the table model (table/SeatRec.h).

// The server clock: seconds since 1970 and the stamps that drive it.
extern int32_t ServerTime;
extern MatchStamp TimeSyncTick;    // the last server-time answer
extern MatchStamp TimeAdvanceTick; // ServerTime last advanced (carries the part below a second)
extern int16_t TimeSyncPassed;     // the first pass after the last answer has run (the gate lets it through)
extern MatchStamp TimeReqStamp;    // a server-time request is outstanding
extern MatchStamp SortReqStamp;    // the ranking refresh is locked out since
extern MatchStamp MatchBtnTick;    // the match button last changed its line
extern QStringList MatchBtnLines;
extern int32_t SignUpLead; // seconds before a start within which the client signs up by itself

extern int32_t SortTextColor;
extern int32_t SortPlaceColor[4];
extern int16_t SortRowHeight;
extern int16_t SortColWidth[3];
extern float SortLeft, SortTop;

// Texts the scrolling ticker is to show, oldest first, with their colour (-1: the ticker's own).
struct TickerLine {
    QString text;
    int32_t color = -1;
};
extern QVector<TickerLine> TickerQueue;

namespace Mod_Match {
void initMatchData();
int16_t FindAllMatchIndex(int32_t id);
int16_t FindCurMatchIndex(int32_t id);

// Configuration file.
bool GetMatchFileName();
// The configuration file's path: "match/<name>" in the program folder, or empty when the name is not
// [A-Za-z0-9_-]{1,64}.xml. Checked on every use.
QString MatchFilePath(const QString& name);
bool checkMd5();
bool GetAllMatch();
// Loads a configuration file from a path (GetAllMatch's parser; tests and the fuzz target use it).
bool LoadMatchFile(const QString& path);
// Loads a configuration from its text (the download loads its body before installing it).
bool LoadMatchText(const QByteArray& text);
// A text from outside for one line of the log: printable ASCII as it is, the rest as \u escapes.
QByteArray EscapedForLog(const QString& s);
// The leading number of a text as the configuration reads it: blanks, tabs and line breaks are skipped
// wherever they stand, &H and &O read hexadecimal and octal digits, a decimal number may have a fraction
// and an exponent, and no number (or one too large for a double) reads as 0.
double LeadingNumber(QString text);
// A configuration is a few kilobytes three levels deep: a larger one is neither downloaded nor loaded,
// a deeper one not loaded.
constexpr qint64 kMatchFileMaxBytes = 256 * 1024;
constexpr int kMatchFileMaxDepth = 16;
// A jade reward names an amount of at most a 32-bit number (a larger one refuses the file), which the list
// multiplies by an entrant count of at most 32 bits: the count it writes, sign and "个翡翠" included, is at
// most this many characters.
constexpr qsizetype kJadeCountTextMax = 23;
// Whether match/ of the program folder is a folder of our own (created when missing); a link there, or a
// folder of another user or open to others, is neither read nor written, and matches stay off.
bool MatchFolderReady();
// match/ of the program folder opened as MatchFolderReady judges it (not open, with the same line on
// stderr, when it says false): names in it are written, renamed and removed through this handle.
SafeFile::Folder MatchFolder();

// Time texts.
QString TimeNumToStr(int64_t timeNum, bool dateFlag);
QString SecondsToHMS(int32_t seconds);

// Rows, prizes, match type, match-table layout.
void splitMatchInfo();
bool SetCurMatchPrize(int32_t cid, int32_t entrants, std::optional<int64_t> round);
int16_t GetMatchType(int32_t matchId);
void ShowMainFormByMatchType();
void MsgDecode_47(Frame& msg);

// Clock and per-tick refresh.
void RefreshMatchShow();

// Senders.
void SendMatchCmd(Frame& buf);
void Send72(int32_t matchId);
void Send79(int32_t matchId);
void Send81();

// The match and prize commands 72 to 99.
void MsgDecodeMatch(Frame& msg);

// A system line: into the chat log (width 44) and its first 45 characters into the two system lines.
void ShowSysMsg(const QString& text);
// Queues a text on the scrolling ticker.
void TickerAdd(const QString& text, int32_t color = -1);

// Download of the configuration (MatchDownload.cpp).
void StartDownload(const QString& url);
void CancelDownload();
bool DownloadRunning();
// Size cap, time-out without data and the whole transfer's deadline (defaults 256 kB, 30 s, 120 s).
void SetDownloadLimits(qint64 maxBytes, int timeoutMs, int deadlineMs = 120000);

// Seams of the match panels (the panels' own code fills them in).
void initMatchUI();
bool InitCurMatchShow(int16_t& page);
void ShowMatchDetail(int16_t row);
// The first row of the page drawn whose detail can be shown (a current round of a known match), 0 when
// none: a finished round's overlay may begin a page.
int16_t PageDetailRow();
bool DrawSortList(int16_t firstPlace);
// The prize of a place by the place labels of a prize table ("第3名", "第4-10名"), empty when none.
QString PlacePrize(const PrizeTable& t, int place);
// The goods window's routines (src/rewards/FrmGoods.cpp): the owned goods as display slots of at most
// 999,999, and one page of them; the page is corrected in place to the one shown.
void splitGoodsInfo();
void ShowGoodsList(int16_t& page);
// Switches the match feature off: flags cleared, the three match buttons hidden and disabled.
void MatchFeatureOff();
} // namespace Mod_Match
