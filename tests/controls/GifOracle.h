#pragma once
// giflib as the oracle for the GIF engine: writing small hand-made streams, and decoding a stream and
// composing its frames the standard way (each frame over what the earlier frames and their disposals
// left, on a transparent canvas of the frames' bounding box).
#include <QByteArray>
#include <QImage>
#include <QList>
#include <vector>

namespace GifOracle {

struct HandFrame {
    int left = 0, top = 0, w = 1, h = 1;
    std::vector<uint8_t> px; // w * h colour indices, row by row from the top
    std::vector<QRgb> local; // a local colour table (a power of two entries) when not empty
    bool interlace = false;
    int disposal = 0;
    int trans = -1; // transparent index, -1 none
    int delayCs = 5;
    bool gce = true; // precede the image with a graphic control extension
};

// A GIF89a stream; `global` empty means no global table; `loops` >= 0 adds a NETSCAPE2.0 block.
QByteArray Write(int screenW, int screenH, const std::vector<QRgb>& global,
                 const std::vector<HandFrame>& frames, int loops = -1);

struct Decoded {
    bool ok = false;
    int width = 0, height = 0; // bounding box of the frames
    QList<QImage> composed;    // ARGB32, one per frame: what the animation shows at that frame
    QList<int> disposal;
};
Decoded Compose(const QByteArray& gif);

// A picture of random indices below `colours`, for the export and the encoder's code widths.
std::vector<uint8_t> Noise(int n, int colours, unsigned seed);

} // namespace GifOracle
