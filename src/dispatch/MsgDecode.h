#pragma once
// The server command dispatcher and the hand state its arms keep.
#include "link/Frame.h"

#include <QString>
#include <cstdint>

void MsgDecode(MsgHead& info);

// Name and avatar index of each settlement column, by relative seat (command 20).
struct ScoreIcon {
    QString name;
    QString PicIndex; // decimal index 0 to 19 into ResAvatar, or empty
};
extern ScoreIcon ScoreIcons[4];

extern QString ResultText; // text of the fourth hand result of the hand
extern QString WealthText; // wealth label caption taken at the new hand
extern int16_t DiceDouble; // non-zero: dice doubling this hand
