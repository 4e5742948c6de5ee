#pragma once
// One file served over HTTP on 127.0.0.1 (a free port): a GET of its path answers 200 with the body, any
// other request 404; each answer closes the link.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <functional>

class HttpFile : public QObject {
  public:
    HttpFile(QByteArray path, std::function<QByteArray()> body, QObject* parent = nullptr);
    // False when no port is free.
    bool Listen(QString* error);
    QString Url() const;

    std::function<void()> served; // after each 200 answer

  private:
    void OnConnection();

    QTcpServer server_;
    QByteArray path_;
    std::function<QByteArray()> body_;
};
