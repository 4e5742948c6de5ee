#include "ui/table/InputState.h"

int16_t ReadyClicked = 0;
