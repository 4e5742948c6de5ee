#include "claims/Operate.h"

#include "link/Frame.h"
#include "table/SeatRec.h"

#include "link/LinkState.h"

// The sheet's column state, the running totals and the robbed-kong seat live with the settlement
// (OperateSettle.cpp, FanLines.cpp).
int16_t gangMask = 0;

namespace Operate {
void ChiPengGangHu(int16_t, uint8_t, int16_t (&)[3], int16_t) {}
} // namespace Operate

void SendKouPaiNo() {
    MsgHead h;
    h.cmd = 8;
    h.seat = custom[0].seat;
    h.Value[3] = 0;
    Bianma(h);
}
