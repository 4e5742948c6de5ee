#pragma once
// tesmor-relay's core: accepts logins that carry a valid ticket, pairs two players' slots when each has
// asked for the other by name, and forwards format, option and frame messages between paired slots
// only (src/video/RELAY.md).
#include "video/RelayWire.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>
#include <vector>

class Relay : public QObject {
    Q_OBJECT
  public:
    struct Stats {
        int64_t forwarded = 0; // frames passed to a paired peer
        int64_t dropped = 0;   // frames for a slot without a peer, or to a peer that cannot keep up
        int64_t refused = 0;   // logins without a valid ticket, and links closed for broken messages
    };

    explicit Relay(QObject* parent = nullptr);
    ~Relay() override;

    // Tickets: "name ticket" lines (UTF-8, one a line). Read again when the file changes.
    void SetTicketFile(const QString& path) { ticketFile_ = path; }
    // Accepted logins of this process (tests and embedding).
    void AddTicket(const QString& name, const QByteArray& ticket) { tickets_.insert(name, ticket); }
    bool Listen(const QHostAddress& address, quint16 port, QString* error);
    quint16 port() const { return server_.serverPort(); }
    const Stats& stats() const { return stats_; }

  private:
    struct Session;
    struct Peer {
        Session* session = nullptr;
        uint8_t slot = 0;
    };
    struct Session {
        QTcpSocket* sock = nullptr;
        QByteArray in;
        QString name;
        bool loggedIn = false;
        QString wants[4]; // slot 1..3: the name asked for
        Peer peer[4];
    };

    void OnConnection();
    void OnData(Session* s);
    void Handle(Session* s, const RelayWire::Message& m);
    bool TicketOk(const QString& name, const QByteArray& ticket);
    void TryPair(Session* s, uint8_t slot);
    void Unpair(Session* s, uint8_t slot);
    void Close(Session* s);
    void Send(Session* s, const RelayWire::Message& m);
    void SendState(Session* s, uint8_t slot, int16_t state);

    QTcpServer server_;
    std::vector<std::unique_ptr<Session>> sessions_;
    QString ticketFile_;
    QDateTime ticketStamp_;
    QHash<QString, QByteArray> tickets_;
    QHash<QString, QByteArray> fileTickets_;
    Stats stats_;
};
