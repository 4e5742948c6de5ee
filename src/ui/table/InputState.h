#pragma once
// State shared by the table window's input handlers and the server command handlers.
#include <QString>
#include <cstdint>

extern int16_t StartBtnOn;
extern QString AdName;
extern int16_t OtherLeft;
extern int16_t OpFlags[5]; // per claim button, 2 = offered
extern int16_t opSent;
