// Least forms of the pass and the hand-size test that the computer player uses, until the table window's
// input code lands. Weak, so the real definitions take their place when both are linked.
#include "ui/table/TablePass.h"

#include "ui/table/InputState.h"

#include "link/Frame.h"
#include "link/LinkState.h"
#include "table/SeatRec.h"

#define TESMOR_STUB __attribute__((weak))

namespace TablePass {

TESMOR_STUB bool MustDiscard() {
    return (custom[0].sum + 4 * KouPaiNum - KongCount[0] - 2) % 3 == 0;
}

TESMOR_STUB void QueuePass() {
    if (WatchMode || opSent) return;
    MsgHead h;
    h.cmd = 7;
    h.seat = custom[0].seat;
    h.Value[0] = 1;
    Bianma(h);
    opSent = -1;
}

} // namespace TablePass
