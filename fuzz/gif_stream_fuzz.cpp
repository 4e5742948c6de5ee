// libFuzzer target for the GIF stream reader of the animated GIF control: any bytes must parse without
// reading outside the stream, and what comes back must hold together.
//   clang++ -std=c++20 -g -fsanitize=fuzzer,address,undefined -I src fuzz/gif_stream_fuzz.cpp \
//     src/controls/GifStream.cpp $(pkg-config --cflags --libs Qt6Core) -o gif_stream_fuzz
#include "controls/GifStream.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's length, so that a read past the end is a read past the allocation.
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    GifStream::Parse p;
    const int32_t n = GifStream::ReadGifFile(bytes, p);
    if (n < 0 || n > GifStream::kMaxFrames || static_cast<size_t>(n) != p.Frames.size() ||
        p.Blocks.size() != p.Frames.size())
        std::abort();
    int64_t strip = 0;
    int32_t height = 0;
    for (size_t k = 0; k < p.Frames.size(); ++k) {
        const GifStream::GifFrame& f = p.Frames[k];
        const GifStream::GifBlock& b = p.Blocks[k];
        if (b.Start < 0 || b.Length < 0 || b.Start + b.Length > bytes.size() || f.Offset > b.Start)
            std::abort();
        if (f.PaletteNo < 0 || static_cast<size_t>(f.PaletteNo) >= p.Palettes.size()) std::abort();
        if (f.Left + f.Width > p.Screen.Width || f.Top + f.Height > p.Screen.Height) std::abort();
        strip += f.Width;
        height = std::max(height, f.Height);
    }
    if (p.Screen.Width > GifStream::kMaxSide || p.Screen.Height > GifStream::kMaxSide ||
        strip * height > GifStream::kMaxStripPixels)
        std::abort();
    return 0;
}
