#pragma once
// Link to the hall window, found by its caption (HallTitle).
#include <cstdint>

// Restore / minimise the hall window; both end the program when the hall is gone,
// and do nothing when HallTitle is blank.
void RestoreHall();
void MinimizeHall();
// The fatal end: restore the hall window where it exists, then end the process at once.
[[noreturn]] void RestoreHallAndEnd();

namespace Api {
// Posts a message (wParam = lParam = 0) to the hall window; nothing when HallTitle is blank.
void SendToHall(uint32_t msg);
// Leaves the table: sends the leave frame while connected, stops the heartbeat, closes video.
void exitBianma();
} // namespace Api
