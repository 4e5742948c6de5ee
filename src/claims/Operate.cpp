#include "claims/Operate.h"

#include "link/Frame.h"
#include "table/SeatRec.h"

// Operate::ShowScoreSheet lives with the settlement (OperateSettle.cpp).

void SendKouPaiNo() {
    MsgHead h;
    h.cmd = 8;
    h.seat = custom[0].seat;
    h.Value[3] = 0;
    Bianma(h);
}
