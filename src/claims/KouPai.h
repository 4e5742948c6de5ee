#pragma once
// Covered tiles (koupai): the local answer to an offer, the covering of a seat's tiles face down and their
// turning face up when the server shows them.
#include <cstdint>

// Covers the first four concealed tiles of relative seat seat as its count-th group (1..3): records them,
// lays them face down two to a stack at the start of the hand row and moves the concealed run past them.
// The group's tiles are recorded at entries 4 * (count - 1) .. 4 * count - 1 of KouImgs (and, for the
// local seat, KouTiles). Sets the covered-tile sizes into mjWidth/mjHeight in every case.
void KouPai(int seat, int count);
// Turns the covered tiles of relative seat seat face up in their places: entry k of tiles (n entries)
// belongs to picture KouImgs(seat, k); as many entries as the seat's groups hold (KouPaiNum for the local
// seat, KouPaiCount otherwise) are used. An entry that holds no tile (a covered tile that went into a
// meld) is left as it is.
void LayKouPaiTiles(int seat, const int16_t* tiles, int n);
// The local answer to an offer: command 8 with Value(3) 1 (accept) or 0 (decline).
void SendKouPaiYes();
void SendKouPaiNo();
// A draw ends an open offer: its buttons leave the table, so no late answer goes out.
void KouOfferLapsed();
// Sets the covered-tile sizes of the four views into mjWidth/mjHeight.
void SetKouPaiSizes();
