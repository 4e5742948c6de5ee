#include "ui/table/InputState.h"

int16_t AnNiuOff[9] = {};
int16_t ReadyClicked = 0;
