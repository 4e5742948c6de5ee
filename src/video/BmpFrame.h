#pragma once
// Video frames are complete ".bmp" files. Frames from peers are outside input: Check reads the headers
// and refuses anything that is not an uncompressed 24- or 32-bit BMP of sane size before it is kept,
// drawn or saved. Make builds the frames the camera and the test pattern send.
#include <QByteArray>
#include <cstdint>

namespace BmpFrame {

constexpr int kMaxWidth = 1280;
constexpr int kMaxHeight = 1024;
constexpr int kMaxBytes = 54 + kMaxWidth * kMaxHeight * 4; // the largest frame accepted

// True for a BMP file whose headers are consistent with its size: "BM", a BITMAPINFOHEADER (or a later
// version), 1 plane, 24 or 32 bits, no compression (or bit fields at 32 bits), width 1..kMaxWidth, height
// 1..kMaxHeight (either row order), and pixel rows that lie inside the data.
bool Check(const uint8_t* data, int64_t size);
inline bool Check(const QByteArray& b) {
    return Check(reinterpret_cast<const uint8_t*>(b.constData()), b.size());
}

// A bottom-up 24-bit BMP of w x h from top-down rows of 0xRRGGBB pixels (w * h of them).
QByteArray Make(int w, int h, const uint32_t* rgb);

// A moving test pattern of w x h, frame n: colour bars that scroll, a sweeping bar and a frame counter
// in blocks. Needs no GUI (the practice server sends it too).
QByteArray TestPattern(int w, int h, uint32_t n);

} // namespace BmpFrame
