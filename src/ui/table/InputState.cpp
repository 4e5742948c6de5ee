#include "ui/table/InputState.h"

int16_t OtherLeft = 0;
int16_t StartBtnOn = 0;
int16_t ReadyClicked = 0;
