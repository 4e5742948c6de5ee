#pragma once
// Link to the hall window, found by its caption (HallTitle).
#include <cstdint>

class Timer;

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

// A leave (leave frame, reset, hand-over to the hall) is under way. Its waits let hall messages, timers
// and clicks in; none of them may start a second leave inside the first.
bool LeaveUnderWay();
class LeaveScope {
  public:
    LeaveScope();
    ~LeaveScope();
    LeaveScope(const LeaveScope&) = delete;
    LeaveScope& operator=(const LeaveScope&) = delete;
};
// Looks the hall up: found, the table window is minimised and the hall restored, and the hall watch
// starts; not found, the end.
void HandOverToHall();
// Once a second while handed over (no link, no tick): ends the client when the hall window is gone.
Timer& HallWatch();
} // namespace Api
