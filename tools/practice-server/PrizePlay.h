#pragma once
// Goods and prizes for the practice server: the client's cigarettes (commands 85 and 86), purchases and
// bets (its command 93), the prize pool (95 mode 1), an own prize after a won hand with a bet (95 mode
// 7) and the winner lists (94). Without the match, the goods come from a small configuration of its own,
// served on loopback and announced with command 80.
#include "HttpFile.h"
#include "Wire.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <random>
#include <vector>

class PrizePlay : public QObject {
    Q_OBJECT
  public:
    struct Options {
        bool ownConfig = true; // announce the goods configuration (off when the match announces its own)
        int cigarettes = 20;   // owned at the login
        int64_t pool = 88000;  // the prize pool at the start
        uint32_t seed = 1;
        QString clientNick;
        // The client only watches (--watch): it owns its goods but has no seat, so it buys nothing,
        // stakes nothing and draws no prize; the watched seat bets and draws as the computer seat it is.
        bool spectator = false;
    };
    explicit PrizePlay(const Options& o, QObject* parent = nullptr);

    static constexpr int kPrice = 100; // gold per cigarette in both configurations (region 1)
    static constexpr int kReserve = 200;
    static QByteArray ConfigXml();
    bool Listen(QString* error);
    QString ConfigUrl() const;

    // The client logged in: the configuration (when it is ours) and the goods list.
    void Start();
    // A client frame of the prize family (93, 94, 95); false for any other.
    bool FromClient(const Wire::Frame& f);
    // A hand ended (winner -1: drawn): stakes taken, prizes drawn, the pool sent. A spectator's
    // clientSeat is a computer seat.
    void HandOver(int winner, int clientSeat);

    int cigarettes() const { return cigarettes_; }
    int bet() const { return bet_; }
    int64_t pool() const { return pool_; }

    std::function<void(const Wire::Frame&)> toClient;
    std::function<void(const QString&)> say;
    std::function<int64_t()> clientGold;        // the client's gold as the table holds it
    std::function<void(int64_t)> addClientGold; // and a change of it

  private:
    struct Record {
        uint32_t id = 0;
        QString name, note;
        uint32_t time = 0;
        uint32_t amount = 0;
        uint8_t kind = 255;
    };
    void SendCount();
    void SendPool();
    void Notice(const QString& text);
    void Coins(bool minus, int64_t amount, const QString& text);
    void AddRecord(const QString& name, uint32_t amount);

    Options opt_;
    HttpFile http_;
    std::mt19937 rng_;
    int cigarettes_ = 0;
    int bet_ = 1;
    int64_t pool_ = 0;
    uint32_t nextId_ = 100;
    std::vector<Record> records_; // oldest first
};
