/*
 * Checks that FrameReader decodes numbers and text at given byte offsets, and that one read past
 * the end leaves the reader invalid for good. Each out-of-range case therefore builds a reader of
 * its own.
 */
#include "dispatch/FrameReader.h"

#include <gtest/gtest.h>

TEST(FrameReader, ReadsLittleEndianNumbersByPosition) {
    const uint8_t b[10] = {0x10, 0x27, 0, 0, 0xF0, 0xD8, 0xFF, 0xFF, 0xFF, 0xFF};
    FrameReader in(b, sizeof b);
    EXPECT_EQ(in.u16le(0), 10000);
    EXPECT_EQ(in.u32le(0), 10000u);
    EXPECT_EQ(in.u32le(4), 0xFFFFD8F0u);
    EXPECT_EQ(in.i64le(2), static_cast<int64_t>(0xFFFFFFFFD8F00000ull));
    EXPECT_EQ(in.numberLe(0, 2), 10000.0);
    EXPECT_TRUE(in.isValid());
}

TEST(FrameReader, ReadingPastTheEndTurnsInvalidAndYieldsZerosFromThenOn) {
    // The byte after the buffer is a canary: no read may reach it.
    const uint8_t b[5] = {1, 2, 3, 4, 0xCC};
    FrameReader in(b, 4);
    // Bytes 1 to 4 are wanted but the length is 4, so the whole number becomes 0 rather than a
    // partial value.
    EXPECT_EQ(in.u32le(1), 0u);
    EXPECT_FALSE(in.isValid());
    EXPECT_EQ(in.u8(0), 0); // still invalid: zeros even where bytes exist
    EXPECT_TRUE(in.byteText(0, 2).isEmpty());

    FrameReader at(b, 4);
    EXPECT_EQ(at.u8(3), 4);
    EXPECT_EQ(at.u8(4), 0);
    EXPECT_FALSE(at.isValid());
    FrameReader huge(b, 4);
    // From -4, the end of the eight bytes wraps round to 4, which a check on that sum alone would
    // accept.
    EXPECT_EQ(huge.u64le(static_cast<size_t>(-4)), 0u); // a position that would wrap
    EXPECT_FALSE(huge.isValid());
    FrameReader none(nullptr, 10);
    EXPECT_EQ(none.u8(0), 0);
    EXPECT_FALSE(none.isValid());
}

TEST(FrameReader, SpacedTextTakesZerosAsSpaces) {
    const uint8_t b[6] = {' ', 'a', 0, 'b', 0, 0};
    FrameReader in(b, 6);
    EXPECT_EQ(in.gbkSpaced(0, 6), QStringLiteral(" a b  "));
}
