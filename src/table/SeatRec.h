#pragma once
// The table model shared by every table routine: tile codes, seat bits and relative seats, the four seat
// records and the per-hand state that the deal, draw, discard and claim displays read and write directly.
// All of it lives for the whole process; NewGame resets it per hand.
#include "link/LinkState.h"

#include <QString>
#include <cstdint>

// ---- Tile codes ---------------------------------------------------------------------------------------
// Low byte of a tile: high nibble the suit bit, low nibble the number.
constexpr int kSuitHonour = 0x10; // 1 东 2 南 3 西 4 北 5 中 6 发 7 白
constexpr int kSuitTiao = 0x20;   // 条 1..9
constexpr int kSuitWan = 0x40;    // 万 1..9
constexpr int kSuitTong = 0x80;   // 筒 1..9

// Suit index of a tile code: honours 0, 条 1, 万 2, 筒 3 (SeatIdx of the suit nibble).
int TileSuitIdx(int code);
// True for the 34 real tile kinds (a known suit bit and a number that fits it).
bool IsValidTile(int code);
// Picture index of a tile face in a view (0..3 the relative seats' directions, 4 the large hand faces):
// view * 36 + suit index * 9 + number - 1. Returns -1 for a code that is no tile or a view outside 0..4.
int TilePicIndex(int view, int code);
// Backs: view * 36 + 7 the standing back, + 8 the face-down (wall) back.
constexpr int kBackStanding = 7;
constexpr int kBackWall = 8;

// ---- Seats --------------------------------------------------------------------------------------------
// Relative seat (0 local/watched player at the bottom, 1 left, 2 top, 3 right) of a single seat bit.
int RelSeat(uint8_t bit);
// Seat bit of relative seat k, from the local seat bit.
uint8_t SeatBitOfRel(int k);

// One tile slot of a seat.
struct MJSlot {
    int16_t state = 0; // 0 empty, 1 concealed, 2 chow, 3 pung, 4 kong on a discard, 5/6 the two other kongs
    int16_t value = 0; // tile code
    int16_t img = -1;  // index of the MJ_Image showing the tile, -1 none
};

constexpr int kSlots = 21;

// The record of one seat, custom(0..3) indexed by relative seat.
struct SeatRec {
    QString name;
    int32_t gold = 0; // hand-result amount
    uint8_t seat = 0; // server seat bit 1, 2, 4, 8 (0 until seated)
    int16_t dealer = 0;
    int16_t OutX = 0, OutY = 0;   // next tile of the discard row
    int16_t OutX0 = 0, OutY0 = 0; // start of the discard row
    int16_t HandX = 0, HandY = 0; // origin of the hand tiles
    MJSlot mj[kSlots];
    int16_t meldTop = 4;
    int16_t First = 4; // first concealed slot
    int16_t sum = 0;   // number of concealed tiles: mj(First) .. mj(First + sum - 1)
    int16_t jokerCount = 0;
    int16_t dealCount1 = 0, dealCount2 = 0;
};

extern SeatRec custom[4];

// ---- Per-hand state of the table display ---------------------------------------------------------------
extern int16_t JokerCard;    // wild tile code; 100 none this hand; -1 not announced yet
extern int16_t DrawPending;  // -1: next draw from WallHead; 0: replacement draw from WallTail
extern int16_t DrawFromTail; // -1 after a kong: the next deal/draw leaves the last discard where it is
extern int16_t WallHead;     // next wall position of an ordinary draw (0..135)
extern int16_t WallTail;     // next wall position of a replacement draw
extern int16_t mjWidth[4];   // current tile size per view, pixels of Pic1
extern int16_t mjHeight[4];
extern int16_t lastOutMJ;     // code of the last discard
extern int16_t lastOutImg;    // image of the last discard in the middle of the table, -1 none
extern int16_t OutSeat;       // relative seat of the last discarder
extern int16_t isMyClickMJ;   // low byte of the code of the local discard awaiting the server's confirmation
extern int16_t BlinkImg;      // image that blinks on the table, -1 none
extern int16_t OutRowImg[24]; // images of relative seat 3's discard row, in order
extern int16_t OutRowCount;
extern int16_t OutPosX, OutPosY; // where the last finished discard was placed in its row
extern int16_t KongSeatFlag[4];  // 1 after the seat's kong: shifts its drawn tile by one slot
extern uint8_t DiscardFlag[16];  // tile click bookkeeping
extern int16_t DiscardImg[16], DiscardImg2[16];
extern uint8_t DiscardCount;

// ---- Hand bookkeeping of the dispatcher and the claim code that the table's resets clear ----------------
extern int16_t FenInfo[4][83]; // hand-result rows per seat (entry 16 reset per hand)
extern double FinalScore[4];
extern int16_t KouSlots[4][kSlots]; // covered-tile slot tables of seats 1..3 (row 0 unused)
extern int16_t KouTiles[4][kSlots], KouImgs[4][kSlots];
extern int16_t KouPaiCount[4];
extern int16_t KouPaiNum, KouPaiDone;
extern int16_t KouRowCnt[4]; // seats 1..3
extern int16_t GangTile[16], KongLog1[16], KongLog2[16], KongLog3[16];
extern int16_t GangType[16][4];
extern int16_t GangNum, KongLogNum, KongTileCnt;
extern int16_t BuGangSlot[3];
extern int16_t KouWallCnt[5], KouWallPos[5];
extern uint8_t KouWallNum;
extern int16_t DealImg[4][8];
extern int16_t WinSeat;
extern int16_t Fen_Num;
extern int16_t FinalCount;
extern int16_t InGame;
extern int16_t HandStarted;
extern int16_t ID_num;
extern int16_t MayDiscard;
extern int16_t KongCount[4];
extern int32_t WealthRate;
extern int16_t PropHandEndA, PropShowState, PropScorePending, PropNextShown;

// ---- Table state that the start-up layout gives its start values ---------------------------------------
extern int16_t StakePanelX, StakePanelY; // base of the dice-double / wealth-double group
extern int16_t CountdownAnim;            // the start-countdown animation runs
extern int16_t ShuffleAdOn;              // the shuffle advertisement is allowed
extern int16_t AnNiuOff[9];              // per toolbar button: not available or already done
extern int16_t AnNiuHover[9];            // per toolbar button: shows its hover picture
extern int16_t WaitFirstDeal, DealAnimOn;
extern double ReserveGold;
extern int16_t Region;
extern int16_t CameraOn;
