#include "table/Operate.h"

#include "table/SeatRec.h"

// Least form until the table's display lands: the seat's concealed count follows the tiles.
namespace Operate {
void MoPai(uint8_t seat, uint8_t n, int16_t (&)[4]) {
    SeatRec& r = custom[RelSeat(seat)];
    r.sum = static_cast<int16_t>(r.sum + n);
}
void DaPai(uint8_t seat, int16_t tile, int16_t) {
    SeatRec& r = custom[RelSeat(seat)];
    if (r.sum > 0) --r.sum;
    lastOutMJ = tile;
}
} // namespace Operate
