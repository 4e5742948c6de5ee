#pragma once
// The practice server's side of the 272-byte frame: builders for what it sends, readers for what the
// client sends. Byte 3 the command, byte 6 the seat bit, byte 7 the operation byte, bytes 8..15 four
// big-endian 16-bit values, payload from byte 16 (little-endian numbers, code page 936 text).
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace Wire {

constexpr int kSize = 272;
using Frame = std::array<uint8_t, kSize>;

enum Cmd : uint8_t {
    kDeal = 1,
    kDiscard = 2,
    kPlayerName = 3,
    kNewHand = 4,
    kDraw = 5,
    kPrompt = 6,
    kClaim = 7,
    kKoupai = 8,
    kResult = 9,
    kCountdown = 13,
    kKouShow = 15,
    kContinue = 16,
    kSettle = 17,
    kLogin = 18,
    kChat = 19,
    kUserInfo = 20,
    kReady = 23,
    kKeepAlive = 24,
    kReconnect = 28,
    kReconnectAck = 29,
    kSetJoker = 41,
};

// Header fields of a frame.
Frame Make(uint8_t cmd, uint8_t seat, int v0 = 0, int v1 = 0, int v2 = 0, int v3 = 0, uint8_t op = 0);
void SetValue(Frame& f, int k, int v); // 16-bit two's complement, high byte first
int Low(const Frame& f, int k);        // low byte of value k, 0..255
int Signed(const Frame& f, int k);     // value k as a signed 16-bit number
void PutLE(Frame& f, int at, int bytes, uint64_t v);
// Writes text bytes into [at, at + width), cut at the width; the rest of the field stays 0.
void PutBytes(Frame& f, int at, int width, const QByteArray& bytes);
QByteArray Gbk(const QString& s);

// Frames the server sends.
// The advert page address goes into bytes 16 to 115 (empty: none).
Frame LoginReply(bool accepted, int turnSeconds, const QByteArray& advert = QByteArray());
Frame ReconnectReply(bool accepted);
Frame PlayerName(uint8_t seatBit, const QByteArray& account);
struct Details {
    QByteArray account; // id text; also the seating name
    QString nick;
    QByteArray face; // "m1".."m10", "w1".."w10"
    int sex = 1;
    QString area, title, rank;
    bool props = false; // the props plug-in is allowed
    int64_t score = 0, gold = 0;
    int wins = 0, losses = 0;
    uint32_t userNo = 0;
};
Frame UserInfo(uint8_t seatByte, const Details& d);
Frame SetJoker(uint8_t dealerBit, int die0, int die1, uint8_t wild, uint8_t indicator);
// Byte 18 = 1 when the hand's settlement is doubled by the second pair of dice (values 2 and 3).
Frame NewHand(uint8_t dealerBit, const std::array<int, 4>& dice, bool doubling = false);
Frame Deal(uint8_t seatBit, const std::array<uint8_t, 4>& tiles);
Frame Draw(uint8_t seatBit, uint8_t tile); // tile in values 0 and 3 (0 for another seat)
Frame Discard(uint8_t seatBit, uint8_t tile);
Frame Prompt(uint8_t seatBit, uint8_t serial, int options, int seconds);
Frame Claim(uint8_t seatBit, int kind, uint8_t t1, uint8_t t2, uint8_t t3, int handCount);
Frame Result(uint8_t seatBit, int64_t amount, const QString& text);
// Covered tiles: the offer to the client (value 3 = 2) and the announcement that a seat covered four
// tiles (value 3 = 1).
constexpr int kKoupaiCovered = 1, kKoupaiOffer = 2;
Frame Koupai(uint8_t seatBit, int what);
// One seat's tiles shown at the end of a hand: up to four values, the first in value 3 and on down; a
// covered tile carries 0x800 (its code 0 once it went into a meld). `wall` (bytes 16 to 20): the next
// two tiles from the wall's tail, then the next three from its head, 0 where none is left.
constexpr int kCoveredMark = 0x800;
Frame KouShow(uint8_t seatBit, const std::array<int, 4>& values, const std::array<uint8_t, 5>& wall = {});
struct Settlement {
    int base = 100;
    bool dealer = false;
    int winKind = 0; // 1 dealt in, 2 self-drawn winner
    int pairBits = 0;
    int fanBits = 0;
    int fanMultiplier = 0;
    bool kongBloom = false;
    bool lastTile = false;
    int64_t final = 0;
    int64_t subtotal = 0;  // before the dice doubling; equal to final without it
    int coverGroups = 0;   // the seat's groups of covered tiles (the sheet shows ×2 per group)
    uint8_t robbedBit = 0; // in the winner's record: the seat whose kong was robbed
    QString title;
};
Frame Settle(uint8_t seatBit, const Settlement& s);
// The continue prompt after a hand (value 1 = 1: the players may be seated anew).
Frame ContinuePrompt(bool shuffleAllowed = false);
// The start countdown before a hand (value 0 = 2: show the pictures).
Frame StartCountdown();
// The new seating after a shuffle: the dealer's seat bit, the reconnect id in bytes 268 to 271 (0).
Frame NewSeating(uint8_t dealerBit);
Frame Ready(const QByteArray& account);

// Frames the client sends.
struct Login {
    bool reconnect = false;
    QByteArray name;
    QByteArray ticket;
};
// Command 18 or 28; false for any other frame.
bool ReadLogin(const Frame& f, Login& out);

// Tile code of a claim or discard value (the client sets marker bits above the low byte).
inline uint8_t TileOf(int value) {
    return uint8_t(value & 0xFF);
}

} // namespace Wire
