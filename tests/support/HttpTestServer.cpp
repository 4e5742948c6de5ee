/*
 * Answers HTTP requests from a table of routes, with a 404 for a path that has none. A connection
 * collects bytes until the blank line that ends the request's headers, then the reply's headers go
 * out at once. The body follows directly, after a delay or byte by byte from a timer, and the
 * connection is closed behind it. Listen must succeed before Url gives a usable address.
 */
#include "support/HttpTestServer.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

HttpTestServer::HttpTestServer(QObject* parent) : QObject(parent) {
    connect(&server_, &QTcpServer::newConnection, this, &HttpTestServer::onConnection);
}

bool HttpTestServer::Listen() {
    return server_.listen(QHostAddress::LocalHost, 0);
}

QString HttpTestServer::Url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(Port()).arg(path);
}

void HttpTestServer::onConnection() {
    while (QTcpSocket* s = server_.nextPendingConnection()) {
        auto* in = new QByteArray;
        // The buffer is a plain allocation used by both handlers; it is freed here, when the
        // connection ends.
        connect(s, &QTcpSocket::disconnected, s, [s, in] {
            delete in;
            s->deleteLater();
        });
        connect(s, &QTcpSocket::readyRead, this, [this, s, in] {
            in->append(s->readAll());
            const int end = static_cast<int>(in->indexOf("\r\n\r\n"));
            if (end < 0) return;
            const QList<QByteArray> line = in->left(in->indexOf("\r\n")).split(' ');
            in->clear();
            const QString path = line.size() >= 2 ? QString::fromLatin1(line[1]) : QString();
            ++requests_;
            lastPath_ = path;
            // A copy, so a later Set does not change a reply already under way.
            const Route r = routes_.value(path, Route{404, QByteArray("not found"), 0});
            const QByteArray head =
                QByteArray("HTTP/1.1 ") + QByteArray::number(r.status) +
                (r.status == 200   ? " OK"
                 : r.status == 404 ? " Not Found"
                 : r.status == 302 ? " Found"
                                   : " Error") +
                "\r\nContent-Type: text/xml\r\nContent-Length: " + QByteArray::number(r.body.size()) +
                (r.location.isEmpty() ? QByteArray() : "\r\nLocation: " + r.location) +
                "\r\nConnection: close\r\n\r\n";
            s->write(head);
            // A delayed body can fall due after the client hung up and the socket was deleted; the
            // guard is then null.
            QPointer<QTcpSocket> guard(s);
            auto body = [guard, r] {
                if (!guard) return;
                if (r.dripMs <= 0 || r.body.isEmpty()) {
                    guard->write(r.body);
                    guard->disconnectFromHost();
                    return;
                }
                auto* drip = new QTimer(guard);
                auto sent = std::make_shared<int>(0);
                QObject::connect(drip, &QTimer::timeout, guard, [guard, drip, sent, r] {
                    guard->write(r.body.mid(*sent, 1));
                    // For a 3-byte body the count goes 1, 2, 3, and the third tick stops the timer
                    // and closes the connection.
                    if (++*sent < r.body.size()) return;
                    drip->stop();
                    guard->disconnectFromHost();
                });
                drip->start(r.dripMs);
            };
            if (r.delayMs > 0)
                QTimer::singleShot(r.delayMs, s, body);
            else
                body();
        });
    }
}
