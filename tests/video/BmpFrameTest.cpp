// Frames: the BMP check that guards every peer frame, and the test pattern.
#include "video/BmpFrame.h"

#include <gtest/gtest.h>

TEST(BmpFrame, TestPatternIsASaneBmpThatMoves) {
    const QByteArray a = BmpFrame::TestPattern(320, 240, 0);
    const QByteArray b = BmpFrame::TestPattern(320, 240, 1);
    // The 54 bytes of headers come first; a row of 320 pixels takes 960 bytes, already a multiple
    // of four, so no row padding enters the sum.
    ASSERT_EQ(a.size(), 54 + 320 * 3 * 240);
    EXPECT_TRUE(BmpFrame::Check(a));
    EXPECT_NE(a, b);
}

namespace {

// Puts a little-endian value into a copy of the frame.
QByteArray With(QByteArray b, int at, uint32_t v, int bytes = 4) {
    // Low byte first: 5000 is 0x1388 and is stored as 88 13 00 00.
    for (int i = 0; i < bytes; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

TEST(BmpFrame, PeerFramesThatAreNoSaneBmpAreRefused) {
    const QByteArray good = BmpFrame::TestPattern(32, 24, 0);
    // Must hold first, or the refusals below would prove nothing about the field each case
    // changes.
    ASSERT_TRUE(BmpFrame::Check(good));
    // The height at offset 22 is signed, and a negative one means the top row comes first; -24 is
    // stored as E8 FF FF FF.
    QByteArray topDown = With(good, 22, uint32_t(-24));
    // With 2358 bytes in the good frame, a pixel offset of 2348 leaves 10 bytes for 2304 bytes of
    // rows.
    const struct {
        const char* what;
        QByteArray frame;
        bool ok;
    } cases[] = {
        {"top-down rows", topDown, true},
        {"empty", QByteArray(), false},
        {"header only", good.left(54), false},
        {"not BM", With(good, 0, 'X', 1), false},
        {"width 0", With(good, 18, 0), false},
        {"width too large", With(good, 18, 5000), false},
        {"height 0", With(good, 22, 0), false},
        {"height too large", With(good, 22, 100000), false},
        {"8 bits", With(good, 28, 8, 2), false},
        {"two planes", With(good, 26, 2, 2), false},
        {"RLE compressed", With(good, 30, 1), false},
        {"tiny info header", With(good, 14, 12), false},
        {"pixels outside the data", With(good, 10, uint32_t(good.size() - 10)), false},
        {"rows cut short", good.left(good.size() - 1), false},
        {"larger than any frame", QByteArray(BmpFrame::kMaxBytes + 1, 'B'), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BmpFrame::Check(c.frame), c.ok) << c.what;
}

} // namespace
