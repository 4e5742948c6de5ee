#pragma once
// A loopback HTTP server for download tests: each path answers with a status, a body and, when asked,
// a pause before the body, a body dripped byte by byte or a redirect; it counts the requests it served.
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTcpServer>

class HttpTestServer : public QObject {
    Q_OBJECT
  public:
    struct Route {
        int status = 200;
        QByteArray body;
        int delayMs = 0;          // the headers go at once, the body after this pause
        int dripMs = 0;           // then one byte of it every dripMs
        QByteArray location = {}; // sent as the Location header (with a 3xx status: a redirect)
    };

    explicit HttpTestServer(QObject* parent = nullptr);
    bool Listen();
    quint16 Port() const { return server_.serverPort(); }
    QString Url(const QString& path) const;
    void Set(const QString& path, const Route& route) { routes_[path] = route; }
    int Requests() const { return requests_; }
    QString LastPath() const { return lastPath_; }

  private:
    void onConnection();

    QTcpServer server_;
    QHash<QString, Route> routes_;
    int requests_ = 0;
    QString lastPath_;
};
