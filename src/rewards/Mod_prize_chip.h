#pragma once
// The cigarette-bet side game: the prize panel under the table (pool counter, bet box, shop and rules
// buttons), the won-prize banner, the bet limits and the per-account default bet, the commands 93, 94
// and 95 the client sends, and the prize winner lists.
#include "link/Frame.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVector>
#include <cstdint>
#include <functional>

extern double NewMyPrize;           // amount the local player has won; below 1000 counts as none
extern int16_t MyPrizeAnimOn;       // the banner runs: the main tick calls RollMyPrize
extern uint8_t ReMyPrizeWeiState;   // phase of the banner: 0, 1, 5, 10, 11
extern uint32_t RefreshMyPrizeTime; // tick count at which the phase began
// The prize-pool counter: the main tick calls RollPrizePool while PoolRollOn is set.
extern int16_t PoolRollOn;
extern double NewPrizePool;
extern int64_t RefreshPoolTime; // the counter's last step
extern uint8_t RePoolWei;       // places (from the right) that show their final digit
extern uint8_t t_RePoolWei;     // the digit the counting places show; 10: the current place settles
extern int16_t BetChanged;      // the server lowered the cigarettes owned during the hand
extern int16_t g_can_buy_flg;   // a cigarette order waits for the end of the hand
extern int32_t g_buy_smoke_num; // cigarettes ordered during the running hand
extern int16_t g_start_buy_flg; // a hand is being played: purchases wait for its end

extern int32_t MaxChip; // the room's highest bet per hand; 0 until GetMaxChip has run

// One winner record of the prize lists.
struct PrizeWinner {
    int32_t ID = 0; // the server's number; larger is newer; 0 an empty slot
    QString Name;
    int32_t Time = 0; // seconds since 1970 (UTC)
    QString Note;
    int16_t ShortNum = 0;
    int32_t LongNum = 0;
    uint8_t ItemCount = 0;
    QVector<int32_t> ItemIds; // 1..ItemCount (element 0 unused)
    QVector<int32_t> ItemNums;
    uint8_t Kind = 255; // 255 an ordinary prize, else the big-prize kind
};
extern QVector<PrizeWinner> prizesorts; // slots 1..9, newest first, empty slots last
extern QVector<PrizeWinner> BigPrizes;  // slots 1..3
extern int16_t BigPrizeCount;
extern int16_t prizeNeedUpdate; // the server has more records: the next opening asks again
extern int16_t prizeFirstOpen;  // nothing asked since the set-up: the next opening asks for all
// Winner-list geometry (pixels).
extern int16_t PrizeColWidth[6];
extern int16_t PrizeLeft, PrizeTop, PrizeRowHeight;
// The six texts of each row as last drawn on the winner list, for tests and the accessibility name.
extern QVector<QStringList> PrizeRowsDrawn;

namespace Mod_prize_chip {
// Creates the prize panel's controls on first use and puts them, the banner and the counter into their
// resting state (start-up and table reset).
void InitPrizeUI();
// One step of the won-prize banner; the main tick calls it while MyPrizeAnimOn is set.
void RollMyPrize();
// The prize-pool counter: shows NewPrizePool at once, or counts it up while PoolRollOn is set.
void RollPrizePool();

// Bets (PrizeBets.cpp).
void GetMaxChip();
// Gold per item of a goods; 0 when the goods list has none.
int32_t GetGoodsPrice(int32_t goodsId);
// How many of a goods the player owns (MatchItem), 0 when none.
int32_t GetMyGoodsNum(int32_t goodsId);
// The player's saved bet per hand from "userinfo.ini"; 1 when none is saved.
int16_t ReadMyChip();
void SaveMyChip(int16_t chip);
// "userinfo.ini" in the program folder.
QString UserInfoPath();
// Puts the saved bet, limited by the cigarettes owned, into the bet box and sends a changed bet.
void ApplyMyChip(int16_t flag);

// Senders: 93 (op 2 buy, 3 set the bet; negative values cannot be sent), 94 (winner records newer than
// n, 0 all), 95 (the pool notice; not on a match table).
void Send93(uint8_t op, int32_t goodsId, int32_t count);
void Send94(int32_t n);
void Send95();

// Winner lists (PrizeList.cpp).
void RecvPrizeList(const Frame& msg);
void InsertPrizeRecord(const PrizeWinner& rec);
void DrawPrizeSortList();
QString BuildPrizeText(uint8_t count, const QVector<int32_t>& ids, const QVector<int32_t>& nums);
int16_t FindGoodsIndex(int32_t goodsId);
void ClearPrizeLists();

// Write the shop's quantity box or the bet box from code: the box's validation runs for a new text before
// the writer goes on; writing the text the box holds runs nothing.
void WriteBuyBox(const QString& text);
void WriteBetBox(const QString& text);
// Opens the shop at its place and starts it at quantity 1; the panel is shown only when asked.
void OpenShop(bool show);
// The shop's top left: its design place, moved up on the small table just far enough to end on it.
QPoint ShopPlace();
// The shop's affordable maximum: at most 1000, 0 when no price is known (PrizePanels.cpp).
int32_t MaxBuyNum();
} // namespace Mod_prize_chip
