#pragma once
// The server command dispatcher: handles one decoded frame (Msg holds the whole frame).
#include "link/Frame.h"

#include <QString>

void MsgDecode(MsgHead& info);

extern QString ResultText; // text of the fourth hand result of the hand
