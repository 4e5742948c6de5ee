#pragma once
// Toolbar state of the table window's input handlers.
#include <cstdint>

extern int16_t AnNiuOff[9];  // per toolbar button: action not available or already done (2: start/ready)
extern int16_t ReadyClicked; // the local player pressed ready for the coming hand
