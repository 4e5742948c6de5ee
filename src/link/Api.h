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
// The table window's message handler for the hall's messages (0x465, 0x303, 0x400, 0x16).
int32_t WindowProc(uint32_t uMsg, int32_t wParam, int32_t lParam);
// Sends the leave frame while the socket is still open and drops the link flags.
void exitBianma();
// Closes the socket and brings the client back to the waiting state.
void ResetGame();
} // namespace Api
