/*
 * Walks a GIF stream block by block and records where each image lies and how it is to be shown.
 * Reader holds the position and throws EndOfStream when a needed byte is missing; ReadGifFile
 * throws Stop at a cap. Both end the walk quietly. A graphic control block fills cur, the next
 * image completes it, and only then do the frame and its block go into their lists, so the two
 * stay index for index in step.
 */
#include "controls/GifStream.h"

#include <algorithm>
#include <cstring>

namespace GifStream {
namespace {

struct EndOfStream {};
struct Stop {}; // a cap was reached: keep what was read before

class Reader {
  public:
    explicit Reader(const QByteArray& d)
        : data_(reinterpret_cast<const uint8_t*>(d.constData())), size_(static_cast<int64_t>(d.size())) {}

    int64_t pos = 0;

    uint8_t byte() {
        if (pos >= size_) throw EndOfStream{};
        return data_[pos++];
    }
    uint16_t word() {
        if (pos + 1 >= size_) throw EndOfStream{};
        // Low byte first: 0x2C 0x01 reads as 300.
        const uint16_t v = static_cast<uint16_t>(data_[pos] | (data_[pos + 1] << 8));
        pos += 2;
        return v;
    }
    // The next count bytes, or all zeros (position unchanged) when fewer are left.
    std::vector<uint8_t> bytes(int count) {
        std::vector<uint8_t> out(static_cast<size_t>(count), 0);
        if (count > 0 && pos + count <= size_) {
            std::memcpy(out.data(), data_ + pos, static_cast<size_t>(count));
            pos += count;
        }
        return out;
    }
    // Skips a chain of data sub-blocks and its terminator; running off the end raises nothing here.
    void skipBlocks() {
        while (pos < size_) {
            const uint8_t n = data_[pos];
            if (n == 0) break;
            // The length byte counts too. For 02 AA BB 00 the position goes from 0 to 3, finds the
            // terminator, and the step after the loop leaves it at 4.
            pos += n + 1;
        }
        // This may leave the position beyond the end; the next byte() then throws.
        pos += 1;
    }
    void palette(Parse& p, int32_t no, int bits) {
        // Local tables are numbered from 1, so without a global table entry 0 stays blank with a
        // Count of 0.
        if (static_cast<int32_t>(p.Palettes.size()) < no + 1) p.Palettes.resize(static_cast<size_t>(no) + 1);
        const int entries = 1 << bits;
        // Checked for the whole table before the first read, as the loop below indexes the data
        // directly. Callers pass 1 to 8 bits, so at most 256 entries, which just fills Colors.
        if (pos + 3 * entries > size_) throw EndOfStream{};
        Palette& t = p.Palettes[static_cast<size_t>(no)];
        for (int i = 0; i < entries; ++i) {
            t.Colors[static_cast<size_t>(i)] =
                (uint32_t(data_[pos]) << 16) | (uint32_t(data_[pos + 1]) << 8) | uint32_t(data_[pos + 2]);
            pos += 3;
        }
        t.Count = entries;
    }
    int64_t size() const { return size_; }

  private:
    const uint8_t* data_;
    int64_t size_;
};

// text must already be in the case that `upper` selects, since only the stream's bytes are folded.
// The lengths must agree exactly.
bool Matches(const std::vector<uint8_t>& b, const char* text, bool upper) {
    const size_t n = std::strlen(text);
    if (b.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = static_cast<char>(b[i]);
        c = upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                  : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c != text[i]) return false;
    }
    return true;
}

} // namespace

int32_t ReadGifFile(const QByteArray& data, Parse& out) {
    out = Parse{};
    Reader r(data);
    const std::vector<uint8_t> sig = r.bytes(6);
    // A stream shorter than 6 bytes gave all zeros above and fails here.
    if (!Matches(sig, "gif89a", false) && !Matches(sig, "gif87a", false)) return 0;

    bool global = false;
    GifFrame cur;
    int64_t stripWidth = 0;
    int32_t stripHeight = 0;
    try {
        // The logical screen size, background index and aspect ratio are not used: the animation's size
        // is the bounding box of its images.
        r.pos = 10;
        const uint8_t packed = r.byte();
        r.pos = 13;
        if (packed & 0x80) {
            out.CurPalette = 0;
            r.palette(out, 0, (packed & 7) + 1);
            global = true;
        }
        for (;;) {
            const uint8_t b = r.byte();
            // Stray zero bytes between blocks are stepped over.
            if (b == 0x00) continue;
            if (b == 0x21) {
                const uint8_t label = r.byte();
                if (label == 0xFF) {
                    const int n = r.byte();
                    const std::vector<uint8_t> id = r.bytes(n);
                    if (Matches(id, "NETSCAPE2.0", true)) {
                        const uint8_t s = r.byte();
                        // The sub-block 03 01 05 00 holds an id byte and a low-byte-first count,
                        // here 5 loops. With any other length the position goes back to the length
                        // byte, because skipBlocks must start on one.
                        if (s == 3) {
                            r.byte();
                            out.Screen.Loops = r.word();
                        } else {
                            r.pos -= 1;
                        }
                    }
                    r.skipBlocks();
                } else if (label == 0xF9) {
                    cur = GifFrame{};
                    // Both the 0x21 and the label have been read, so the block began two bytes
                    // back.
                    cur.Offset = static_cast<int32_t>(r.pos - 2);
                    r.byte(); // block size, not looked at
                    const uint8_t gp = r.byte();
                    cur.Disposal = static_cast<uint8_t>((gp >> 2) & 3);
                    // Restoring to the previous picture means nothing before the first frame.
                    if (cur.Disposal == 3 && out.Frames.empty()) cur.Disposal = 0;
                    // The stream counts hundredths of a second: 10 becomes 100 ms.
                    cur.Delay = static_cast<int32_t>(r.word()) * 10;
                    cur.Transparent = gp & 1;
                    // The index byte is at Offset + 6. Read or stepped over, the position ends at
                    // Offset + 7, where skipBlocks expects the next length byte or the terminator.
                    if (cur.Transparent)
                        cur.TransIndex = r.byte();
                    else
                        r.pos = cur.Offset + 7;
                    r.skipBlocks();
                } else {
                    r.skipBlocks();
                }
                continue;
            }
            if (b != 0x2C) break; // trailer, or anything that cannot start a block
            if (static_cast<int>(out.Frames.size()) >= kMaxFrames) throw Stop{};
            GifBlock blk;
            blk.Start = static_cast<int32_t>(r.pos - 1);
            // 0 means that no control block came before this image; a real offset cannot be 0, as
            // the header lies there.
            if (cur.Offset == 0) cur.Offset = blk.Start;
            cur.Left = r.word();
            cur.Top = r.word();
            cur.Width = r.word();
            cur.Height = r.word();
            if (cur.Left + cur.Width > kMaxSide || cur.Top + cur.Height > kMaxSide) throw Stop{};
            // The frames are measured as if laid side by side in one strip. Sixteen frames of 1024
            // x 1024 reach the cap exactly and are kept; a seventeenth stops the parse. stripWidth
            // is 64-bit, so the product does not overflow.
            if ((stripWidth + cur.Width) * std::max(stripHeight, cur.Height) > kMaxStripPixels) throw Stop{};
            const uint8_t ip = r.byte();
            // A frame without a local table keeps PaletteNo 0, the global one.
            if (ip & 0x80) {
                cur.PaletteNo = out.CurPalette + 1;
                r.palette(out, cur.PaletteNo, (ip & 7) + 1);
                out.CurPalette = cur.PaletteNo;
            } else if (!global) {
                // An image without any colour table voids the whole result, including earlier
                // frames that had tables of their own.
                out.Frames.clear();
                out.Blocks.clear();
                return 0;
            }
            r.byte(); // LZW minimum code size
            r.skipBlocks();
            // A cut-off stream leaves the last image's data short: its span ends at the last byte.
            blk.Length = static_cast<int32_t>(std::min(r.pos, r.size()) - blk.Start);
            out.Frames.push_back(cur);
            out.Blocks.push_back(blk);
            out.Screen.Width = std::max(out.Screen.Width, cur.Left + cur.Width);
            out.Screen.Height = std::max(out.Screen.Height, cur.Top + cur.Height);
            stripWidth += cur.Width;
            stripHeight = std::max(stripHeight, cur.Height);
            // Delay, disposal and transparency hold for one image, so the next starts from
            // defaults.
            cur = GifFrame{};
        }
    } catch (const EndOfStream&) {
    } catch (const Stop&) {
    }
    return static_cast<int32_t>(out.Frames.size());
}

} // namespace GifStream
