/*
 * Carries a numbered message with two 32-bit arguments to the window registered under a caption,
 * in this process or in another one of the same user. Post and Send first look in the map of local
 * windows and reach the handler without a socket; otherwise they connect to a path hashed from the
 * caption and write one record. On the other side onConnection checks the peer, onData cuts the
 * stream into records and deliver runs the handler. The map has no lock, so windows and callers
 * must share one thread.
 */
#include "platform/WindowLink.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QtEndian>
#include <fcntl.h>
#include <map>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kRecordSize = 16;

// Windows of this process, by caption: a message to one of them is delivered directly, as a window
// message to a window of the same thread would be.
std::map<QString, WindowLink::Window*>& localWindows() {
    static std::map<QString, WindowLink::Window*> m;
    return m;
}

bool isBlank(const QString& s) {
    return s.trimmed().isEmpty();
}

// The directory must be ours and closed to everybody else.
// Opened without following a link and closed on what was opened: a link there is refused, and the
// folder it leads to keeps its mode.
bool secureDir(const QString& path) {
    QDir().mkpath(path);
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
    // Mode 0755 & 077 leaves 055, so such a directory is narrowed to 0700; working on the
    // descriptor, the change hits the very directory that was checked.
    if (ok && (st.st_mode & 077) != 0) ok = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return ok;
}

bool peerIsSameUser(qintptr fd) {
    struct ucred cred {};
    socklen_t len = sizeof cred;
    if (::getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
    return cred.uid == ::getuid();
}

QByteArray record(uint32_t kind, uint32_t msg, int32_t w, int32_t l) {
    QByteArray b(kRecordSize, '\0');
    qToLittleEndian<uint32_t>(kind, b.data());
    qToLittleEndian<uint32_t>(msg, b.data() + 4);
    qToLittleEndian<int32_t>(w, b.data() + 8);
    qToLittleEndian<int32_t>(l, b.data() + 12);
    return b;
}

bool connectTo(QLocalSocket& s, const QString& caption) {
    if (!secureDir(WindowLink::Directory())) return false;
    s.connectToServer(WindowLink::SocketPath(caption));
    return s.waitForConnected(1000);
}

} // namespace

namespace WindowLink {

QString Directory() {
    const QString over = qEnvironmentVariable("TESMOR_LINK_DIR");
    if (!over.isEmpty()) return over;
    const QString run = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!run.isEmpty()) return run + QStringLiteral("/tesmor-link");
    return QDir::tempPath() + QStringLiteral("/tesmor-link-%1").arg(::getuid());
}

QString SocketPath(const QString& caption) {
    // The hash turns a caption of any length, slashes included, into a file name of 32 hex digits,
    // which helps keep the path within the limit of Unix sockets.
    const QByteArray h = QCryptographicHash::hash(caption.toUtf8(), QCryptographicHash::Sha1).toHex();
    return Directory() + QLatin1Char('/') + QString::fromLatin1(h.left(32));
}

Window::Window(const QString& caption, Handler handler, QObject* parent)
    : QObject(parent), handler_(std::move(handler)) {
    setCaption(caption);
}

Window::~Window() {
    stop();
}

void Window::stop() {
    auto& m = localWindows();
    auto it = m.find(caption_);
    // A window refused because its caption was taken still stores that caption; without the
    // pointer test its end would erase the entry of the window that holds it.
    if (it != m.end() && it->second == this) m.erase(it);
    if (server_) {
        server_->close();
        delete server_;
        server_ = nullptr;
    }
}

bool Window::listening() const {
    return server_ && server_->isListening();
}

bool Window::setCaption(const QString& caption) {
    // Stopping first lets a window take its own caption again, as the probe below would otherwise
    // find it. On failure the window keeps the new caption but does not listen.
    stop();
    caption_ = caption;
    if (isBlank(caption)) return false;
    if (!secureDir(Directory())) return false;
    // A live window with that caption keeps it; a socket left by a dead one is replaced.
    {
        QLocalSocket probe;
        probe.connectToServer(SocketPath(caption));
        if (probe.waitForConnected(200)) return false;
    }
    // A leftover socket file would make listen fail. This comes after the probe because it would
    // unlink a live window's socket too.
    QLocalServer::removeServer(SocketPath(caption));
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(SocketPath(caption))) {
        delete server_;
        server_ = nullptr;
        return false;
    }
    connect(server_, &QLocalServer::newConnection, this, &Window::onConnection);
    localWindows()[caption] = this;
    return true;
}

void Window::onConnection() {
    while (QLocalSocket* s = server_->nextPendingConnection()) {
        if (!peerIsSameUser(s->socketDescriptor())) {
            s->abort();
            s->deleteLater();
            continue;
        }
        connect(s, &QLocalSocket::readyRead, this, [this, s] { onData(s); });
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        // Bytes that came before readyRead was connected would raise no signal here, so they are
        // read now.
        if (s->bytesAvailable() > 0) onData(s);
    }
}

void Window::onData(QLocalSocket* s) {
    // The handler may rename or destroy this window, which deletes the server and with it its
    // child socket s; the guard then ends the loop before s is touched.
    QPointer<QLocalSocket> guard(s);
    // With 20 bytes waiting, one record is read and 4 bytes stay for the next readyRead.
    while (guard && s->bytesAvailable() >= kRecordSize) {
        const QByteArray r = s->read(kRecordSize);
        const uint32_t kind = qFromLittleEndian<uint32_t>(r.constData());
        const uint32_t msg = qFromLittleEndian<uint32_t>(r.constData() + 4);
        const int32_t w = qFromLittleEndian<int32_t>(r.constData() + 8);
        const int32_t l = qFromLittleEndian<int32_t>(r.constData() + 12);
        if (kind > 1) {
            s->abort();
            return;
        }
        const int32_t result = deliver(msg, w, l);
        if (kind == 1 && guard) {
            QByteArray a(4, '\0');
            qToLittleEndian<int32_t>(result, a.data());
            s->write(a);
            s->flush();
        }
    }
}

int32_t Window::deliver(uint32_t msg, int32_t w, int32_t l) {
    return handler_ ? handler_(msg, w, l) : 0;
}

bool Find(const QString& caption) {
    if (isBlank(caption)) return false;
    if (localWindows().count(caption)) return true;
    QLocalSocket s;
    return connectTo(s, caption);
}

bool Post(const QString& caption, uint32_t msg, int32_t w, int32_t l) {
    if (isBlank(caption)) return false;
    auto& m = localWindows();
    if (auto it = m.find(caption); it != m.end()) {
        // The handler runs later from the event loop, when the window may be gone; true means
        // queued, not handled.
        QPointer<Window> target(it->second);
        QMetaObject::invokeMethod(
            target,
            [target, msg, w, l] {
                if (target) target->deliver(msg, w, l);
            },
            Qt::QueuedConnection);
        return true;
    }
    QLocalSocket s;
    if (!connectTo(s, caption)) return false;
    s.write(record(0, msg, w, l));
    const bool ok = s.waitForBytesWritten(1000);
    s.disconnectFromServer();
    return ok;
}

std::optional<int32_t> Send(const QString& caption, uint32_t msg, int32_t w, int32_t l, int timeoutMs) {
    if (isBlank(caption)) return std::nullopt;
    auto& m = localWindows();
    // Called directly, since waiting on a socket that this same thread must serve would run into
    // the time-out; timeoutMs plays no part here.
    if (auto it = m.find(caption); it != m.end()) return it->second->deliver(msg, w, l);
    QLocalSocket s;
    if (!connectTo(s, caption)) return std::nullopt;
    s.write(record(1, msg, w, l));
    if (!s.waitForBytesWritten(timeoutMs)) return std::nullopt;
    QByteArray a;
    while (a.size() < 4) {
        // timeoutMs limits each wait, not the whole call: with 5000, connecting (1 s), writing (5
        // s) and an answer in one piece (5 s) may take 11 seconds.
        if (s.bytesAvailable() == 0 && !s.waitForReadyRead(timeoutMs)) return std::nullopt;
        a += s.read(4 - a.size());
    }
    s.disconnectFromServer();
    return qFromLittleEndian<int32_t>(a.constData());
}

} // namespace WindowLink
