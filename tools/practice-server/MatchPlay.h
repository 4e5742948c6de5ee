#pragma once
// A one-table match for the practice server (--match): the configuration served over HTTP on loopback,
// announced with command 80, and the open match, clock, sign-up, list, state, places, ranking,
// champion and next round of one short round, on a timeline from the login. The round is played at the
// client's table, which the client's command line names as the match's table (kMatchId); between the
// round's hands command 47 gives the table's scores and places, and the table seats everyone again.
#include "HttpFile.h"
#include "Wire.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <vector>

class MatchPlay : public QObject {
    Q_OBJECT
  public:
    static constexpr uint32_t kMatchId = 1; // the match played at the client's table

    struct Options {
        int leadSeconds = 25;   // the round starts this long after the login
        int roundSeconds = 180; // and lasts this long
    };
    // One seat of the table: its account, the name shown in the ranking, its coins won so far.
    struct Seat {
        QByteArray account;
        QString nick;
        int64_t total = 0;
        bool client = false;
    };
    explicit MatchPlay(const Options& o, QObject* parent = nullptr);

    // Listens on 127.0.0.1 for the configuration download. False when no port is free.
    bool Listen(QString* error);
    QString ConfigUrl() const;
    static QByteArray ConfigXml();
    int Downloads() const { return downloads_; }

    // The client logged in at `now` (milliseconds of the server's clock).
    void Start(int64_t now);
    // Frames that are due; called from the server's tick.
    void Advance(int64_t now);
    // A client frame of the match family (72, 79, 81); false for any other.
    bool FromClient(const Wire::Frame& f, int64_t now);
    // A hand of the table ended: during the round the table's scores go before the next hand.
    void HandOver();
    void BeforeHand();

    std::function<void(const Wire::Frame&)> toClient;
    std::function<void(const QString&)> say;
    // The table: its four seats, whether it waits for its first hand, and its seating sent again.
    std::function<std::array<Seat, 4>()> seats;
    std::function<bool()> betweenHands;
    std::function<void()> reseat;
    int TableScoresSent() const { return tableScores_; }

  private:
    uint32_t ServerSeconds(int64_t now) const;
    void SendPlaces(bool final);
    void SendRanking();
    // The four seats in match order (score, then seat), scores counted from the round's start.
    struct Standing {
        Seat seat;
        int64_t score = 0;
    };
    std::vector<Standing> Standings() const;
    void SendTableScores();

    Options opt_;
    HttpFile http_;
    int downloads_ = 0;
    bool started_ = false;
    int64_t login_ = 0;
    uint32_t loginSecs_ = 0;  // the server's seconds at the login
    uint32_t roundStart_ = 0; // seconds
    int step_ = 0;
    int64_t nextPlaces_ = 0;
    bool signedUp_ = false;
    int entrants_ = 3;
    std::array<int64_t, 4> roundBase_{}; // the seats' totals when the round started
    bool tableDue_ = false;              // the table's scores wait for the hand under way to end
    int tableScores_ = 0;
    int64_t withdrawAt_ = 0; // when the sign-up to the withdrawn listed match is taken back; 0 none due
};
