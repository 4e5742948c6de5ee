#pragma once
// Toolbar state of the table window's input handlers.
#include <cstdint>

extern int16_t ReadyClicked; // the local player pressed ready for the coming hand
