#include "table/SeatRec.h"

SeatRec custom[4];
int16_t InGame = 0;
int16_t HandStarted = 0;
int16_t KouPaiDone = 0;
int16_t BlinkImg = -1;
int16_t PropScorePending = 0;
