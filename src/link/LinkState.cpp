#include "link/LinkState.h"

int16_t WatchMode = 0;
int16_t BlinkCount = 0;
int16_t VipAnimOn = 0;
int16_t VipFrame[4] = {}, VipFrameMax[4] = {};
