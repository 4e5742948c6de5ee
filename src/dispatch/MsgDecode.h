#pragma once
// The server command dispatcher: handles one decoded frame (Msg holds the whole frame).
#include "link/Frame.h"

void MsgDecode(MsgHead& info);
