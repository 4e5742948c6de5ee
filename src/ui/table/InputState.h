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

// Alt+C chord on the table: entry 0 after Alt, entry 1 after C (any other key but Esc clears both).
extern int16_t AltCKeys[2];
// 1 + the seat whose video a hover asked the props plug-in to show, 0 none; -1 once a hover asked.
extern int16_t HoverVideoSeat;
extern int16_t HoverVideoAsked;
// Puts the chord and hover state above back to its start values.
void ResetTableHoverState();
