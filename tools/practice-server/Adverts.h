#pragma once
// The practice table's advert service: two small pages on loopback HTTP, the advert panel's page and the
// page shown while the seats are shuffled (the same name with ".gamead"), and the client's settings that
// let it open pages of this host.
#include <QByteArray>
#include <QString>
#include <QTcpServer>
#include <QTemporaryDir>
#include <memory>

class AdvertPages : public QObject {
  public:
    AdvertPages();
    bool Start(QString* error);
    // The advert page's address for the login reply ("http://127.0.0.1:port/advert").
    QByteArray Address() const;
    int Requests() const { return requests_; }

    // The client's program folder: TESMOR_HOME when the caller set one, else a folder of this server's.
    // Its settings.ini gets AdvertHost = 127.0.0.1 unless it names an advert host already.
    QString ClientHome(QString* error);
    // The client reads its quick phrases and rules text from its program folder: a folder made for it
    // gets the copies that lie beside the client program (files already there stay).
    static void CopyClientData(const QString& clientPath, const QString& home);

  private:
    void OnConnection();
    QTcpServer server_;
    std::unique_ptr<QTemporaryDir> home_;
    int requests_ = 0;
};
