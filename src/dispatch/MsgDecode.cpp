#include "dispatch/MsgDecode.h"

ScoreIcon ScoreIcons[4];
QString ResultText;
QString WealthText;
int16_t DiceDouble = 0;

void MsgDecode(MsgHead& /*info*/) {}
