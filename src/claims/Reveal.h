#pragma once
// The end-of-hand reveal: another seat's covered and concealed tiles arrive four at a time (command 15);
// the frame that completes the third seat lays the whole table open.
#include <cstdint>

// True when each of the four values of a reveal frame is 0 or a non-negative value whose low byte is a
// tile code (bits 8..11 = 8 mark a covered tile). With coveredGaps (the seat holds covered tiles) the mark
// alone fits too: a covered tile that went into a meld, whose entry stays face down. Anything else does
// not fit the table.
bool KouShowFits(const int16_t (&Values)[4], bool coveredGaps = false);

namespace Operate {

// Files the four values (taken from Value(3) down) of seat bit seat into its covered list or its hand
// slots; once all three other seats are complete, freezes the local hand, turns every covered row face
// up, sorts the other hands face up at the reveal size and sets the winning tile apart. A frame that
// does not fit (values, seat bit, room in the lists) changes nothing.
void ShowKouPai(int16_t seat, int16_t (&Values)[4]);

} // namespace Operate
