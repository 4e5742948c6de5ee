/*
 * Holds the shared table state with its start values, and translates between server codes and what
 * the table shows. The tile functions turn a code into a picture index, and the seat functions
 * turn a seat bit into a relative seat and back. Both seat functions count from custom[0].seat, so
 * it must be set before they are used.
 */
#include "table/SeatRec.h"

#include "link/SmallRoutines.h"

SeatRec custom[4];

int16_t JokerCard = -1;
int16_t DrawPending = -1;
int16_t DrawFromTail = 0;
int16_t WallHead = 0;
int16_t WallTail = 0;
int16_t mjWidth[4] = {0, 0, 0, 0};
int16_t mjHeight[4] = {0, 0, 0, 0};
int16_t lastOutMJ = 0;
int16_t lastOutImg = -1;
int16_t OutSeat = 0;
int16_t isMyClickMJ = 0;
int16_t BlinkImg = -1;
int16_t OutRowImg[24] = {};
int16_t OutRowCount = 0;
int16_t OutPosX = 0, OutPosY = 0;
int16_t KongSeatFlag[4] = {};
uint8_t DiscardFlag[16] = {};
int16_t DiscardImg[16] = {}, DiscardImg2[16] = {};
uint8_t DiscardCount = 0;

int16_t FenInfo[4][83] = {};
double FinalScore[4] = {};
int16_t KouSlots[4][kSlots] = {};
int16_t KouTiles[4][kSlots] = {}, KouImgs[4][kSlots] = {};
int16_t KouPaiCount[4] = {};
int16_t KouPaiNum = 0, KouPaiDone = 0;
int16_t KouRowCnt[4] = {};
int16_t GangTile[16] = {}, KongLog1[16] = {}, KongLog2[16] = {}, KongLog3[16] = {};
int16_t GangType[16][4] = {};
int16_t GangNum = 0, KongLogNum = 0, KongTileCnt = 0;
int16_t BuGangSlot[3] = {};
int16_t KouWallCnt[5] = {}, KouWallPos[5] = {};
uint8_t KouWallNum = 0;
int16_t DealImg[4][8] = {};
int16_t WinSeat = -1;
int16_t Fen_Num = 0;
int16_t FinalCount = 0;
int16_t InGame = 0;
int16_t HandStarted = 0;
int16_t ID_num = 0;
int16_t MayDiscard = 0;
int16_t KongCount[4] = {};
int32_t WealthRate = 0;
int16_t PropHandEndA = 0, PropShowState = 0, PropScorePending = 0, PropNextShown = 0;

int16_t StakePanelX = 900, StakePanelY = 435;
int16_t CountdownAnim = 0;
int16_t ShuffleAdOn = -1;
int16_t AnNiuOff[9] = {};
int16_t AnNiuHover[9] = {};
int16_t WaitFirstDeal = 0, DealAnimOn = 0;
double ReserveGold = 200.0;
int16_t Region = 0;
int16_t CameraOn = 0;

int TileSuitIdx(int code) {
    return SeatIdx(static_cast<uint8_t>((code >> 4) & 15));
}

// Combined suit bits such as 0x30 match no suit and are rejected. Bits above the low byte are
// ignored.
bool IsValidTile(int code) {
    const int suit = code & 0xF0;
    const int num = code & 15;
    if (suit == kSuitHonour) return num >= 1 && num <= 7;
    if (suit == kSuitTiao || suit == kSuitWan || suit == kSuitTong) return num >= 1 && num <= 9;
    return false;
}

int TilePicIndex(int view, int code) {
    code &= 0xFF;
    if (view < 0 || view > 4 || !IsValidTile(code)) return -1;
    // Code 0x45 in view 1 gives 36 + 18 + 4 = 58.
    return view * 36 + TileSuitIdx(code) * 9 + (code & 15) - 1;
}

int RelSeat(uint8_t bit) {
    // Relative seats count against the server's order. With local bit 4 (index 2), bit 2 gives (2
    // + 4 - 1) % 4 = 1 and bit 8 gives 3.
    return (SeatIdx(custom[0].seat) + 4 - SeatIdx(bit)) % 4;
}

uint8_t SeatBitOfRel(int k) {
    const int j = SeatIdx(custom[0].seat);
    // Inverse of RelSeat: with local bit 4, k = 1 gives index 1 and so bit 2. The second wrap
    // keeps the index in 0..3 for a k above 3.
    return static_cast<uint8_t>(Pow2(static_cast<int16_t>(((j + 4 - k) % 4 + 4) % 4)));
}
