#pragma once
// A one-table match for the practice server (--match): the configuration served over HTTP on loopback,
// announced with command 80, and the open match, clock, sign-up, list, state, places, ranking,
// champion and next round of one short round, on a timeline from the login.
#include "Wire.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <functional>
#include <vector>

class MatchPlay : public QObject {
    Q_OBJECT
  public:
    struct Options {
        int leadSeconds = 25;  // the round starts this long after the login
        int roundSeconds = 90; // and lasts this long
        QString clientNick;    // the client's name in the ranking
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

    std::function<void(const Wire::Frame&)> toClient;
    std::function<void(const QString&)> say;

  private:
    void OnHttp();
    uint32_t ServerSeconds(int64_t now) const;
    void SendPlaces(int64_t now, bool final);

    Options opt_;
    QTcpServer http_;
    int downloads_ = 0;
    bool started_ = false;
    int64_t login_ = 0;
    uint32_t loginSecs_ = 0;  // the server's seconds at the login
    uint32_t roundStart_ = 0; // seconds
    int step_ = 0;
    int64_t nextPlaces_ = 0;
    bool signedUp_ = false;
    int entrants_ = 3;
    int score_ = 0;
};
