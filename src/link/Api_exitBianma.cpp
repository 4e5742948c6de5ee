/*
 * Queues the leave frame: command 16 with the local seat bits.
 */
#include "link/Api.h"
#include "link/Frame.h"
#include "table/SeatRec.h"

namespace Api {
void exitBianma() {
    MsgHead h;
    h.cmd = 16;
    h.seat = custom[0].seat;
    Bianma(h);
}
} // namespace Api
