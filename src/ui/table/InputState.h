#pragma once
// State shared by the table window's input handlers and the server command handlers.
#include <QString>
#include <cstdint>

extern int16_t StartBtnOn; // the start picture (not continue) is on the start/ready button
extern QString AdName;
extern int16_t OtherLeft;  // -1: the game at this table is over, the start button leads back to the hall
extern int16_t OpFlags[5]; // per claim button, 2 = offered
extern int16_t opSent;
extern int16_t ReadyClicked; // the local player pressed ready for the coming hand
// Alt (element 0) and C (element 1) went down: the table's key handlers and the chat log's list share them.
extern int16_t AltCKeys[2];
