#pragma once
// The dispatcher's arms of the koupai commands: the offer and announcements (command 8) and the covered
// tiles of a seat (command 15).
#include "link/Frame.h"

// Command 8. A seat bit that names no single seat drops the frame.
void OnKouPai(MsgHead& info);
// Command 15. A seat bit that names no single seat, or values that are no tiles, drop the frame.
void OnKouShow(MsgHead& info);
