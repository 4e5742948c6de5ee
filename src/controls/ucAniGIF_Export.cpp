// The frame export of ucAniGIF: the frame's colour indices from the strip, written with the frame's own
// table and transparent index as a one-frame GIF89a, compressed with variable-width LZW (9 to 12 bits,
// a 5003-slot hash of prefix and pixel). Every buffer is the export's own, so an export cannot disturb a
// build that is still pending.
#include "controls/ucAniGIF.h"

#include <vector>

namespace {

// Between two clear codes at most 3838 entries are kept, codes 258 to 4095, so free slots remain
// and a search for a missing key comes to an end.
constexpr int kHashSize = 5003;
// The clear and end codes come right after the 256 pixel values, so the first free code is 258.
constexpr int kClear = 256;
constexpr int kEnd = 257;

// Packs codes least significant bit first into data sub-blocks of at most 254 bytes.
class CodeWriter {
  public:
    explicit CodeWriter(QByteArray& out) : out_(out) {}
    int width = 9;

    // Fewer than 8 bits are left over from the call before, so with a code of at most 12 bits the
    // 32-bit store cannot overflow. Code 256 at width 9 sends a zero byte and keeps a single 1 bit
    // for the next code.
    void put(int code) {
        bits_ |= static_cast<uint32_t>(code) << count_;
        count_ += width;
        while (count_ >= 8) {
            block_[pos_] = static_cast<char>(bits_ & 0xFF);
            bits_ >>= 8;
            count_ -= 8;
            // Byte 0 is reserved for the length, so data fills 1 to 254. Setting pos_ to 0 here
            // lets the increment below bring it back to 1.
            if (pos_ == 254) {
                block_[0] = static_cast<char>(254);
                out_.append(block_, 255);
                pos_ = 0;
            }
            ++pos_;
        }
    }
    // Sends the last partial byte padded with zero bits, then the last short block. An empty block
    // is not written, because a length of 0 would end the image data.
    void flush() {
        if (count_ > 0) {
            block_[pos_++] = static_cast<char>(bits_ & 0xFF);
            bits_ = 0;
            count_ = 0;
        }
        if (pos_ == 1) return;
        block_[0] = static_cast<char>(pos_ - 1);
        out_.append(block_, pos_);
        pos_ = 1;
    }

  private:
    QByteArray& out_;
    char block_[256] = {};
    int pos_ = 1;
    uint32_t bits_ = 0;
    int count_ = 0;
};

// Low byte first, as GIF wants it: 300 becomes 0x2C, 0x01.
void PutWord(QByteArray& out, int v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}

} // namespace

// frame counts from 1. The result is empty when the number is out of range, there is no strip, or
// the frame does not lie wholly inside it; after that check the pixel reads below need no limits
// of their own.
QByteArray ucAniGIF::FrameToGif(int32_t frame) const {
    if (frame < 1 || frame > static_cast<int32_t>(p_.Frames.size()) || strip_.isNull()) return {};
    const GifStream::GifFrame& f = p_.Frames[static_cast<size_t>(frame - 1)];
    const int w = f.Width, h = f.Height;
    if (w < 1 || h < 1 || f.Offset + w > strip_.width() || h > strip_.height()) return {};
    static const GifStream::Palette kBlack;
    const GifStream::Palette& pal = f.PaletteNo >= 0 && f.PaletteNo < static_cast<int32_t>(p_.Palettes.size())
                                        ? p_.Palettes[static_cast<size_t>(f.PaletteNo)]
                                        : kBlack;

    QByteArray out;
    out.reserve(w * h + 800);
    out.append("GIF89a", 6);
    PutWord(out, w);
    PutWord(out, h);
    // Announces a global colour table of 256 entries, which is why the loop below writes all 256
    // and fills those past pal.Count with black.
    out.append(static_cast<char>(0x87));
    out.append('\0');
    out.append('\0');
    for (int i = 0; i < 256; ++i) {
        const uint32_t c = i < pal.Count ? pal.Colors[static_cast<size_t>(i)] : 0;
        out.append(static_cast<char>((c >> 16) & 0xFF));
        out.append(static_cast<char>((c >> 8) & 0xFF));
        out.append(static_cast<char>(c & 0xFF));
    }
    // Graphic control extension with just the transparency flag set: no delay and no disposal,
    // since the frame stands alone.
    if (f.Transparent) {
        const char gce[8] = {0x21, static_cast<char>(0xF9),         0x04, 0x01, 0,
                             0,    static_cast<char>(f.TransIndex), 0};
        out.append(gce, 8);
    }
    out.append(static_cast<char>(0x2C));
    // The picture is placed at 0, 0 whatever the frame's position in the animation, because the
    // exported screen is exactly the frame's size.
    PutWord(out, 0);
    PutWord(out, 0);
    PutWord(out, w);
    PutWord(out, h);
    out.append('\0');
    // The minimum code size of 8 bits, which makes the first codes 9 bits wide.
    out.append(static_cast<char>(8));

    // -1 marks a free slot; a real key is never negative.
    std::vector<int32_t> hashCodes(kHashSize, -1);
    std::vector<int32_t> hashValues(kHashSize, 0);
    CodeWriter cw(out);
    int largest = 511, next = 258;
    cw.put(kClear);
    auto pixel = [&](int x, int y) { return static_cast<int>(strip_.constScanLine(y)[f.Offset + x]); };
    // The first pixel becomes the starting prefix, so row 0 begins at column 1.
    int prefix = pixel(0, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = y == 0 ? 1 : 0; x < w; ++x) {
            const int c = pixel(x, y);
            // prefix stays below 4096, so the 12-bit shift keeps pixel and prefix apart. Pixel 5
            // after prefix 300 gives key 20780 and slot 380.
            const int32_t key = (c << 12) + prefix;
            int slot = (c << 4) ^ prefix;
            bool found = hashCodes[slot] == key;
            if (!found && hashCodes[slot] >= 0) {
                // On a collision the search walks down by a fixed step and wraps round: from slot
                // 380 the step is 4623 and the next slot is 760. As 5003 is prime, the walk can
                // reach every slot.
                const int step = slot == 0 ? 1 : kHashSize - slot;
                do {
                    slot -= step;
                    if (slot < 0) slot += kHashSize;
                    found = hashCodes[slot] == key;
                } while (!found && hashCodes[slot] > 0);
            }
            if (found) {
                prefix = hashValues[slot];
                continue;
            }
            // The longest known run ends here: its code goes out, the run plus this pixel gets the
            // next code, and the pixel starts a new run.
            cw.put(prefix);
            prefix = c;
            hashValues[slot] = next;
            hashCodes[slot] = key;
            // Codes grow to 10 bits when entry 512 is stored, not 511, because a decoder builds
            // its table one entry behind.
            if (next > largest) {
                if (next == 4096) {
                    // The clear code still goes out 12 bits wide, so the width may only fall back
                    // to 9 after it. next is set to 257 because the increment below makes it 258.
                    cw.put(kClear);
                    std::fill(hashCodes.begin(), hashCodes.end(), -1);
                    cw.width = 9;
                    next = 257;
                } else {
                    ++cw.width;
                }
                largest = (1 << cw.width) - 1;
            }
            ++next;
        }
    }
    // The run still open after the last pixel has not been written yet.
    cw.put(prefix);
    cw.put(kEnd);
    cw.flush();
    // The zero-length block ends the image data, so it must come after the flush; the trailer byte
    // follows.
    out.append('\0');
    out.append(static_cast<char>(0x3B));
    return out;
}
