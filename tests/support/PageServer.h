#pragma once
// A loopback HTTP server for tests of the web panels: serves the pages it was given, 404 for any other
// path, and counts the requests (also by path). A held path is never answered.
#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTcpServer>

class PageServer : public QObject {
  public:
    PageServer();
    quint16 port() const { return server_.serverPort(); }
    // http://127.0.0.1:port + path
    QString Url(const QString& path) const;
    void Serve(const QString& path, const QByteArray& body,
               const QByteArray& type = QByteArrayLiteral("text/html; charset=utf-8")) {
        pages_[path] = body;
        types_[path] = type;
    }
    void Hold(const QString& path) { held_[path] = true; }
    int Requests() const { return requests_; }
    int Requests(const QString& path) const { return byPath_.value(path); }

  private:
    void onConnection();
    QTcpServer server_;
    QMap<QString, QByteArray> pages_, types_;
    QMap<QString, bool> held_;
    QMap<QString, int> byPath_;
    int requests_ = 0;
};
