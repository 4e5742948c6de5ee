#pragma once
// A loopback HTTP server for tests of the web panels: serves the pages it was given, 404 for any other
// path, and counts the requests (also by path). A held path is not answered until it is released.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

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
    // The requests of a held path waiting so far are answered, and so are later ones.
    void Release(const QString& path);
    int Requests() const { return requests_; }
    int Requests(const QString& path) const { return byPath_.value(path); }

  private:
    void onConnection();
    void answer(QTcpSocket* s, const QString& path);
    QTcpServer server_;
    QMap<QString, QByteArray> pages_, types_;
    QMap<QString, bool> held_;
    QMap<QString, QList<QPointer<QTcpSocket>>> waiting_;
    QMap<QString, int> byPath_;
    int requests_ = 0;
};
