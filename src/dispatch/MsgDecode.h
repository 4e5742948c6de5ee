#pragma once
// The server command dispatcher.
#include "link/Frame.h"

#include <QString>

void MsgDecode(MsgHead& info);

extern QString ResultText; // text of the fourth hand result of the hand
