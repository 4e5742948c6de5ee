#pragma once
// Covered tiles (koupai): the local answer to an offer and the covering of a seat's tiles.
#include <cstdint>

// Covers the first four concealed tiles of relative seat seat as its count-th group.
void KouPai(int seat, int count);
// The local answer to an offer: command 8 with Value(3) 1 (accept) or 0 (decline).
void SendKouPaiYes();
void SendKouPaiNo();
