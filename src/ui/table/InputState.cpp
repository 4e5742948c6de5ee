#include "ui/table/InputState.h"

int16_t StartBtnOn = 0;
QString AdName;
QString ShuffleAdUrl;
int16_t OtherLeft = 0;
int16_t ShuffleAsk = 0;
int16_t ShuffleAllowed = 0;
int16_t ShuffleShown = 0;
int16_t OpFlags[5] = {};
int16_t opSent = 0;
int16_t ClaimPhase = 0;
