#pragma once
// Players leaving: command 21 (a player left the table), and the branches of command 16 for seats that
// stay, a new seating and a gold shortage.
#include "link/Frame.h"

namespace Departures {
// Command 21. Frame bytes read: 8 (1 = the first name byte is one too high); 11 (Value 1) 1 = a
// restarted end-of-hand countdown runs 10 s, else 15 s; 16..31 the name, one character per byte.
void Leave(MsgHead& info);
} // namespace Departures
