#pragma once
// Global state of start-up, the server link and the main tick (the part the table reads until the link
// code lands). Flags are 16-bit: -1 true, 0 false.
#include <cstdint>

extern int16_t WatchMode;
extern int16_t BlinkCount;
extern int16_t VipAnimOn;
extern int16_t VipFrame[4], VipFrameMax[4];
