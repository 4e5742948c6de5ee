#include "claims/KouPai.h"

#include "link/Frame.h"
#include "table/SeatRec.h"

// Least form until the covered-tile display lands: the records only, no pictures.
namespace {
void SendAnswer(int16_t yes) {
    MsgHead h;
    h.cmd = 8;
    h.seat = custom[0].seat;
    h.Value[3] = yes;
    Bianma(h);
}
} // namespace

void KouPai(int seat, int) {
    if (seat < 0 || seat > 3) return;
    SeatRec& c = custom[seat];
    if (c.sum < 4 || c.First < 4 || c.First + 4 > kSlots) return;
    for (int k = 0; k < 4; ++k)
        if (seat == 0) KouTiles[0][c.First - 4 + k] = c.mj[c.First + k].value;
    c.First = static_cast<int16_t>(c.First + 4);
    c.sum = static_cast<int16_t>(c.sum - 4);
}

void SendKouPaiYes() {
    SendAnswer(1);
}
void SendKouPaiNo() {
    SendAnswer(0);
}
