#include "dispatch/MsgDecode.h"

QString ResultText;

void MsgDecode(MsgHead& /*info*/) {}
