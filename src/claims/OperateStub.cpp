// Least forms of the local claim senders and the kong finders that the computer player calls, until the
// claim code lands. Weak, so the real definitions take their place when both are linked.
#include "claims/Operate.h"

#include "link/Frame.h"
#include "link/LinkState.h"
#include "table/SeatRec.h"
#include "ui/table/InputState.h"

#define TESMOR_STUB __attribute__((weak))

TESMOR_STUB int16_t ChiOptions[6] = {};

namespace {

bool InHand(int k) {
    const SeatRec& c = custom[0];
    return k >= c.First && k <= c.First + c.sum - 1 && k >= 0 && k < kSlots;
}
bool MeldRoom() {
    return custom[0].meldTop >= 2 && custom[0].meldTop <= 20;
}
int16_t ClaimValue(int code) {
    return static_cast<int16_t>((code & 0xFFF) | 0x2000);
}
void SendClaim(int16_t kind, int16_t v1, int16_t v2, int16_t v3) {
    MsgHead h;
    h.cmd = 7;
    h.seat = custom[0].seat;
    h.Value[0] = kind;
    h.Value[1] = v1;
    h.Value[2] = v2;
    h.Value[3] = v3;
    Bianma(h);
}

} // namespace

namespace Operate {

TESMOR_STUB void SendChi(int16_t a, int16_t b) {
    if (WatchMode || !MeldRoom() || !InHand(a) || !InHand(b)) return;
    SeatRec& c = custom[0];
    const int m = c.meldTop;
    c.mj[m - 2] = c.mj[a];
    c.mj[m - 1] = c.mj[b];
    c.mj[m].value = lastOutMJ;
    c.mj[m].img = lastOutImg;
    for (int s = m - 2; s <= m; ++s)
        c.mj[s].state = 2;
    SendClaim(kClaimChow, ClaimValue(c.mj[m - 2].value), ClaimValue(c.mj[m - 1].value),
              ClaimValue(c.mj[m].value));
    opSent = -1;
}

TESMOR_STUB void SendPeng(int16_t t) {
    if (WatchMode || !MeldRoom()) return;
    SeatRec& c = custom[0];
    int k = -1;
    for (int i = c.First; i + 1 <= c.First + c.sum - 1; ++i)
        if (InHand(i) && InHand(i + 1) && (c.mj[i].value & 0xFF) == (t & 0xFF) &&
            (c.mj[i + 1].value & 0xFF) == (t & 0xFF)) {
            k = i;
            break;
        }
    if (k < 0) return;
    const int m = c.meldTop;
    c.mj[m - 2] = c.mj[k];
    c.mj[m - 1] = c.mj[k + 1];
    c.mj[m].value = static_cast<int16_t>(t & 0xFF);
    c.mj[m].img = lastOutImg;
    for (int s = m - 2; s <= m; ++s)
        c.mj[s].state = 3;
    KouUse = 2;
    SendClaim(kClaimPung, ClaimValue(c.mj[m - 2].value), ClaimValue(c.mj[m - 1].value),
              ClaimValue(c.mj[m].value));
    opSent = -1;
}

// Only the kong on the discard, sent at once once the time ran out; nothing else is offered here.
TESMOR_STUB void ChooseGang() {
    if (WatchMode || ClaimPhase != 3 || (gangMask & kClaimKong) == 0) return;
    SeatRec& c = custom[0];
    for (int i = c.First; i + 2 <= c.First + c.sum - 1; ++i)
        if (InHand(i) && InHand(i + 2) && c.mj[i].value == lastOutMJ && c.mj[i + 2].value == lastOutMJ) {
            const int16_t v = ClaimValue(lastOutMJ);
            SendClaim(kClaimKong, v, v, v);
            opSent = -1;
            return;
        }
}

TESMOR_STUB int16_t FindGangPai() {
    return 0;
}

} // namespace Operate
