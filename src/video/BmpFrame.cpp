/*
 * Checks, builds and generates the BMP files that serve as video frames. Check reads the header
 * fields byte by byte and compares the pixel size they promise with the bytes at hand; Make writes
 * the one layout used for sending, a 54-byte header followed by padded 24-bit rows; TestPattern
 * paints pixels in memory and hands them to Make. Nothing is kept between calls, and a size out of
 * range yields an empty array.
 */
#include "video/BmpFrame.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace BmpFrame {

namespace {

uint32_t LE32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t LE16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
void Put32(QByteArray& b, int at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}
void Put16(QByteArray& b, int at, uint16_t v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

} // namespace

bool Check(const uint8_t* d, int64_t size) {
    // 54 bytes cover the file header (14) and the smallest info header (40), so the fixed offsets
    // read below, up to byte 33, lie inside the data.
    if (!d || size < 54 || size > kMaxBytes) return false;
    if (d[0] != 'B' || d[1] != 'M') return false;
    const uint32_t offset = LE32(d + 10);
    const uint32_t dib = LE32(d + 14);
    if (dib < 40 || dib > 124) return false;
    const int32_t w = int32_t(LE32(d + 18));
    const int32_t h = int32_t(LE32(d + 22));
    const uint16_t planes = LE16(d + 26);
    const uint16_t bpp = LE16(d + 28);
    const uint32_t compression = LE32(d + 30);
    if (planes != 1 || (bpp != 24 && bpp != 32)) return false;
    if (compression != 0 && !(compression == 3 && bpp == 32)) return false;
    // A negative height means rows stored top-down. The range test also keeps the negation below
    // within bounds.
    if (w < 1 || w > kMaxWidth || h == 0 || h < -kMaxHeight || h > kMaxHeight) return false;
    if (offset < 14 + dib || offset > uint64_t(size)) return false;
    // Rows are padded to a multiple of 4 bytes: width 5 at 24 bits is 15 bytes, (15 + 3) / 4 * 4 =
    // 16.
    const uint64_t stride = (uint64_t(w) * bpp / 8 + 3) / 4 * 4;
    const uint64_t rows = uint64_t(h < 0 ? -int64_t(h) : h);
    // Summed in 64 bits, so a large offset cannot wrap round and pass.
    return uint64_t(offset) + stride * rows <= uint64_t(size);
}

QByteArray Make(int w, int h, const uint32_t* rgb) {
    if (w < 1 || h < 1 || w > kMaxWidth || h > kMaxHeight || !rgb) return QByteArray();
    const int stride = (w * 3 + 3) / 4 * 4;
    const int size = 54 + stride * h;
    // Zero-filled, so the header fields not written below and the padding at the end of each row
    // are already right.
    QByteArray b(size, '\0');
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, uint32_t(size));
    Put32(b, 10, 54);
    Put32(b, 14, 40);
    Put32(b, 18, uint32_t(w));
    Put32(b, 22, uint32_t(h));
    Put16(b, 26, 1);
    Put16(b, 28, 24);
    Put32(b, 34, uint32_t(stride * h));
    Put32(b, 38, 2835); // 72 dpi
    Put32(b, 42, 2835);
    auto* out = reinterpret_cast<uint8_t*>(b.data()) + 54;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = rgb + size_t(h - 1 - y) * size_t(w); // bottom-up
        uint8_t* o = out + size_t(y) * size_t(stride);
        for (int x = 0; x < w; ++x) {
            o[3 * x] = uint8_t(row[x] & 0xFF);
            o[3 * x + 1] = uint8_t((row[x] >> 8) & 0xFF);
            o[3 * x + 2] = uint8_t((row[x] >> 16) & 0xFF);
        }
    }
    return b;
}

QByteArray TestPattern(int w, int h, uint32_t n) {
    if (w < 8 || h < 8 || w > kMaxWidth || h > kMaxHeight) return QByteArray();
    static const uint32_t bars[8] = {0xC0C0C0, 0xC0C000, 0x00C0C0, 0x00C000,
                                     0xC000C0, 0xC00000, 0x0000C0, 0x101010};
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    // Rounded up so that eight bars cover the width: for 20 pixels barW is 3, and the last column
    // falls in bar 19 / 3 = 6.
    const int barW = (w + 7) / 8;
    // The remainder is taken unsigned, so shift and sweep stay within the picture even after n * 2
    // or n * 3 wraps.
    const int shift = int(n * 2 % uint32_t(w));
    const int sweep = int(n * 3 % uint32_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = bars[((x + shift) % w) / barW % 8];
            if (y >= h * 3 / 4) c = uint32_t(((x * 255) / w) * 0x010101); // grey ramp
            if (y >= sweep && y < sweep + h / 20) c = 0xFFFFFF;
            px[size_t(y) * size_t(w) + size_t(x)] = c;
        }
    // The frame counter as 16 binary blocks along the top.
    const int cell = std::max(2, w / 32);
    for (int bit = 0; bit < 16; ++bit) {
        // The highest bit is leftmost. Only the low 16 bits of n are shown, so frame 65536 looks
        // like frame 0 here.
        const uint32_t c = (n >> (15 - bit)) & 1 ? 0xFFFF00 : 0x202020;
        for (int y = cell; y < 2 * cell && y < h; ++y)
            for (int x = cell + bit * cell; x < cell + bit * cell + cell - 1 && x < w; ++x)
                px[size_t(y) * size_t(w) + size_t(x)] = c;
    }
    return Make(w, h, px.data());
}

} // namespace BmpFrame
