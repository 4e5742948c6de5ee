// The practice server's frames, byte for byte against the layouts the client reads.
#include "Wire.h"

#include <gtest/gtest.h>

namespace {

// Both ends are included, so 8 to 15 gives eight entries. The bytes are widened to int to compare
// with plain number lists.
std::vector<int> Bytes(const Wire::Frame& f, int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i)
        v.push_back(f[size_t(i)]);
    return v;
}

} // namespace

TEST(Wire, HeaderValuesAreBigEndianTwosComplement) {
    // The first two arguments land in bytes 3 and 6 and the last in byte 7. The four between are
    // two-byte values: value k has its high byte at 8 + 2k and its low byte at 9 + 2k. So 300,
    // which is 1 * 256 + 44, becomes 01 2C in bytes 10 and 11.
    Wire::Frame f = Wire::Make(2, 4, -1, 300, 0, 5, 9);
    EXPECT_EQ(f[3], 2);
    EXPECT_EQ(f[6], 4);
    EXPECT_EQ(f[7], 9);
    EXPECT_EQ(Bytes(f, 8, 15), (std::vector<int>{0xFF, 0xFF, 0x01, 0x2C, 0x00, 0x00, 0x00, 0x05}));
    // Low drops the high byte, leaving 44 of 300, while Signed joins both bytes and restores the
    // sign.
    EXPECT_EQ(Wire::Low(f, 1), 0x2C);
    EXPECT_EQ(Wire::Signed(f, 0), -1);
    EXPECT_EQ(Wire::Signed(f, 1), 300);
    for (int i = 16; i < Wire::kSize; ++i)
        ASSERT_EQ(f[size_t(i)], 0) << i;
}

TEST(Wire, LoginReplyCarriesVerdictAndDecisionTime) {
    Wire::Frame ok = Wire::LoginReply(true, 8);
    EXPECT_EQ(ok[3], 18);
    EXPECT_EQ(ok[15], 1);
    EXPECT_EQ(ok[11], 8);
    EXPECT_EQ(ok[9], 0);  // no time-out limit
    EXPECT_EQ(ok[16], 0); // no advert page
    EXPECT_EQ(Wire::LoginReply(false, 8)[15], 0);
    EXPECT_EQ(Wire::ReconnectReply(true)[3], 29);
    // A refused reconnect is 2 in the low byte of value 3, whereas a refused login is 0 there.
    EXPECT_EQ(Wire::ReconnectReply(false)[15], 2);
}

TEST(Wire, SeatAndDealFrames) {
    Wire::Frame n = Wire::PlayerName(8, "robot4");
    EXPECT_EQ(n[3], 3);
    EXPECT_EQ(n[6], 8);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&n[16]), 6), "robot4");
    // The six letters fill bytes 16 to 21, so this zero ends the text.
    EXPECT_EQ(n[22], 0);

    Wire::Frame j = Wire::SetJoker(2, 3, 4, 0x45, 0x44);
    // The range starts at the command byte: 41, then the seat 2 at byte 6, then the four values
    // from byte 8, each with a zero high byte.
    EXPECT_EQ(Bytes(j, 3, 15), (std::vector<int>{41, 0, 0, 2, 0, 0, 3, 0, 4, 0, 0x45, 0, 0x44}));
    Wire::Frame h = Wire::NewHand(1, {3, 4, 2, 5});
    EXPECT_EQ(h[3], 4);
    EXPECT_EQ(Bytes(h, 9, 15), (std::vector<int>{3, 0, 4, 0, 2, 0, 5}));
    EXPECT_EQ(h[18], 0); // no dice doubling
    Wire::Frame d = Wire::Deal(4, {0x11, 0x21, 0x41, 0x81});
    EXPECT_EQ(d[3], 1);
    EXPECT_EQ(Bytes(d, 8, 15), (std::vector<int>{0, 0x11, 0, 0x21, 0, 0x41, 0, 0x81}));
    // A draw names its tile in value 0 and value 3.
    Wire::Frame w = Wire::Draw(1, 0x37 + 0x10);
    EXPECT_EQ(w[3], 5);
    EXPECT_EQ(w[9], 0x47);
    EXPECT_EQ(w[15], 0x47);
    EXPECT_EQ(Wire::Discard(2, 0x26)[15], 0x26);
}

TEST(Wire, PromptAndClaim) {
    Wire::Frame p = Wire::Prompt(8, 77, 1 | 8 | 128, 2);
    EXPECT_EQ(p[3], 6);
    EXPECT_EQ(p[6], 8);
    EXPECT_EQ(p[7], 77);
    // The offered kinds are summed as bits: 1 + 8 + 128 = 137, which still fits the low byte of
    // value 0.
    EXPECT_EQ(p[9], 137);
    EXPECT_EQ(p[100], 2);
    Wire::Frame c = Wire::Claim(2, 4, 0x23, 0x24, 0x25, 2);
    // A claim carries five values, so the last one runs past byte 15 into bytes 16 and 17.
    EXPECT_EQ(Bytes(c, 8, 17), (std::vector<int>{0, 4, 0, 0x23, 0, 0x24, 0, 0x25, 0, 2}));
    // The client marks tile values with bits above the low byte.
    EXPECT_EQ(Wire::TileOf((0x45 & 0xFFF) | 0x2000), 0x45);
    // The marked value is 0x4045; only its low byte 0x45 names the tile.
    EXPECT_EQ(Wire::TileOf((0x45 & 0xFFF) | 0x4000), 0x45);
}

TEST(Wire, ResultAmountIsSixtyFourBitLittleEndian) {
    Wire::Frame r = Wire::Result(1, -10000, QString::fromUtf8("自摸"));
    EXPECT_EQ(r[3], 9);
    EXPECT_EQ(r[11], 1); // keep the sign
    // Unlike the header values, the amount has its lowest byte first. 10000 is 0x2710, so -10000
    // ends in 0xD8F0 and the upper six bytes are filled with FF.
    EXPECT_EQ(Bytes(r, 16, 23), (std::vector<int>{0xF0, 0xD8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    // Each of the two characters takes two bytes in this code page, and the zero at byte 50 ends
    // the text.
    EXPECT_EQ(Bytes(r, 46, 50), (std::vector<int>{0xD7, 0xD4, 0xC3, 0xFE, 0})); // code page 936
    EXPECT_EQ(Bytes(Wire::Result(1, 10000, {}), 16, 23), (std::vector<int>{0x10, 0x27, 0, 0, 0, 0, 0, 0}));
}

TEST(Wire, SettlementColumns) {
    Wire::Settlement s;
    s.base = 100;
    s.dealer = true;
    s.winKind = 2;
    s.pairBits = 1;
    s.fanBits = 8;
    s.fanMultiplier = 8;
    s.kongBloom = true;
    s.lastTile = true;
    s.final = -1234;
    s.subtotal = -617; // dice doubling by 2
    s.coverGroups = 2;
    s.robbedBit = 8;
    s.title = QString::fromUtf8("新手");
    Wire::Frame f = Wire::Settle(4, s);
    EXPECT_EQ(f[3], 17);
    EXPECT_EQ(Wire::Signed(f, 1), 100);
    EXPECT_EQ(f[15], 1); // coins
    EXPECT_EQ(f[17], 1);
    EXPECT_EQ(f[18], 8);
    EXPECT_EQ(f[20], 2);
    EXPECT_EQ(f[25], 1);
    EXPECT_EQ(f[28], 1);
    // The final amount travels as a magnitude: -1234 is sent as 1234, or 0x04D2, lowest byte
    // first. The 2 after its eight bytes is the cover group count.
    EXPECT_EQ(Bytes(f, 36, 44), (std::vector<int>{0xD2, 0x04, 0, 0, 0, 0, 0, 0, 2}));
    EXPECT_EQ(Bytes(f, 45, 49), (std::vector<int>{0xD0, 0xC2, 0xCA, 0xD6, 0}));
    EXPECT_EQ(f[61], 8);
    // The subtotal also loses its sign: 617 is 0x0269.
    EXPECT_EQ(Bytes(f, 78, 85), (std::vector<int>{0x69, 0x02, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(f[24], 8);
    EXPECT_EQ(f[29], 2);
    EXPECT_EQ(f[87], 1);
}

TEST(Wire, PlayerDetailsAtTheirOffsets) {
    Wire::Details d;
    d.account = "robot2";
    d.nick = QString::fromUtf8("电脑");
    d.face = "w3";
    d.sex = 0;
    d.area = QString::fromUtf8("本地");
    d.title = QString::fromUtf8("新手");
    d.gold = 2500;
    d.userNo = 7;
    Wire::Frame f = Wire::UserInfo(2, d);
    EXPECT_EQ(f[3], 20);
    EXPECT_EQ(f[6], 2);
    EXPECT_EQ(Bytes(f, 16, 20), (std::vector<int>{0xB5, 0xE7, 0xC4, 0xD4, 0}));
    EXPECT_EQ(Bytes(f, 48, 50), (std::vector<int>{'w', '3', 0}));
    EXPECT_EQ(f[64], 0);
    // 2500 is 0x09C4, stored lowest byte first over eight bytes.
    EXPECT_EQ(Bytes(f, 96, 103), (std::vector<int>{0xC4, 0x09, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&f[168]), 6), "robot2");
    EXPECT_EQ(f[208], 0); // not ready
    // These are two '0' characters, value 48 each, not zero bytes.
    EXPECT_EQ(Bytes(f, 210, 211), (std::vector<int>{'0', '0'}));
    EXPECT_EQ(f[226], 7);
    EXPECT_EQ(Bytes(f, 234, 237), (std::vector<int>{0, 0, 0, 0})); // no wealth rate
    EXPECT_EQ(f[255], 1);                                          // no props plug-in
}

TEST(Wire, ReadsTheClientsLoginFrame) {
    // Zeroing the whole frame matters: the copies below write no terminator, so the zeros after
    // the six name bytes mark where the name ends.
    Wire::Frame f{};
    f[3] = 18;
    f[14] = 1;
    QByteArray name = "player", ticket = "0123456789abcdef";
    std::copy(name.begin(), name.end(), f.begin() + 16);
    std::copy(ticket.begin(), ticket.end(), f.begin() + 32);
    Wire::Login l;
    ASSERT_TRUE(Wire::ReadLogin(f, l));
    EXPECT_FALSE(l.reconnect);
    EXPECT_EQ(l.name, name);
    EXPECT_EQ(l.ticket, ticket);
    // Command 28 is read with the same layout as 18 and differs only in setting the reconnect
    // flag; another command, such as 24, is refused.
    f[3] = 28;
    ASSERT_TRUE(Wire::ReadLogin(f, l));
    EXPECT_TRUE(l.reconnect);
    f[3] = 24;
    EXPECT_FALSE(Wire::ReadLogin(f, l));
}
