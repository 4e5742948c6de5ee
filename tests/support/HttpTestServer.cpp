#include "support/HttpTestServer.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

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
            const Route r = routes_.value(path, Route{404, QByteArray("not found"), 0});
            const QByteArray head =
                QByteArray("HTTP/1.1 ") + QByteArray::number(r.status) +
                (r.status == 200   ? " OK"
                 : r.status == 404 ? " Not Found"
                                   : " Error") +
                "\r\nContent-Type: text/xml\r\nContent-Length: " + QByteArray::number(r.body.size()) +
                "\r\nConnection: close\r\n\r\n";
            s->write(head);
            QPointer<QTcpSocket> guard(s);
            auto body = [guard, r] {
                if (!guard) return;
                guard->write(r.body);
                guard->disconnectFromHost();
            };
            if (r.delayMs > 0)
                QTimer::singleShot(r.delayMs, s, body);
            else
                body();
        });
    }
}
