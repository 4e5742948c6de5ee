#pragma once
// Command 40: the table picture of a hand already under way, one frame per seat, four frames in all.
#include "link/Frame.h"

#include <cstdint>

extern int16_t DealTag[4];   // per relative seat: discards to lay face down
extern int16_t DealMax;      // largest head count of the snapshot's frames
extern int16_t DealMin;      // smallest tail count
extern int16_t DealWallOfs;  // wall images used by the snapshot so far, from WallHead
extern int16_t WatchDiscard; // image of the wild-tile indicator on the wall
extern int16_t WatchDealt;   // -1 once a snapshot has been laid

namespace Snapshot {
// The command-40 arm. Frame bytes read: 6 seat bit; 7 discards of that seat; 11 (Value 1) head count;
// 15 (Value 3) tail count; 16 + 2i kind (high nibble 0x20 exposed, 0x10 concealed) and 17 + 2i tile
// code, i = 0..23. Entries that do not fit (no tile, a full stack, no free slot) are left out.
void DealWall(MsgHead& info);
void Reset();
} // namespace Snapshot
