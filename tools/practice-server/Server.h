#pragma once
// The practice server: one table on 127.0.0.1, the login check, and the client process it starts with
// the hall's command line.
#include "Adverts.h"
#include "Hall.h"
#include "MatchPlay.h"
#include "PrizePlay.h"
#include "Table.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <array>
#include <memory>
#include <random>

// 128 random bits as hexadecimal: a login ticket.
QByteArray FreshTicket();

class PracticeServer : public QObject {
    Q_OBJECT
  public:
    struct Options {
        Table::Options table;
        quint16 port = 0; // 0 = any free port
        bool startClient = true;
        bool robotClient = false;
        QString clientPath;
        QString roomTitle = QString::fromUtf8("练习房");
        QString hallTitle;     // the hall window's caption the server owns and tells the client (empty: none)
        QString windowCaption; // the client's caption in robot mode
        QByteArray ticket;     // empty: a fresh random one
        bool adverts = true;   // the login reply names an advert page served on loopback
        bool match = false;    // also run a one-table match (MatchPlay), played at the client's table
        int matchLeadSeconds = 25, matchRoundSeconds = 180;
        bool prizes = false; // goods, bets, the prize pool and winner lists (PrizePlay)
        bool cut = false;    // close the client's link at random moments of each hand (ServerCut.cpp)
        uint32_t cutSeed = 1;
    };

    explicit PracticeServer(const Options& options, QObject* parent = nullptr);
    ~PracticeServer() override;

    // Listens and, unless told not to, starts the client. False when the port cannot be opened.
    bool Start(QString* error);
    quint16 port() const;
    // The ticket the client logs in with.
    const QByteArray& ticket() const { return opt_.ticket; }
    // The command line the hall would hand the client.
    QString ClientCommandLine() const;
    const Table& table() const { return *table_; }
    Table& table() { return *table_; }
    // A new link that does not log in within this time is closed (tests shorten it).
    void SetLoginWait(int ms) { loginWaitMs_ = ms; }
    const MatchPlay* match() const { return match_.get(); }
    const PrizePlay* prizes() const { return prizes_.get(); }

    // Links the server cut under the client, and the reconnects that followed.
    int cuts() const { return cuts_; }
    int reconnects() const { return reconnects_; }

    struct Faults {
        int dropped = 0;    // the link to a logged-in client was lost
        int clientExit = 0; // the client process ended before the game did
    };
    const Faults& faults() const { return faults_; }
    QString FinalLine() const;

  signals:
    void Finished(int exitCode);

  private:
    bool StartMatch(QString* error);
    bool StartPrizes(QString* error);
    void OnConnection();
    bool Admit(QTcpSocket* s, const Wire::Frame& f);
    void OnData(QTcpSocket* s);
    void OnDisconnected(QTcpSocket* s);
    void OnTick();
    void OnClientFinished();
    void Finish();
    int64_t Now() const { return clock_.elapsed(); }
    // Watching (ServerWatch.cpp): the spectator's command line, the wait for its last hand to be shown,
    // and the summary of what it sent.
    QString WatchCommandLine() const;
    bool WatchShownToTheEnd();
    QString WatchLine() const;
    int64_t watchFinishedAt_ = -1;
    // Cutting the link (ServerCut.cpp): the frame goes to the client unless the link is being cut (false:
    // the client never gets it); what the client sent is logged line by line.
    bool WriteToClient(const Wire::Frame& f);
    enum CutMoment { kCutDeal, kCutPrompt, kCutClaim, kCutSettlement, kCutMoments };
    void PlanCuts();
    bool CutDue(CutMoment m);
    void CutLink(CutMoment m);
    void LogReceived(const Wire::Frame& f) const;
    struct CutPlan {
        int at = 0;   // the occurrence of the moment in the hand that is cut, 0 none
        int seen = 0; // occurrences so far in this hand
    };
    std::array<CutPlan, kCutMoments> cutPlan_{};
    std::mt19937 cutRng_;
    QTcpSocket* cutLink_ = nullptr; // the link being cut: it still reads until the client closes it
    int cuts_ = 0, reconnects_ = 0, linkNo_ = 0, plannedHand_ = -1;

    Options opt_;
    std::unique_ptr<Table> table_;
    QTcpServer listener_;
    QTcpSocket* client_ = nullptr;           // the logged-in link
    QHash<QTcpSocket*, QByteArray> pending_; // received bytes of a frame not yet whole, per link
    QProcess process_;
    QTimer tick_;
    QElapsedTimer clock_;
    Faults faults_;
    std::unique_ptr<HallStandIn> hall_;
    std::unique_ptr<AdvertPages> adverts_;
    // Starts the advert pages and prepares the client's settings for them (false: cannot).
    bool StartAdverts(QString* error);
    std::unique_ptr<MatchPlay> match_;
    std::unique_ptr<PrizePlay> prizes_;
    bool seated_ = false;
    bool finishing_ = false;
    int loginWaitMs_ = 10000;
};
