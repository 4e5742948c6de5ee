#pragma once
// P2PSocket on the relay (RELAY.md): one TCP link to tesmor-relay on RelayHost:RelayPort carries the
// login and the three peer slots. Qt Core and Network only, so the practice server's video seat uses it
// too. Events are called on the thread that owns the socket (the UI thread in the client).
#include "video/RelayWire.h"
#include "video/VCapShow.h"

#include <QObject>
#include <QTcpSocket>
#include <algorithm>

class RelaySocket : public QObject, public P2PSocket {
    Q_OBJECT
  public:
    explicit RelaySocket(QObject* parent = nullptr);
    ~RelaySocket() override;

    QString UserID(int16_t slot) override;
    int16_t UserState(int16_t slot) override;
    int16_t UserCount() override { return count_; }
    void UserCount_Let(int16_t n) override;
    void Login(const QString& name) override;
    void Logout() override;
    void RequestUser(int16_t slot, const QString& name) override;
    void DropUser(int16_t slot) override;
    void SendFormat(int16_t slot, int32_t format) override;
    void SendOption(int16_t slot, int16_t option) override;
    void SendFrame(int16_t slot, const QByteArray& frame) override;

    // The login ticket the relay checks with the name (the ticket of the game server's login).
    QByteArray Ticket;
    // The last format and option a peer sent on a slot.
    int32_t PeerFormat(int16_t slot) const { return valid(slot) ? format_[slot] : 0; }
    int16_t PeerOption(int16_t slot) const { return valid(slot) ? option_[slot] : 0; }
    bool LoggedIn() const { return loggedIn_; }
    // Frames sent and dropped because their slot was not connected (bench and tests).
    int FramesSent = 0;

  private:
    bool valid(int16_t slot) const { return slot >= 1 && slot <= count_ && slot <= 3; }
    void send(const RelayWire::Message& m);
    void sendValue(uint8_t type, int16_t slot, int32_t value);
    void onConnected();
    void onReadyRead();
    void onDisconnected();
    void setState(int16_t slot, int16_t state);

    QTcpSocket sock_;
    QByteArray in_;
    QString name_;
    bool loggedIn_ = false;
    int16_t count_ = 3;
    QString id_[4];
    int16_t state_[4] = {};
    int32_t format_[4] = {};
    int16_t option_[4] = {};
};
