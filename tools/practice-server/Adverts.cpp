/*
 * Serves two fixed HTML pages to a client on the same machine and prepares the folder that client
 * runs from. Start must succeed before Address is of use, since the port is known only once the
 * server listens. Each connection collects its own request bytes, gets one reply built by Reply
 * and is closed. ClientHome and CopyClientData work on files alone and need no running server.
 */
#include "Adverts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <memory>

namespace {

const char* const kAdvert =
    "<html><body style='margin:0;background:#1d5e3a;color:#ffe9a8;font:12px sans-serif;"
    "text-align:center'><div style='padding-top:18px'>练习桌<br>欢迎</div></body></html>";
const char* const kShuffle = "<html><body style='margin:0;background:#23354d;color:#fff;font:12px sans-serif;"
                             "text-align:center'><div style='padding-top:8px'>正在为您重新安排座位</div>"
                             "</body></html>";

// The path must match exactly, so "/advert?x=1" gets the 404 page, as does the empty path that
// OnConnection passes for anything but a GET.
QByteArray Reply(const QByteArray& path) {
    QByteArray body, status = "200 OK";
    if (path == "/advert")
        body = kAdvert;
    else if (path == "/advert.gamead")
        body = kShuffle;
    else {
        status = "404 Not Found";
        body = "<html><body>not found</body></html>";
    }
    // Content-Length counts the UTF-8 bytes of the body, not its characters.
    return "HTTP/1.1 " + status + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

AdvertPages::AdvertPages() {
    connect(&server_, &QTcpServer::newConnection, this, &AdvertPages::OnConnection);
}

bool AdvertPages::Start(QString* error) {
    // Port 0 lets the system pick a free port, which Address reads back.
    if (server_.listen(QHostAddress::LocalHost, 0)) return true;
    if (error) *error = server_.errorString();
    return false;
}

QByteArray AdvertPages::Address() const {
    return "http://127.0.0.1:" + QByteArray::number(server_.serverPort()) + "/advert";
}

void AdvertPages::OnConnection() {
    // One newConnection signal may stand for several waiting sockets, so the queue is drained.
    while (QTcpSocket* s = server_.nextPendingConnection()) {
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        // A request may arrive in pieces; the shared buffer lives as long as the lambda that holds
        // it.
        auto request = std::make_shared<QByteArray>();
        connect(s, &QTcpSocket::readyRead, s, [this, s, request] {
            request->append(s->readAll());
            // A request head larger than this is not one of ours.
            if (request->size() > 8192) {
                s->abort();
                return;
            }
            if (!request->contains("\r\n\r\n")) return;
            ++requests_;
            const QList<QByteArray> line = request->left(request->indexOf("\r\n")).split(' ');
            s->write(Reply(line.size() >= 2 && line[0] == "GET" ? line[1] : QByteArray()));
            // Closes only after the queued reply has been written.
            s->disconnectFromHost();
        });
    }
}

QString AdvertPages::ClientHome(QString* error) {
    QString home = qEnvironmentVariable("TESMOR_HOME");
    if (home.isEmpty()) {
        // The folder is deleted with home_, so it lasts as long as this object or until another
        // call replaces it.
        home_ = std::make_unique<QTemporaryDir>();
        if (!home_->isValid()) {
            if (error) *error = QStringLiteral("cannot make a program folder for the client");
            return {};
        }
        home = home_->path();
    }
    QFile f(QDir(home).filePath(QStringLiteral("settings.ini")));
    QByteArray text;
    if (f.open(QIODevice::ReadOnly)) text = f.readAll();
    f.close();
    // The search ignores case and covers the whole text; on a match the file stays untouched.
    if (text.toLower().contains("adverthost")) return home;
    // The settings section of the client, with the advert host put first.
    const int at = text.toLower().indexOf("[settings]");
    if (at >= 0) {
        const int lineEnd = text.indexOf('\n', at);
        // With "[settings]\r\nA=1" the line feed is at 11, so the entry goes in at 12, directly
        // below the header.
        text.insert(lineEnd < 0 ? text.size() : lineEnd + 1,
                    lineEnd < 0 ? "\r\nAdvertHost=127.0.0.1\r\n" : "AdvertHost=127.0.0.1\r\n");
    } else {
        text += "[settings]\r\nAdvertHost=127.0.0.1\r\n";
    }
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size()) {
        if (error) *error = QStringLiteral("cannot write the client's settings in %1").arg(home);
        return {};
    }
    return home;
}

void AdvertPages::CopyClientData(const QString& clientPath, const QString& home) {
    const QDir from = QFileInfo(clientPath).absoluteDir();
    for (const char* name : {"chat.ini", "rule.ini"}) {
        const QString to = QDir(home).filePath(QString::fromLatin1(name));
        if (!QFile::exists(to)) QFile::copy(from.filePath(QString::fromLatin1(name)), to);
    }
}
