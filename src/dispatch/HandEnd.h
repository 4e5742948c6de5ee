#pragma once
// Server commands between hands: the end-of-hand control (command 16), a player ready (command 23) and the
// forced exit (command 22). The dispatcher calls one handler per command with the decoded header; the
// payload is read from Msg.
#include "link/Frame.h"

#include <QString>
#include <cstdint>

// Seat-shuffle bookkeeping of a new seating (the display's flags are the link's).
extern QString ShuffleNames[4]; // 1..3: names of the other seats before a shuffle
extern int16_t ShuffleCount;

// Command 16: continue prompt, seats that stay, new seating or gold shortage, by Value(3).
void Cmd_Continue(MsgHead& info);
// Command 23: a player is ready; the table is cleared once the three others are.
void Cmd_Ready(MsgHead& info);
// Command 22: the client is sent away from the table.
void Cmd_Kickout(MsgHead& info);

namespace HandEnd {
// Branches of command 16 other than the continue prompt.
void SeatsStay(MsgHead& info);
void NewSeating(MsgHead& info);
void GoldShortage(MsgHead& info);

// Empties the panel of relative seat k (1 to 3).
void ResetSeatPanel(int k);
// Shows the notice window over the table with the text.
void ShowNotice(const QString& text);
// True while the props plug-in's stage holds the hand's sheet back: the table is not cleared for the next
// hand then, since the sheet still reads the hand's dice, amounts and kongs.
bool SheetHeldBack();
} // namespace HandEnd
