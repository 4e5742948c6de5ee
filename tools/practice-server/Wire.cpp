/*
 * Builds the table's outgoing command frames and reads fields out of incoming ones. The builders
 * start from Make, which zeroes the frame and fills the common head: command in byte 3, seat in
 * byte 6, op in byte 7 and four 16-bit values in bytes 8 to 15. Longer data follows from byte 16
 * at fixed places for each command. The head's values are stored high byte first, while the longer
 * numbers written by PutLE are low byte first, so the two kinds of helper cannot be exchanged.
 */
#include "Wire.h"

#include <QStringEncoder>
#include <algorithm>

namespace Wire {

Frame Make(uint8_t cmd, uint8_t seat, int v0, int v1, int v2, int v3, uint8_t op) {
    Frame f{};
    f[3] = cmd;
    f[6] = seat;
    f[7] = op;
    SetValue(f, 0, v0);
    SetValue(f, 1, v1);
    SetValue(f, 2, v2);
    SetValue(f, 3, v3);
    return f;
}

// Value k takes bytes 8 + 2k and 9 + 2k, high byte first, in two's complement: -2 in value 1 puts
// 0xFF in byte 10 and 0xFE in byte 11. Only the low 16 bits of v survive, and an index outside 0
// to 3 changes nothing.
void SetValue(Frame& f, int k, int v) {
    if (k < 0 || k > 3) return;
    uint16_t u = uint16_t(int16_t(v));
    f[8 + 2 * k] = uint8_t(u >> 8);
    f[9 + 2 * k] = uint8_t(u & 0xFF);
}

// Reads the low byte alone, which is enough for tiles and small codes; a value of 300 (0x012C)
// would read as 44.
int Low(const Frame& f, int k) {
    return (k < 0 || k > 3) ? 0 : f[9 + 2 * k];
}

// The cast through int16_t brings the sign back: bytes 0xFF 0xFE give -2, not 65534.
int Signed(const Frame& f, int k) {
    if (k < 0 || k > 3) return 0;
    return int(int16_t(uint16_t((f[8 + 2 * k] << 8) | f[9 + 2 * k])));
}

// Writes the low byte first: 300 in four bytes becomes 2C 01 00 00. The shift limits bytes to 8,
// and writing stops at the frame's end.
void PutLE(Frame& f, int at, int bytes, uint64_t v) {
    for (int i = 0; i < bytes && at + i < kSize; ++i)
        f[at + i] = uint8_t(v >> (8 * i));
}

// Width counts bytes, not characters, and a Chinese character takes two in GBK. Shorter text
// leaves the zeros from Make behind it; text that fills the field has no closing zero.
void PutBytes(Frame& f, int at, int width, const QByteArray& bytes) {
    for (int i = 0; i < width && i < bytes.size() && at + i < kSize; ++i)
        f[at + i] = uint8_t(bytes[i]);
}

// The GBK converter depends on how Qt was built. Without it the Latin-1 fallback still gives the
// same bytes for plain ASCII.
QByteArray Gbk(const QString& s) {
    QStringEncoder enc("GBK");
    if (!enc.isValid()) return s.toLatin1();
    return enc.encode(s);
}

// Only the low four bits of turnSeconds are sent, so it has to lie in 0 to 15; 16 would go out as
// 0.
Frame LoginReply(bool accepted, int turnSeconds, const QByteArray& advert) {
    // Value 0: time-out limit (0 = never), value 1: decision seconds, value 3: verdict.
    Frame f = Make(kLogin, 0, 0, turnSeconds & 15, 0, accepted ? 1 : 0);
    PutBytes(f, 16, 100, advert);
    return f;
}

// A refusal is 2 here, whereas LoginReply sends 0 for it.
Frame ReconnectReply(bool accepted) {
    return Make(kReconnectAck, 0, 0, 0, 0, accepted ? 1 : 2);
}

Frame PlayerName(uint8_t seatBit, const QByteArray& account) {
    Frame f = Make(kPlayerName, seatBit);
    PutBytes(f, 16, 16, account);
    return f;
}

Frame UserInfo(uint8_t seatByte, const Details& d) {
    Frame f = Make(kUserInfo, seatByte);
    PutBytes(f, 16, 32, Gbk(d.nick));
    PutBytes(f, 48, 16, d.face);
    f[64] = uint8_t(d.sex);
    PutBytes(f, 72, 8, Gbk(d.area));
    // Negative numbers are raised to 0 before the unsigned cast, which would otherwise turn -1
    // into an enormous score; the counts below need the same.
    PutLE(f, 80, 8, uint64_t(std::max<int64_t>(0, d.score)));
    PutLE(f, 96, 8, uint64_t(std::max<int64_t>(0, d.gold)));
    PutBytes(f, 112, 16, Gbk(d.title));
    PutLE(f, 152, 4, 1);
    PutLE(f, 160, 4, uint32_t(std::max(0, d.wins)));
    PutLE(f, 164, 4, uint32_t(std::max(0, d.losses)));
    PutBytes(f, 168, 16, d.account);
    PutBytes(f, 184, 24, Gbk(d.rank));
    PutBytes(f, 210, 8, "00");
    PutBytes(f, 218, 8, "10");
    PutLE(f, 226, 8, d.userNo);
    f[255] = d.props ? 0 : 1; // 0: the props plug-in is allowed at this table
    return f;
}

Frame SetJoker(uint8_t dealerBit, int die0, int die1, uint8_t wild, uint8_t indicator) {
    return Make(kSetJoker, dealerBit, die0, die1, wild, indicator);
}

Frame NewHand(uint8_t dealerBit, const std::array<int, 4>& dice, bool doubling) {
    Frame f = Make(kNewHand, dealerBit, dice[0], dice[1], dice[2], dice[3]);
    f[18] = doubling ? 1 : 0;
    return f;
}

Frame Deal(uint8_t seatBit, const std::array<uint8_t, 4>& tiles) {
    return Make(kDeal, seatBit, tiles[0], tiles[1], tiles[2], tiles[3]);
}

// The tile goes into value 0 as well as value 3, while Discard fills value 3 only.
Frame Draw(uint8_t seatBit, uint8_t tile) {
    return Make(kDraw, seatBit, tile, 0, 0, tile);
}

Frame Discard(uint8_t seatBit, uint8_t tile) {
    return Make(kDiscard, seatBit, 0, 0, 0, tile);
}

// The serial travels in the op byte. Table skips 0 when it counts serials up and takes a prompt
// frame with 0 there as no open prompt, so a real offer needs a nonzero one.
Frame Prompt(uint8_t seatBit, uint8_t serial, int options, int seconds) {
    Frame f = Make(kPrompt, seatBit, options & 0xFF, 0, 0, 0, serial);
    f[100] = uint8_t(std::clamp(seconds, 0, 255));
    return f;
}

Frame Claim(uint8_t seatBit, int kind, uint8_t t1, uint8_t t2, uint8_t t3, int handCount) {
    Frame f = Make(kClaim, seatBit, kind, t1, t2, t3);
    f[17] = uint8_t(handCount);
    return f;
}

// The amount is written as eight bytes of two's complement, so a loss stays negative, unlike in
// Settle, which splits off the sign.
Frame Result(uint8_t seatBit, int64_t amount, const QString& text) {
    Frame f = Make(kResult, seatBit, 0, 1, 0, 0); // value 1 = 1: the amount keeps its sign
    PutLE(f, 16, 8, uint64_t(amount));
    PutBytes(f, 46, 20, Gbk(text));
    return f;
}

Frame Koupai(uint8_t seatBit, int what) {
    return Make(kKoupai, seatBit, 0, 0, 0, what);
}

Frame KouShow(uint8_t seatBit, const std::array<int, 4>& values, const std::array<uint8_t, 5>& wall) {
    Frame f = Make(kKouShow, seatBit, values[0], values[1], values[2], values[3]);
    for (int i = 0; i < 5; ++i)
        f[size_t(16 + i)] = wall[size_t(i)];
    return f;
}

Frame Settle(uint8_t seatBit, const Settlement& s) {
    Frame f = Make(kSettle, seatBit, 0, s.base, 0, 1); // value 3 = 1: coins
    // Column c of the client's record is frame byte c + 14.
    f[17] = uint8_t(s.pairBits);
    f[18] = uint8_t(s.fanBits);
    f[20] = uint8_t(s.winKind);
    f[24] = s.robbedBit;
    f[25] = s.kongBloom ? 1 : 0;
    f[28] = s.dealer ? 1 : 0;
    f[29] = uint8_t(std::clamp(s.coverGroups, 0, 255));
    // The amount is sent as a magnitude with its sign in byte 44: -480 becomes 480 and a 2.
    uint64_t magnitude = uint64_t(s.final < 0 ? -s.final : s.final);
    PutLE(f, 36, 8, magnitude);
    f[44] = s.final < 0 ? 2 : 0;
    PutBytes(f, 45, 16, Gbk(s.title));
    f[61] = uint8_t(s.fanMultiplier);
    // The subtotal before the dice doubling; the sign byte above holds for both.
    PutLE(f, 78, 8, uint64_t(s.subtotal < 0 ? -s.subtotal : s.subtotal));
    f[87] = s.lastTile ? 1 : 0;
    return f;
}

Frame ContinuePrompt(bool shuffleAllowed) {
    return Make(kContinue, 0, 0, shuffleAllowed ? 1 : 0, 0, 0);
}

Frame StartCountdown() {
    return Make(kCountdown, 0, 2);
}

// Shares its command with ContinuePrompt; value 3 tells them apart, 2 here and 0 there.
Frame NewSeating(uint8_t dealerBit) {
    return Make(kContinue, dealerBit, 0, 0, 0, 2);
}

// The player is named by account, and the seat byte stays 0.
Frame Ready(const QByteArray& account) {
    Frame f = Make(kReady, 0, 0, 0, 0, 1);
    PutBytes(f, 16, 16, account);
    return f;
}

// Takes a first login and a reconnect alike and notes which it was. For another command it returns
// false and leaves out untouched.
bool ReadLogin(const Frame& f, Login& out) {
    if (f[3] != kLogin && f[3] != kReconnect) return false;
    out.reconnect = f[3] == kReconnect;
    out.name.clear();
    out.ticket.clear();
    // A name longer than 16 bytes runs into the ticket, which overwrites it from byte 32.
    for (int i = 16; i < 32 && f[i] != 0; ++i)
        out.name.append(char(f[i]));
    // The ticket ends at the first zero byte or after 228 bytes, whichever comes first.
    for (int i = 32; i < 260 && f[i] != 0; ++i)
        out.ticket.append(char(f[i]));
    return true;
}

} // namespace Wire
