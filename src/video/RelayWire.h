#pragma once
// The video relay's wire format, shared by the client's relay socket and tesmor-relay (RELAY.md beside
// this file describes it). Qt Core only: the relay is a console program.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace RelayWire {

// Message types: client to relay below 128, relay to client from 128.
enum Type : uint8_t {
    Login = 1,        // name, ticket
    Logout = 2,       // -
    Request = 3,      // slot, name
    Drop = 4,         // slot
    Format = 5,       // slot, 32-bit value
    Option = 6,       // slot, 16-bit value
    Frame = 7,        // slot, frame bytes
    LoginState = 129, // 16-bit state
    UserState = 130,  // slot, 16-bit state
    PeerFormat = 133, // slot, 32-bit value
    PeerOption = 134, // slot, 16-bit value
    PeerFrame = 135,  // slot, frame bytes
};

// Login states.
constexpr int16_t kLoggedIn = 2;
constexpr int16_t kRefused = 3;
constexpr int16_t kLoggedOut = 0;
// Slot states.
constexpr int16_t kFree = 0;
constexpr int16_t kWaiting = 5;    // requested; the peer has not asked for us yet
constexpr int16_t kConnected = 15; // both sides asked for each other: full frame rate

// Largest message body (type byte included): a frame of the largest accepted size and its slot byte.
constexpr int kMaxBody = 2 + 54 + 1280 * 1024 * 4;
constexpr int kMaxName = 64;
constexpr int kMaxTicket = 256;

struct Message {
    uint8_t type = 0;
    uint8_t slot = 0;
    int32_t value = 0; // state, format or option
    QString name;
    QByteArray ticket;
    QByteArray data;
};

// One message, its 4-byte little-endian length first.
QByteArray Encode(const Message& m);
// Takes one whole message off the front of buf. nullopt: not whole yet (bad stays false), or broken
// (bad set: a length out of range or a body that does not fit its type; the link is to be closed).
std::optional<Message> Take(QByteArray& buf, bool& bad);

} // namespace RelayWire
