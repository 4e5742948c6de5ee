#pragma once
// Command 20: a player's details arrive at the table. The seat is decided, the props plug-in and the
// video chat are told, the details are shown at the seat, and a complete table starts.
#include "link/Frame.h"

#include <QString>
#include <cstdint>

// A match table's id, score and place of each player (the match command 47 fills it).
struct MatchSeatRec {
    QString username;
    int32_t match_score = 0;
    int32_t match_sort = 0;
};
extern MatchSeatRec MatchSeatScore[4];

// Voice pack code given to each seat when the table is complete; the settings window copies it back.
extern QString VoicePack[4];

// The four command-20 frames a watching client keeps until it can seat the players.
extern Frame WatchFrames[4];

// Draws a uniform number in [0, 1) for the voice packs; tests replace it.
extern double (*VoiceRandom)();

// Avatar index (into ResAvatar) of a face code: a letter ("w" female, any other male) and a number 1..10.
// A code that does not fit gives the first avatar of its sex.
int AvatarIndex(const QString& face);

// Shows the smallest positive seat wealth rate in the wealth badge, font by its size and the layout.
void ShowMinWealthRate();

namespace Arrival {
// The command-20 arm. Frame bytes read: 6 seat (15 local, a seat bit, 0 a newcomer); 16..233 the
// details (ParseUserDetail); 168..183 the id text; 208 ready mark; 234..237 wealth rate, 32-bit
// little-endian; 255 props switch (0 = the plug-in may be used).
void UserInfo(MsgHead& info);
// Resets this module's state (tests).
void Reset();
} // namespace Arrival
