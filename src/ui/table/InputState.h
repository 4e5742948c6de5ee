#pragma once
// Toolbar state of the table window's input handlers.
#include <cstdint>

extern int16_t OtherLeft;    // -1: the game at this table is over, the start button leads back to the hall
extern int16_t StartBtnOn;   // the start picture (not continue) is on the start/ready button
extern int16_t ReadyClicked; // the local player pressed ready for the coming hand
