/*
 * Packs relay messages into length-prefixed byte strings and unpacks them from a receive buffer.
 * Encode writes the type byte and the fields of that type, then fills in the length; Take does the
 * reverse for one message per call, so a receiver appends what arrives and repeats the call until
 * it returns nullopt. Numbers go byte by byte, lowest first, whatever the machine's own order. No
 * state is kept here: an incomplete message stays in the caller's buffer until the rest has come.
 */
#include "video/RelayWire.h"

namespace RelayWire {

namespace {

void Put32(QByteArray& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}
void Put16(QByteArray& b, uint16_t v) {
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}
uint32_t Get32(const char* p) {
    // Unsigned bytes keep a value such as 0xFF from being sign-extended into the higher bits.
    const auto* u = reinterpret_cast<const uint8_t*>(p);
    return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}
uint16_t Get16(const char* p) {
    const auto* u = reinterpret_cast<const uint8_t*>(p);
    return uint16_t(u[0] | u[1] << 8);
}
// Text fields: a 16-bit length, then UTF-8.
void PutText(QByteArray& b, const QByteArray& t) {
    Put16(b, uint16_t(t.size()));
    b.append(t);
}
// Moves at past the field it has read, so calls can be chained; the caller then compares at with
// the body size to catch stray bytes.
bool GetText(const QByteArray& body, int& at, int max, QByteArray& out) {
    if (at + 2 > body.size()) return false;
    const int n = Get16(body.constData() + at);
    at += 2;
    if (n > max || at + n > body.size()) return false;
    out = QByteArray(body.constData() + at, n); // a copy: body may only view the receive buffer
    at += n;
    return true;
}
bool Slot(const QByteArray& body, Message& m) {
    if (body.size() < 2) return false;
    m.slot = uint8_t(body[1]);
    return m.slot >= 1 && m.slot <= 3;
}

} // namespace

QByteArray Encode(const Message& m) {
    // The length goes in front once the body is known; one buffer holds both.
    QByteArray body;
    body.reserve(4 + 8 + m.data.size());
    // Room for the length, which does not count these four bytes. A LoginState of 2 ends up as 3 0
    // 0 0 129 2 0.
    body.append(4, '\0');
    body.append(char(m.type));
    switch (m.type) {
    case Login:
        // The limit counts UTF-8 bytes, not characters, and is the one Take enforces: a longer
        // name is cut here instead of being refused there.
        PutText(body, m.name.toUtf8().left(kMaxName));
        PutText(body, m.ticket.left(kMaxTicket));
        break;
    case Request:
        body.append(char(m.slot));
        PutText(body, m.name.toUtf8().left(kMaxName));
        break;
    case Drop:
        body.append(char(m.slot));
        break;
    case Format:
    case PeerFormat:
        body.append(char(m.slot));
        Put32(body, uint32_t(m.value));
        break;
    case Option:
    case PeerOption:
    case UserState:
        body.append(char(m.slot));
        Put16(body, uint16_t(m.value));
        break;
    case LoginState:
        Put16(body, uint16_t(m.value));
        break;
    case Frame:
    case PeerFrame:
        body.append(char(m.slot));
        body.append(m.data);
        break;
    default:
        break;
    }
    const uint32_t n = uint32_t(body.size() - 4);
    for (int i = 0; i < 4; ++i)
        body[i] = char((n >> (8 * i)) & 0xFF);
    return body;
}

std::optional<Message> Take(QByteArray& buf, bool& bad) {
    bad = false;
    if (buf.size() < 4) return std::nullopt;
    const uint32_t len = Get32(buf.constData());
    // Tested before waiting for the body, so an impossible length is refused at once and the
    // buffer does not grow toward it.
    if (len < 1 || len > uint32_t(kMaxBody)) {
        bad = true;
        return std::nullopt;
    }
    if (buf.size() < 4 + qsizetype(len)) return std::nullopt;
    // The body is read in place; only a frame's bytes are copied out.
    const QByteArray body = QByteArray::fromRawData(buf.constData() + 4, qsizetype(len));
    // The destructor removes the message on each return below, a broken one included, and runs
    // after the result is built. Until then body points into buf, so buf must stay unchanged.
    struct Consume {
        QByteArray& buf;
        qsizetype n;
        ~Consume() { buf.remove(0, n); }
    } consume{buf, 4 + qsizetype(len)};
    Message m;
    m.type = uint8_t(body[0]);
    bool ok = true;
    switch (m.type) {
    case Login: {
        int at = 1;
        QByteArray name;
        ok =
            GetText(body, at, kMaxName, name) && GetText(body, at, kMaxTicket, m.ticket) && at == body.size();
        m.name = QString::fromUtf8(name);
        break;
    }
    case Logout:
        ok = body.size() == 1;
        break;
    case Request: {
        int at = 2;
        QByteArray name;
        ok = Slot(body, m) && GetText(body, at, kMaxName, name) && at == body.size();
        m.name = QString::fromUtf8(name);
        break;
    }
    case Drop:
        ok = Slot(body, m) && body.size() == 2;
        break;
    case Format:
    case PeerFormat:
        ok = Slot(body, m) && body.size() == 6;
        if (ok) m.value = int32_t(Get32(body.constData() + 2));
        break;
    case Option:
    case PeerOption:
    case UserState:
        ok = Slot(body, m) && body.size() == 4;
        // The int16_t step restores the sign: -1 travels as FF FF and would otherwise read as
        // 65535.
        if (ok) m.value = int16_t(Get16(body.constData() + 2));
        break;
    case LoginState:
        ok = body.size() == 3;
        if (ok) m.value = int16_t(Get16(body.constData() + 1));
        break;
    case Frame:
    case PeerFrame:
        ok = Slot(body, m);
        if (ok) m.data = QByteArray(body.constData() + 2, body.size() - 2);
        break;
    default:
        ok = false;
        break;
    }
    if (!ok) {
        bad = true;
        return std::nullopt;
    }
    return m;
}

} // namespace RelayWire
