/*
 * Keeps one TCP link to the video relay and up to three peer slots on it, each with a name and a
 * state. Login opens the link, the relay's LoginState answer sets loggedIn_, and only then are the
 * names kept by RequestUser sent out. Incoming bytes gather in in_, are cut into messages and
 * reach the owner through the callbacks. Names outlive a lost link, so a new login requests the
 * same peers again; Logout and a change of player name forget them.
 */
#include "video/RelaySocket.h"

using RelayWire::Message;

RelaySocket::RelaySocket(QObject* parent) : QObject(parent) {
    connect(&sock_, &QTcpSocket::connected, this, &RelaySocket::onConnected);
    connect(&sock_, &QTcpSocket::readyRead, this, &RelaySocket::onReadyRead);
    connect(&sock_, &QTcpSocket::disconnected, this, &RelaySocket::onDisconnected);
    // A relay that cannot be reached is the same as one that never answers: no login, no peers.
    connect(&sock_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        // One loss may arrive both as an error and as a disconnect. The second run of
        // onDisconnected changes nothing: loggedIn_ is already false and setState ignores an equal
        // state.
        if (sock_.state() == QAbstractSocket::UnconnectedState) onDisconnected();
    });
    sock_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
}

RelaySocket::~RelaySocket() {
    // Signals are cut first, or abort() would run onDisconnected and the owner's callbacks while
    // this object is being destroyed.
    sock_.disconnect(this);
    sock_.abort();
}

QString RelaySocket::UserID(int16_t slot) {
    return valid(slot) ? id_[slot] : QString();
}

int16_t RelaySocket::UserState(int16_t slot) {
    return valid(slot) ? state_[slot] : 0;
}

void RelaySocket::UserCount_Let(int16_t n) {
    // Clamped as an int before narrowing: 5 becomes 3 and -1 becomes 0.
    count_ = static_cast<int16_t>(std::clamp<int>(n, 0, 3));
}

void RelaySocket::send(const Message& m) {
    // With no link the message is dropped, not queued.
    if (sock_.state() == QAbstractSocket::ConnectedState) sock_.write(RelayWire::Encode(m));
}

void RelaySocket::Login(const QString& name) {
    if (name.isEmpty()) return;
    if (name != name_) {
        // Another player name: the old pairs belong to the old name.
        for (int16_t s = 1; s <= 3; ++s) {
            // The name goes before the state, so a callback run by setState already finds the slot
            // empty.
            id_[s].clear();
            setState(s, RelayWire::kFree);
        }
    }
    name_ = name;
    if (sock_.state() == QAbstractSocket::ConnectedState) {
        // The link is already up, so no connected signal will come; the login message is sent from
        // here. While a connection is still being made neither branch runs, and onConnected later
        // sends the new name_.
        onConnected();
    } else if (sock_.state() == QAbstractSocket::UnconnectedState && !RelayHost.isEmpty() && RelayPort > 0 &&
               RelayPort <= 65535) {
        sock_.connectToHost(RelayHost, quint16(RelayPort));
    }
}

void RelaySocket::onConnected() {
    Message m;
    m.type = RelayWire::Login;
    m.name = name_;
    m.ticket = Ticket;
    send(m);
}

void RelaySocket::Logout() {
    Message m;
    m.type = RelayWire::Logout;
    send(m);
    // abort() throws away unsent data, so the logout message is pushed out first.
    sock_.flush();
    // Cleared before abort(), so that onDisconnected does not report this as a lost login.
    loggedIn_ = false;
    // Closed at once, so that a login right after it opens a new link.
    sock_.abort();
    in_.clear();
    for (int16_t s = 1; s <= 3; ++s) {
        id_[s].clear();
        setState(s, RelayWire::kFree);
    }
}

void RelaySocket::RequestUser(int16_t slot, const QString& name) {
    if (!valid(slot) || name.isEmpty()) return;
    // Asking again for the same name keeps a state already reached; another name starts over at
    // waiting.
    const bool same = id_[slot] == name;
    id_[slot] = name;
    // The slot is taken from here on, so that the next player is asked for on another one.
    if (!same || state_[slot] < RelayWire::kWaiting) setState(slot, RelayWire::kWaiting);
    if (!loggedIn_) return; // sent with the others once the relay has taken the login
    Message m;
    m.type = RelayWire::Request;
    m.slot = uint8_t(slot);
    m.name = name;
    send(m);
}

void RelaySocket::DropUser(int16_t slot) {
    if (!valid(slot)) return;
    // Remembered before clearing: the relay is told only about a slot that was in use.
    const bool had = !id_[slot].isEmpty();
    id_[slot].clear();
    setState(slot, RelayWire::kFree);
    if (!had || !loggedIn_) return;
    Message m;
    m.type = RelayWire::Drop;
    m.slot = uint8_t(slot);
    send(m);
}

void RelaySocket::sendValue(uint8_t type, int16_t slot, int32_t value) {
    if (!valid(slot) || state_[slot] < 10) return;
    Message m;
    m.type = type;
    m.slot = uint8_t(slot);
    m.value = value;
    send(m);
}

void RelaySocket::SendFormat(int16_t slot, int32_t format) {
    sendValue(RelayWire::Format, slot, format);
}

void RelaySocket::SendOption(int16_t slot, int16_t option) {
    sendValue(RelayWire::Option, slot, option);
}

void RelaySocket::SendFrame(int16_t slot, const QByteArray& frame) {
    // A frame too large for one message body is dropped whole, never cut.
    if (!valid(slot) || state_[slot] < 10 || frame.size() > RelayWire::kMaxBody - 2) return;
    Message m;
    m.type = RelayWire::Frame;
    m.slot = uint8_t(slot);
    m.data = frame;
    send(m);
    ++FramesSent;
}

void RelaySocket::setState(int16_t slot, int16_t state) {
    if (!valid(slot) || state_[slot] == state) return;
    // Stored before the callback, so that a handler which answers the peer at once passes the
    // state test in SendFrame and sendValue.
    state_[slot] = state;
    if (onUserStateChange) onUserStateChange(slot, state);
}

void RelaySocket::onReadyRead() {
    // TCP keeps no message borders: one read may hold part of a message or several, so bytes
    // collect here and the loop runs until Take has no more to give.
    in_.append(sock_.readAll());
    bool bad = false;
    while (auto m = RelayWire::Take(in_, bad)) {
        switch (m->type) {
        case RelayWire::LoginState:
            loggedIn_ = m->value == RelayWire::kLoggedIn;
            // Names asked for before the login was taken, or kept from an earlier link, are
            // requested now, ahead of the owner's callback.
            if (loggedIn_)
                for (int16_t s = 1; s <= 3; ++s)
                    if (valid(s) && !id_[s].isEmpty()) {
                        Message r;
                        r.type = RelayWire::Request;
                        r.slot = uint8_t(s);
                        r.name = id_[s];
                        send(r);
                    }
            if (onLoginState) onLoginState(int16_t(m->value));
            break;
        case RelayWire::UserState:
            // A slot released here since keeps its free state whatever the relay said before.
            if (valid(m->slot) && !id_[m->slot].isEmpty()) setState(m->slot, int16_t(m->value));
            break;
        case RelayWire::PeerFormat:
            if (valid(m->slot)) format_[m->slot] = m->value;
            break;
        case RelayWire::PeerOption:
            if (valid(m->slot)) option_[m->slot] = int16_t(m->value);
            break;
        case RelayWire::PeerFrame:
            // Frames are passed on only from state 10 up, the same limit as for sending; they are
            // not stored here.
            if (valid(m->slot) && state_[m->slot] >= 10 && onDataArrival) onDataArrival(m->slot, m->data);
            break;
        default:
            break; // nothing else comes from a relay
        }
    }
    // What is left in the buffer is discarded and the link dropped. The abort leads to
    // onDisconnected, which tells the owner that the login is gone.
    if (bad) {
        in_.clear();
        sock_.abort();
    }
}

void RelaySocket::onDisconnected() {
    in_.clear();
    // Read before it is cleared, so that the owner hears of the logout only if a login had been
    // taken.
    const bool was = loggedIn_;
    loggedIn_ = false;
    // Connected slots fall back to waiting but keep their names for the next login.
    for (int16_t s = 1; s <= 3; ++s)
        if (state_[s] >= 10) setState(s, RelayWire::kWaiting);
    if (was && onLoginState) onLoginState(RelayWire::kLoggedOut);
}
