#pragma once
// Deal, draw and discard display (the table's part of the Operate routines).
#include <cstdint>

namespace Operate {

// Gives n tiles (4 for a deal frame, 1 for a draw) to the seat named by its bit, from the wall head
// (or the tail for a replacement draw), and finishes the last discard into its row first.
// tiles: the frame's four values; the local seat's deal uses all four, its draw tiles[3].
void MoPai(uint8_t seat, uint8_t n, int16_t (&tiles)[4]);
// Shows a seat's discard of tile in the middle of the table; img is not read.
void DaPai(uint8_t seat, int16_t tile, int16_t img);

// The discard rows: relative seat 3's row record takes picture img (three rows of eight; a further one is
// not recorded) and is re-stacked so that each row's earlier tiles lie in front of its later ones.
void RecordOutRow(int img);
// Moves seat s's row cursor past the tile just laid, at the view's current tile size; the ninth tile of a
// row starts the next row.
void AdvanceOutRow(int s);

} // namespace Operate
