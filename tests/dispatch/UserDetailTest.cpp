/*
 * Checks how ParseUserDetail turns a raw frame into a DetailRec. Each test fills chosen byte
 * offsets through FrameBuild, parses into a fresh record and compares the fields. Offsets count
 * from the start of the frame, and the fields tested lie between bytes 16 and 233. The cases cover
 * defaults, field positions, text that fills its field, text endings, rounding of large numbers
 * and a buffer that is too short.
 */
#include "dispatch/UserDetail.h"
#include "FrameBuild.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(ParseUserDetail, AllZeroPayloadGivesEmptyFieldsAndDefaultFace) {
    DetailRec d;
    // Starting values differ from the expected ones, so a field that the parser skipped would show
    // up as stale.
    d.username = "old";
    d.score = 5;
    d.logins = 9;
    d.voiceSex = 3;
    d.watchFlag = -1;
    ParseUserDetail(d, FrameBuild(20, 1).f);
    EXPECT_EQ(d.username, QString());
    EXPECT_EQ(d.face, QStringLiteral("m1"));
    EXPECT_TRUE(d.area.isEmpty() && d.title.isEmpty() && d.rank.isEmpty() && d.uid.isEmpty());
    EXPECT_TRUE(d.voice1.isEmpty() && d.voice2.isEmpty());
    EXPECT_EQ(d.sex, 0);
    EXPECT_EQ(d.score, 0);
    EXPECT_EQ(d.logins, 0u);
    EXPECT_EQ(d.userNo, 0);
    EXPECT_EQ(d.vip, 0);
    EXPECT_EQ(d.voiceSex, 3); // not from the frame
    EXPECT_EQ(d.watchFlag, -1);
}

TEST(ParseUserDetail, EveryFieldFromItsBytes) {
    FrameBuild b(20, 4);
    // The name is read from bytes 16 to 19; the zero at 20 ends it, so the 'x' at 21 must not
    // appear.
    b.at(16, {'a', 'b'}).gbk(18, QStringLiteral("张")).at(20, {0, 'x'}); // 0 ends the name
    b.at(48, {'w', '3'});
    b.at(64, {1});
    b.gbk(72, QStringLiteral("上海"));
    // 256 needs a second byte and 123456789012 exceeds 32 bits, so reading too few bytes would
    // fail here.
    b.le(80, 1, 8).le(88, 256, 8).le(96, 123456789012ull, 8).le(104, 7, 8);
    b.gbk(112, QStringLiteral("雀圣"));
    b.le(128, 2, 8).le(136, 3, 8).le(144, 40, 8);
    b.le(152, 10000, 4).le(156, 0x7fffffff, 4).le(160, 0x80000000u, 4).le(164, 0xffffffffu, 4);
    b.at(168, {'u', '1', '7'});
    b.gbk(184, QStringLiteral("高手"));
    // vip must come out as 200, the byte at 209, not the 1 before it.
    b.at(208, {1, 200});
    b.at(210, {'2', '7'}).at(218, {'3', '0'});
    b.le(226, 9876543, 8);
    b.at(234, {0xff, 0xff}); // beyond the record: never read into it

    DetailRec d;
    ParseUserDetail(d, b.f);
    EXPECT_EQ(d.username, QStringLiteral("ab张"));
    EXPECT_EQ(d.face, QStringLiteral("w3"));
    EXPECT_EQ(d.sex, 1);
    EXPECT_EQ(d.area, QStringLiteral("上海"));
    EXPECT_EQ(d.score, 1);
    EXPECT_EQ(d.memberLevel, 256);
    EXPECT_EQ(d.gold, 123456789012.0);
    EXPECT_EQ(d.value104, 7);
    EXPECT_EQ(d.title, QStringLiteral("雀圣"));
    EXPECT_EQ(d.value128, 2);
    EXPECT_EQ(d.value136, 3);
    EXPECT_EQ(d.roomInfo, 40);
    // Counts at their full 32-bit unsigned width: a high top byte is a count, not a failure.
    EXPECT_EQ(d.logins, 10000u);
    EXPECT_EQ(d.drops, 2147483647u);
    EXPECT_EQ(d.wins, 2147483648u);
    EXPECT_EQ(d.losses, 4294967295u);
    EXPECT_EQ(d.uid, QStringLiteral("u17"));
    EXPECT_EQ(d.rank, QStringLiteral("高手"));
    EXPECT_EQ(d.vip, 200);
    EXPECT_EQ(d.voice1, QStringLiteral("27"));
    EXPECT_EQ(d.voice2, QStringLiteral("30"));
    EXPECT_EQ(d.userNo, 9876543);
}

TEST(ParseUserDetail, FieldsThatFillTheirWholeWidth) {
    FrameBuild b(20, 1);
    for (int i = 0; i < 16; ++i)
        b.at(48 + i, {'a' + i}); // face: 16 bytes, no terminator
    for (int i = 0; i < 31; ++i)
        b.at(16 + i, {'n'});
    b.at(47, {0xd5}); // lead byte in the name's last position stands alone
    const QByteArray area = Gbk(QStringLiteral("北京朝阳"));
    ASSERT_EQ(area.size(), 8);
    // Four characters of two bytes fill 72 to 79, so the text must end by width, just before the
    // number at 80.
    b.gbk(72, QStringLiteral("北京朝阳"));
    b.gbk(112, QStringLiteral("一二三四五六七八"));
    b.gbk(184, QStringLiteral("甲乙丙丁戊己庚辛壬癸子丑"));
    DetailRec d;
    ParseUserDetail(d, b.f);
    EXPECT_EQ(d.face, QStringLiteral("abcdefghijklmnop"));
    // 31 letters plus one character for the lone lead byte.
    ASSERT_EQ(d.username.size(), 32);
    EXPECT_TRUE(d.username.startsWith(QString(31, 'n')));
    EXPECT_NE(d.username.at(31), QChar('a')); // byte 48 was not taken as a trail byte
    EXPECT_EQ(d.area, QStringLiteral("北京朝阳"));
    EXPECT_EQ(d.title, QStringLiteral("一二三四五六七八"));
    EXPECT_EQ(d.rank, QStringLiteral("甲乙丙丁戊己庚辛壬癸子丑"));
}

TEST(ParseUserDetail, PairTextEndsOnlyAtAPairStartingWithZero) {
    FrameBuild b(20, 1);
    // The pairs are (a,b), (c,0) and (0,z); the third starts with zero and ends the text before
    // 'z'.
    b.at(72, {'a', 'b', 'c', 0, 0, 'z'}); // odd text: its last pair's zero is dropped, then the end
    b.at(112, {'x', 0, 'y', 0});          // a zero second byte does not end the text
    DetailRec d;
    ParseUserDetail(d, b.f);
    EXPECT_EQ(d.area, QStringLiteral("abc"));
    EXPECT_EQ(d.title, QStringLiteral("xy"));
}

TEST(ParseUserDetail, EightByteNumbersFoldInDoublePrecision) {
    FrameBuild b(20, 1);
    // 2^64 - 1 has no exact double and rounds up to 2^64.
    b.le(80, ~0ull, 8);
    b.le(226, (1ull << 53) + 1, 8);
    DetailRec d;
    ParseUserDetail(d, b.f);
    EXPECT_EQ(d.score, std::ldexp(1.0, 64));
    EXPECT_EQ(d.userNo, std::ldexp(1.0, 53)); // rounds above 2^53
}

TEST(ParseUserDetail, TooShortBufferLeavesTheRecordWhole) {
    FrameBuild b(20, 1);
    b.at(16, {'a'});
    DetailRec d;
    d.username = "keep";
    d.gold = 77;
    // Bytes 16 and 96 lie within these 200, so unchanged fields show that a short buffer is
    // rejected before either is written.
    ParseUserDetail(d, b.f.data(), 200); // ends inside the payload
    EXPECT_EQ(d.username, QStringLiteral("keep"));
    EXPECT_EQ(d.gold, 77);
}
