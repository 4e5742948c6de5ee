/*
 * Wraps one QTcpSocket: its signals become three callbacks, and State folds the socket's state and
 * three flags into the control's numbers. selfClosed_ holds back data and close events after Close
 * until Connect clears it, while peerClosed_ and error_ last until the next Connect or Close. In
 * fake mode the same methods work on byte arrays and a state number instead of the socket.
 */
#include "platform/Winsock.h"

#include <QHostAddress>

Winsock::Winsock(QObject* parent) : QObject(parent) {
    socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket_.setReadBufferSize(kReadBufferSize);
    connect(&socket_, &QTcpSocket::readyRead, this, [this] {
        if (selfClosed_) {
            socket_.readAll(); // bytes after our own close are not delivered
            return;
        }
        // The count is everything unread: 100 bytes left over and 50 new ones give 150.
        if (onDataArrival) onDataArrival(socket_.bytesAvailable());
    });
    connect(&socket_, &QTcpSocket::disconnected, this, [this] {
        if (selfClosed_) return; // our own Close raises no close event
        peerClosed_ = true;
        if (onClose) onClose();
    });
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        if (e == QAbstractSocket::RemoteHostClosedError) return; // reported as a close
        error_ = true;
        if (onError) onError();
    });
}

void Winsock::Connect() {
    if (fake_) {
        ++fakeConnects_;
        fakeState_ = sckConnecting;
        return;
    }
    // abort may signal a disconnect at once; the flag keeps the old connection's end from reaching
    // onClose.
    selfClosed_ = true;
    socket_.abort();
    selfClosed_ = false; // a new connection

    peerClosed_ = false;
    error_ = false;
    QHostAddress addr;
    if (addr.setAddress(RemoteHost))
        socket_.connectToHost(addr, static_cast<quint16>(RemotePort));
    else
        socket_.connectToHost(RemoteHost, static_cast<quint16>(RemotePort));
}

int Winsock::State() const {
    if (fake_) return fakeState_;
    // Comes first, as a socket still flushing after Close would otherwise report 8 instead of 0.
    if (selfClosed_) return sckClosed;
    switch (socket_.state()) {
    case QAbstractSocket::HostLookupState:
        return sckResolvingHost;
    case QAbstractSocket::ConnectingState:
        return sckConnecting;
    case QAbstractSocket::ConnectedState:
        return sckConnected;
    case QAbstractSocket::ClosingState:
        return sckClosing;
    default:
        break;
    }
    // A broken link can set both flags; the error wins.
    if (error_) return sckError;
    if (peerClosed_) return sckClosing;
    return sckClosed;
}

void Winsock::SendData(const QByteArray& bytes) {
    SendData(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<int>(bytes.size()));
}

void Winsock::SendData(const uint8_t* data, int size) {
    if (size <= 0) return;
    if (fake_) {
        if (fakeState_ == sckConnected) fakeSent_.append(reinterpret_cast<const char*>(data), size);
        return;
    }
    if (socket_.state() != QAbstractSocket::ConnectedState) return;
    socket_.write(reinterpret_cast<const char*>(data), size);
}

QByteArray Winsock::GetData() {
    if (fake_) {
        QByteArray b;
        b.swap(fakeIn_);
        return b;
    }
    return socket_.readAll();
}

QByteArray Winsock::GetData(int64_t maxBytes) {
    if (maxBytes <= 0) return {};
    if (fake_) {
        // With 10 bytes held and maxBytes 4, 4 are returned and 6 stay; removing b.size() also
        // fits when fewer are held than asked for.
        const QByteArray b = fakeIn_.left(maxBytes);
        fakeIn_.remove(0, b.size());
        return b;
    }
    return socket_.read(maxBytes);
}

int64_t Winsock::BytesAvailable() const {
    return fake_ ? fakeIn_.size() : socket_.bytesAvailable();
}

void Winsock::Close() {
    if (fake_) {
        fakeState_ = sckClosed;
        return;
    }
    // Queued bytes still leave (a graceful close); the state is closed from here on.
    selfClosed_ = true;
    // Without a connection there is nothing to flush, so a pending lookup or attempt is dropped at
    // once.
    if (socket_.state() == QAbstractSocket::ConnectedState)
        socket_.disconnectFromHost(); // finishes in the background; Connect aborts what is left
    else
        socket_.abort();
    peerClosed_ = false;
    error_ = false;
}

void Winsock::SetFake(bool on) {
    // Repeating the current mode keeps the recorded bytes and the count; a real switch clears
    // them.
    if (on == fake_) return;
    if (on) socket_.abort();
    fake_ = on;
    fakeState_ = sckClosed;
    fakeIn_.clear();
    fakeSent_.clear();
    fakeConnects_ = 0;
}

void Winsock::FakeReceive(const QByteArray& bytes) {
    // The callback runs inside this call, whatever fakeState_ is, and gets the total held.
    fakeIn_.append(bytes);
    if (onDataArrival) onDataArrival(fakeIn_.size());
}

QByteArray Winsock::TakeFakeSent() {
    QByteArray b;
    b.swap(fakeSent_);
    return b;
}
