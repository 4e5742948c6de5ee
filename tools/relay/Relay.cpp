/*
 * Passes media messages between logged-in clients that have asked for each other by name. Bytes
 * from a socket are collected in its session, cut into messages and handled one by one: a login
 * has to come first, then requests pair a slot of one session with a slot of another, and formats,
 * options and frames go to the paired slot. A pair is recorded in both sessions, so both entries
 * must be set and cleared together. Close is the common way out for a session while the relay
 * runs, and it can happen in the middle of handling a message.
 */
#include "Relay.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>

using RelayWire::Message;

namespace {

constexpr int kMaxSessions = 64;
constexpr int kLoginWaitMs = 10000;
// Frames are dropped for a peer whose link has this much still to write: the relay never queues without
// bound for a slow reader.
constexpr qint64 kMaxBacklog = 8 * 1024 * 1024;

// Differences are gathered over the whole length instead of stopping at the first one, so for
// equal sizes the time doesn't depend on where the bytes differ.
bool SameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

Relay::Relay(QObject* parent) : QObject(parent) {
    connect(&server_, &QTcpServer::newConnection, this, &Relay::OnConnection);
}

Relay::~Relay() {
    for (auto& s : sessions_) {
        // The signals are cut first: abort() would otherwise emit disconnected, and Close would
        // erase from sessions_ during this loop.
        s->sock->disconnect(this);
        s->sock->abort();
        delete s->sock;
    }
}

bool Relay::Listen(const QHostAddress& address, quint16 port, QString* error) {
    if (server_.listen(address, port)) return true;
    if (error) *error = server_.errorString();
    return false;
}

void Relay::OnConnection() {
    // One signal may stand for several waiting connections, so all of them are taken. Sessions
    // that haven't logged in count towards the limit too.
    while (QTcpSocket* sock = server_.nextPendingConnection()) {
        if (int(sessions_.size()) >= kMaxSessions) {
            sock->abort();
            sock->deleteLater();
            continue;
        }
        sock->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // The session lives on the heap, so the raw pointer held by the handlers below stays the
        // same when sessions_ moves its entries.
        auto owned = std::make_unique<Session>();
        Session* s = owned.get();
        s->sock = sock;
        sessions_.push_back(std::move(owned));
        connect(sock, &QTcpSocket::readyRead, this, [this, s] { OnData(s); });
        connect(sock, &QTcpSocket::disconnected, this, [this, s] { Close(s); });
        // The socket is the timer's context, so deleting the socket also cancels the timer.
        QTimer::singleShot(kLoginWaitMs, sock, [this, s] {
            if (!s->loggedIn) Close(s);
        });
    }
}

void Relay::OnData(Session* s) {
    s->in.append(s->sock->readAll());
    bool bad = false;
    // One read may bring part of a message or several at once. Whatever isn't taken stays in the
    // session's buffer for the next read.
    while (auto m = RelayWire::Take(s->in, bad)) {
        Handle(s, *m);
        // Handle may have closed the session.
        if (std::none_of(sessions_.begin(), sessions_.end(), [s](const auto& p) { return p.get() == s; }))
            return;
    }
    if (bad) {
        ++stats_.refused;
        Close(s);
    }
}

bool Relay::TicketOk(const QString& name, const QByteArray& ticket) {
    if (name.isEmpty() || ticket.isEmpty()) return false;
    if (!ticketFile_.isEmpty()) {
        const QFileInfo fi(ticketFile_);
        // The file is read again only when its modification time changes, so tickets can be added
        // or withdrawn while the relay runs.
        if (fi.exists() && fi.lastModified() != ticketStamp_) {
            ticketStamp_ = fi.lastModified();
            fileTickets_.clear();
            QFile file(ticketFile_);
            if (file.open(QIODevice::ReadOnly))
                while (!file.atEnd()) {
                    const QByteArray line = file.readLine().trimmed();
                    // Splitting at the last space allows spaces in names: "seat one abc" gives the
                    // name "seat one" and the ticket "abc". Lines without a space are skipped.
                    const qsizetype sp = line.lastIndexOf(' ');
                    if (sp > 0) fileTickets_.insert(QString::fromUtf8(line.left(sp)), line.mid(sp + 1));
                }
        }
    }
    for (const auto* table : {&tickets_, &fileTickets_}) {
        const auto it = table->find(name);
        if (it != table->end() && SameBytes(*it, ticket)) return true;
    }
    return false;
}

void Relay::Handle(Session* s, const Message& m) {
    if (m.type == RelayWire::Login) {
        if (!TicketOk(m.name, m.ticket)) {
            ++stats_.refused;
            Message r;
            r.type = RelayWire::LoginState;
            r.value = RelayWire::kRefused;
            Send(s, r);
            // Pushes the refusal out now, because Close schedules the socket for deletion.
            s->sock->flush();
            Close(s);
            return;
        }
        // Pairs and requests belong to the old name, so a login under another name drops them. A
        // repeated login under the same name keeps them.
        if (s->loggedIn && s->name != m.name)
            for (uint8_t k = 1; k <= 3; ++k) {
                Unpair(s, k);
                s->wants[k].clear();
            }
        // One link per player: an older one of the same name goes.
        for (auto& other : sessions_)
            if (other.get() != s && other->loggedIn && other->name == m.name) {
                // Close erases from sessions_, which the loop is walking through, so the break
                // must follow at once.
                Close(other.get());
                break;
            }
        s->name = m.name;
        s->loggedIn = true;
        Message r;
        r.type = RelayWire::LoginState;
        r.value = RelayWire::kLoggedIn;
        Send(s, r);
        return;
    }
    if (!s->loggedIn) {
        ++stats_.refused;
        Close(s);
        return;
    }
    switch (m.type) {
    case RelayWire::Logout:
        Close(s);
        return;
    case RelayWire::Request:
        // Asking for the same name again keeps the pair, and TryPair just reports the connected
        // state once more.
        if (s->wants[m.slot] != m.name) Unpair(s, m.slot);
        s->wants[m.slot] = m.name;
        TryPair(s, m.slot);
        return;
    case RelayWire::Drop:
        Unpair(s, m.slot);
        s->wants[m.slot].clear();
        return;
    case RelayWire::Format:
    case RelayWire::Option:
    case RelayWire::Frame: {
        const Peer p = s->peer[m.slot];
        if (!p.session) {
            if (m.type == RelayWire::Frame) ++stats_.dropped;
            return;
        }
        // Only frames are dropped for a slow peer; formats and options are still sent.
        if (m.type == RelayWire::Frame && p.session->sock->bytesToWrite() > kMaxBacklog) {
            ++stats_.dropped;
            return;
        }
        Message f = m;
        f.type = m.type == RelayWire::Format   ? RelayWire::PeerFormat
                 : m.type == RelayWire::Option ? RelayWire::PeerOption
                                               : RelayWire::PeerFrame;
        // The two sides may use different slots: if slot 1 here is paired with slot 3 there, a
        // frame sent on 1 arrives marked 3.
        f.slot = p.slot;
        Send(p.session, f);
        if (m.type == RelayWire::Frame) ++stats_.forwarded;
        return;
    }
    default:
        return; // relay-to-client types are not taken from clients
    }
}

// A pair needs both sides to ask. If A wants B in slot 1 before B has asked, A is told to wait;
// when B then asks for A in slot 3, this finds A's free slot 1, links both and tells both.
void Relay::TryPair(Session* s, uint8_t slot) {
    if (s->peer[slot].session) {
        SendState(s, slot, RelayWire::kConnected);
        return;
    }
    for (auto& o : sessions_) {
        Session* other = o.get();
        if (other == s || !other->loggedIn || other->name != s->wants[slot]) continue;
        for (uint8_t k = 1; k <= 3; ++k)
            if (other->wants[k] == s->name && !other->peer[k].session) {
                s->peer[slot] = {other, k};
                other->peer[k] = {s, slot};
                SendState(s, slot, RelayWire::kConnected);
                SendState(other, k, RelayWire::kConnected);
                return;
            }
    }
    SendState(s, slot, RelayWire::kWaiting);
}

// The partner keeps its request and goes back to waiting, so it can be paired again later. The
// session itself gets no message, and an unpaired slot changes nothing.
void Relay::Unpair(Session* s, uint8_t slot) {
    const Peer p = s->peer[slot];
    s->peer[slot] = {};
    if (!p.session) return;
    p.session->peer[p.slot] = {};
    SendState(p.session, p.slot, RelayWire::kWaiting);
}

void Relay::Close(Session* s) {
    const auto it =
        std::find_if(sessions_.begin(), sessions_.end(), [s](const auto& p) { return p.get() == s; });
    // A session already closed is no longer listed, so a second call returns before touching the
    // pointer.
    if (it == sessions_.end()) return;
    // Keeps the session alive until the end of this function, after its entry has been erased.
    std::unique_ptr<Session> owned = std::move(*it);
    sessions_.erase(it);
    for (uint8_t k = 1; k <= 3; ++k)
        Unpair(s, k);
    // Peers asked for by a closed session pair again when it logs in anew.
    s->sock->disconnect(this);
    s->sock->disconnectFromHost();
    // Close may be running inside one of this socket's own signals, so the deletion waits for the
    // event loop.
    s->sock->deleteLater();
}

void Relay::Send(Session* s, const Message& m) {
    // A message for a link that is no longer connected is silently discarded.
    if (s->sock->state() == QAbstractSocket::ConnectedState) s->sock->write(RelayWire::Encode(m));
}

void Relay::SendState(Session* s, uint8_t slot, int16_t state) {
    Message m;
    m.type = RelayWire::UserState;
    m.slot = slot;
    m.value = state;
    Send(s, m);
}
