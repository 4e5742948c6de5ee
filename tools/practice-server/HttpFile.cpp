/*
 * Answers HTTP requests for a single path on loopback, asking a callback for the body at each
 * matching GET. Listen has to succeed before Url gives a usable port.
 */
#include "HttpFile.h"

#include <QList>
#include <QTcpSocket>
#include <utility>

HttpFile::HttpFile(QByteArray path, std::function<QByteArray()> body, QObject* parent)
    : QObject(parent), path_(std::move(path)), body_(std::move(body)) {
    connect(&server_, &QTcpServer::newConnection, this, &HttpFile::OnConnection);
}

bool HttpFile::Listen(QString* error) {
    if (server_.listen(QHostAddress::LocalHost, 0)) return true;
    if (error) *error = server_.errorString();
    return false;
}

QString HttpFile::Url() const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(QString::fromLatin1(path_));
}

void HttpFile::OnConnection() {
    while (QTcpSocket* s = server_.nextPendingConnection()) {
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QTcpSocket::readyRead, this, [this, s] {
            // Peeking leaves the bytes in the socket, so a head that is still incomplete is seen
            // again from its start at the next readyRead.
            const QByteArray req = s->peek(4096);
            if (!req.contains("\r\n\r\n")) return;
            s->readAll();
            const QList<QByteArray> line = req.left(req.indexOf("\r\n")).split(' ');
            const bool ok = line.size() >= 2 && line[0] == "GET" && line[1] == path_;
            // The body is made afresh per request, and not at all for a 404.
            const QByteArray body = ok ? body_() : QByteArray("not found");
            s->write(QByteArray(ok ? "HTTP/1.1 200 OK" : "HTTP/1.1 404 Not Found") +
                     "\r\nContent-Type: text/xml\r\nContent-Length: " + QByteArray::number(body.size()) +
                     "\r\nConnection: close\r\n\r\n" + body);
            s->disconnectFromHost();
            // The answer is queued by now but may not have left yet.
            if (ok && served) served();
        });
    }
}
