#pragma once
// The block structure of a GIF stream (87a and 89a), as the animated GIF control reads it: where every
// image lies, its geometry, delay, disposal, transparency and colour table, and the loop count. The
// compressed image data is not decoded here; the frame builder cuts each image out and has Qt decode it.
//
// Positions (`Offset`, `Start`) are 0-based indexes into the stream.
#include <QByteArray>
#include <array>
#include <cstdint>
#include <vector>

namespace GifStream {

// Caps that keep a hostile stream from exhausting memory: a frame that would break one ends the parse
// as if the stream stopped there (the frames before it stay).
constexpr int kMaxFrames = 2048;
constexpr int kMaxSide = 4096;                          // Left + Width and Top + Height
constexpr int64_t kMaxStripPixels = 16LL * 1024 * 1024; // sum of frame widths times the largest height
// A stream larger than this is neither read from a file nor downloaded: an animation within the caps
// above takes far less.
constexpr int64_t kMaxStreamBytes = 64LL * 1024 * 1024;

struct GifScreen {
    int32_t Width = 0;  // the largest Left + Width of the kept frames
    int32_t Height = 0; // the largest Top + Height
    int32_t Loops = 0;  // NETSCAPE2.0 loop count, 0 = endless (or none given)
    float DrawScaleX = 0;
    float DrawScaleY = 0;
};

struct GifFrame {
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    int32_t Delay = 0;     // milliseconds
    int32_t PaletteNo = 0; // 0 = global table, k = the k-th local table
    int32_t Offset = 0;    // while parsing: where the frame's bytes begin; after the build: x in the strip
    uint8_t TransIndex = 0;
    uint8_t Transparent = 0;
    uint8_t Disposal = 0;
};

struct GifBlock {
    int32_t Length = 0; // bytes from Start up to the image data's terminator, clamped to the stream
    int32_t Start = 0;  // the image separator 0x2C
};

struct Palette {
    std::array<uint32_t, 256> Colors{}; // 0x00RRGGBB
    int32_t Count = 0;
};

struct Parse {
    GifScreen Screen;
    std::vector<GifFrame> Frames;
    std::vector<GifBlock> Blocks;
    std::vector<Palette> Palettes;
    int32_t CurPalette = 0;
};

// Parses `data` into `out` (cleared first) and returns the number of frames kept: 0 when the stream is
// not a GIF or an image has no colour table; a stream cut off or broken keeps the frames before the fault.
int32_t ReadGifFile(const QByteArray& data, Parse& out);

} // namespace GifStream
