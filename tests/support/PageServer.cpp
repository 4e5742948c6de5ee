/*
 * Serves stored pages over loopback HTTP, one reply per connection. A request is counted as soon
 * as its headers are complete, then it is either answered or, if its path is held, its socket is
 * parked in a waiting list. Release empties that list through the same answer function.
 */
#include "support/PageServer.h"

#include <QTcpSocket>
#include <memory>

PageServer::PageServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, &PageServer::onConnection);
}

QString PageServer::Url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

// The hold is lifted first, so later requests are answered directly. Sockets deleted while waiting
// have become null and are skipped.
void PageServer::Release(const QString& path) {
    held_.remove(path);
    for (const QPointer<QTcpSocket>& s : waiting_.take(path))
        if (s) answer(s, path);
}

void PageServer::onConnection() {
    while (QTcpSocket* s = server_.nextPendingConnection()) {
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        auto buf = std::make_shared<QByteArray>();
        connect(s, &QTcpSocket::readyRead, s, [this, s, buf] {
            *buf += s->readAll();
            if (!buf->contains("\r\n\r\n")) return;
            ++requests_;
            const QList<QByteArray> first = buf->left(buf->indexOf("\r\n")).split(' ');
            const QString path = first.size() > 1 ? QString::fromLatin1(first[1]) : QString();
            buf->clear();
            ++byPath_[path];
            if (held_.value(path)) {
                waiting_[path].append(s);
                return;
            }
            answer(s, path);
        });
    }
}

// The page is looked up only now, so a held request gets whatever Serve stored last, even if that
// came after the request.
void PageServer::answer(QTcpSocket* s, const QString& path) {
    const bool found = pages_.contains(path);
    const QByteArray body = found ? pages_.value(path) : QByteArray("<html><body>not found</body></html>");
    QByteArray reply = found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n";
    reply += "Content-Type: " + types_.value(path, "text/html; charset=utf-8") +
             "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" +
             body;
    s->write(reply);
    s->disconnectFromHost();
}
