#pragma once
// One practice table: four seats, three (or four) of them computer players, the client at one seat.
// The table decides what is legal, deals, draws, ranks claims, scores hands and drives the pauses.
// It owns no socket and no timer: the server feeds it the client's frames and the time, and sends
// what it emits; tests drive it the same way.
#include "Rules.h"
#include "Wire.h"

#include <QString>
#include <algorithm>
#include <functional>
#include <random>

class Table {
  public:
    struct Options {
        uint32_t seed = 1;
        int hands = 0;           // hands to play; 0 = no limit
        int clientSeat = 0;      // server seat index of the client; -1 = four computer seats
        double timeScale = 1.0;  // multiplies the table's own pauses (0 = none)
        int promptSeconds = 8;   // countdown the client is given for a decision
        int graceMs = 10000;     // extra wait before an unanswered prompt is played for the client
        int readyWaitMs = 30000; // wait for the client's ready after a hand
        bool autoStart = false;  // first hand without the client's ready (the client plays itself)
        // The client may be offered a chow: only a client that plays itself can take one (its table
        // shows a person no chow button).
        bool clientChows = true;
        bool watch = false; // the client only watches clientSeat: four computer seats (TableWatch.cpp)

        // Between hands: command 13 and its three pictures before each hand; the computer players
        // change seats.
        bool startCountdown = false;
        bool shuffle = false;
        bool props = false; // props allowed: details say so, each hand ends with command 46
        // The client's seat waits for the player while the link is down (prompt deadlines still run)
        // instead of being played by the computer.
        bool holdSeat = false;

        // Covered tiles (TableCover.cpp): after the deal each seat may cover four tiles, the client by
        // the offer of command 8.
        bool koupai = false;
        // About one hand in this many doubles its settlement by the second pair of dice (1: every
        // hand; 0: never).
        int diceDoubleEvery = 0;
        bool arrangeRobbedKong = false; // the first hand: ArrangeRobbedKong (tests)

        int robotChatEvery = 0; // a computer seat chats after about one discard in this many; 0 never
        QByteArray clientAccount = "player";
    };

    struct Stats {
        int hands = 0, wins = 0, drawn = 0, claims = 0;
        int refused = 0, unanswered = 0, missingReady = 0;
        int covers = 0, robbedKongs = 0, doubledHands = 0;
    };

    // Cover: after the deal, the seats decide on covering tiles (the client's offer open or not).
    enum class Phase { Waiting, Cover, Turn, Claims, HandOver, Finished };

    struct SeatState {
        QByteArray account;
        QString nick;
        std::vector<Rules::Tile> hand;
        std::vector<Rules::Meld> melds;
        std::vector<Rules::Tile> discards;
        int64_t gold = 10000;
        int64_t total = 0;
        bool ready = false;
        // Covered (koupai) tiles in covering order, four per group. They stay in `hand` and count for
        // it, but are never discarded; `coveredMelded` marks those that went into a meld since.
        std::vector<Rules::Tile> covered;
        std::vector<bool> coveredMelded;
        int CoverGroups() const { return int(covered.size() / 4); }
        // Concealed tiles that may be discarded: the hand less the covered tiles still in it.
        std::vector<Rules::Tile> FreeTiles() const;
    };

    explicit Table(const Options& options);

    std::function<void(const Wire::Frame&)> toClient; // a frame for the client (dropped without link)
    std::function<void(const QString&)> say;          // one summary line
    std::function<void(const QString&)> warn;         // a refused move, with its reason
    std::function<void(int winner)> handOver;         // after a hand's results (winner -1: drawn)
    std::function<void()> beforeHand;                 // just before a hand is dealt
    // Gold spent or won beside the game (the practice prizes).
    void AddGold(int seat, int64_t delta) {
        SeatState& s = seats_[size_t(seat & 3)];
        s.gold = std::max<int64_t>(0, s.gold + delta);
    }

    // The client logged in: seat identities, player details, then the first hand when ready.
    void Seat(int64_t now);
    void FromClient(const Wire::Frame& f, int64_t now);
    // Runs everything that is due by `now`.
    void Advance(int64_t now);
    int64_t NextWake() const { return wakeAt_; }
    // Without a link the client's seat is played by the computer (or held, with holdSeat); once it is
    // back, and the frames the client queued meanwhile are in, the client is sent the table as it stands
    // (TableRejoin.cpp).
    void SetClientLinked(bool linked, int64_t now);
    // The seating again (identities, details, the computer seats' ready marks), as after a seat shuffle.
    void SeatAgain();
    // A frame for the client that never reached it (the server cut the link under it).
    void ClientMissed(const Wire::Frame& f);
    bool rejoinPending() const { return rejoinAt_ >= 0; }

    Phase phase() const { return phase_; }
    const Options& options() const { return opt_; }
    const Stats& stats() const { return stats_; }
    const SeatState& seat(int i) const { return seats_[size_t(i & 3)]; }
    int wallLeft() const { return tail_ - head_; }
    Rules::Tile wild() const { return wild_; }
    int dealer() const { return dealer_; }
    int handNo() const { return handNo_; } // the hand under way or the last one, from 1
    int turn() const { return turn_; }
    int clientSeat() const { return opt_.clientSeat; }
    bool promptOpen() const { return promptOpen_; }
    int promptBits() const { return promptBits_; }
    uint8_t serial() const { return serial_; }
    // Tests arrange the next hand: the wall is used in order from `tiles`, the rest of the set after them
    // (or, with `whole`, the wall is exactly `tiles`).
    void SetNextWall(const std::vector<Rules::Tile>& tiles, Rules::Tile wild, bool whole = false) {
        nextWall_ = tiles;
        nextWild_ = wild;
        nextWhole_ = whole;
    }
    void SetDealer(int seat) { dealer_ = seat & 3; }
    // A first hand in which the seat after the client's punges, adds the kong later and the client can
    // rob it: the dealer and the wall (TableRob.cpp). For the end-to-end test.
    void ArrangeRobbedKong();
    // The hand's dice doubling: the factor (the second pair of dice), 0 when the hand is not doubled.
    int diceFactor() const { return diceFactor_; }
    bool coverOffered() const { return coverOffered_; }
    bool robbing() const { return robbing_; }

    static uint8_t Bit(int seat) { return uint8_t(1 << (seat & 3)); }

    // Watching (TableWatch.cpp): what the spectator sent, and the table picture of the hand under way.
    struct WatchCounts {
        int frames = 0, keepAlives = 0, others = 0;
        bool joinedUnderWay = false; // the spectator was shown the table picture of a hand under way
    };
    const WatchCounts& watchCounts() const { return watch_; }
    // With beforeOpenDiscard the discard of an open claim window is shown still in its seat's hand.
    std::array<Wire::Frame, 4> SnapshotFrames(bool beforeOpenDiscard = false) const;

  private:
    enum class Step {
        None,
        StartHand,
        RobotTurn,
        ClientTurnDeadline,
        ClientClaimDeadline,
        RobotsReady,
        ClientReadyDeadline,
        Countdown,
        Reseat,
        ClientCoverDeadline
    };
    struct Answer {
        int kind = 0; // 0 none yet
        std::array<Rules::Tile, 2> chow{};
    };
    struct Kong {
        int seat = 0;
        int type = 0; // 1 on a discard, 2 added to a pung, 3 concealed
    };

    bool IsComputer(int seat) const;
    void Send(const Wire::Frame& f);
    void Schedule(int64_t at, Step step);
    int64_t Pause(int ms, int64_t now) const;
    void Refuse(const QString& why);

    void StartHand(int64_t now);
    // Between hands: the next hand is due in ms, after a seat shuffle and the start countdown when those
    // are on.
    void ScheduleNextHand(int64_t now, int ms);
    bool NextHandScheduled() const;
    void StartCountdown(int64_t now);
    void Reseat(int64_t now);
    void SendSeating();
    void DrawFor(int seat, bool fromTail);
    void BeginTurn(int seat, bool afterClaim, int64_t now);
    void RobotTurn(int64_t now);
    void ClientTurnFrame(const Wire::Frame& f, int64_t now);
    void PlayForClient(int64_t now);
    void Discard(int seat, Rules::Tile t, int64_t now);
    void TurnKong(int seat, int kind, Rules::Tile t, int coveredUsed, int64_t now);
    void OpenClaims(int64_t now);
    void ClientClaimFrame(const Wire::Frame& f, int64_t now);
    void ResolveClaims(int64_t now);
    void NextTurn(int seat, int64_t now);
    void Win(int winner, int discarder, int64_t now);
    void Drawn(int64_t now);
    void SendPropsScore();
    void EndHand(int64_t now);
    void RobotsReady(int64_t now);
    void MarkReady(int seat, int64_t now);
    // Chat (Chat.cpp): the client's line relayed to every seat; now and then a computer seat's line.
    void ChatFromClient(const Wire::Frame& f);
    void MaybeRobotChat(int seat);
    // Covered tiles (TableCover.cpp): the round after the deal, the client's answer, melds that use
    // covered tiles, and the reveal of every hand at the end.
    void CoverRound(int64_t now);
    void ClientCoverFrame(const Wire::Frame& f, int64_t now);
    void Cover(int seat, const std::vector<Rules::Tile>& four);
    int TakeForMeld(int seat, Rules::Tile t, int n);
    bool MayDiscard(int seat, Rules::Tile t) const;
    std::vector<Rules::Tile> Discardable(int seat) const;
    void FilterChows(int seat, Rules::ClaimOptions& o) const;
    void Reveal(int winner, bool selfDraw);
    // Robbing a kong (TableRob.cpp): the claim window on the tile of an added kong.
    bool OpenRobbing(int seat, Rules::Tile t, int64_t now);
    void ResolveRobbing(int best, int64_t now);
    // Watching (TableWatch.cpp).
    void WatchJoin(int64_t now);
    void WatchFrame(const Wire::Frame& f);
    void WatchOwe(const Wire::Frame& f);
    // The hand under way as a newcomer sees it: 41, 4 and the four command-40 frames.
    void SendTablePicture(bool beforeOpenDiscard = false);
    // Reconnecting (TableRejoin.cpp).
    void Rejoin(int64_t now);
    void RejoinIfDue(int64_t now);
    // After the table picture: every other seat's covering again (its reveal needs the count); the
    // client's own covering cannot be laid again on its table, so its tiles are free from here on.
    void SendCoversAgain();
    void SendEndAgain(int64_t now);
    void FreeClientCover();

    Options opt_;
    std::mt19937 rng_;
    std::mt19937 chatRng_; // apart from rng_, so chat never changes the deals of a seed
    std::array<SeatState, 4> seats_;
    Stats stats_;
    Phase phase_ = Phase::Waiting;
    Step step_ = Step::None;
    int64_t wakeAt_ = -1;
    bool linked_ = false;

    std::vector<Rules::Tile> wall_, nextWall_;
    Rules::Tile nextWild_ = 0;
    bool nextWhole_ = false;
    int head_ = 0, tail_ = 0;
    int dealer_ = 0, turn_ = 0, handNo_ = 0, claimsThisHand_ = 0;
    Rules::Tile wild_ = 0, indicator_ = 0;
    std::vector<Kong> kongs_;

    // The turn: the drawn tile (0 after a claim), whether it came from the wall's tail after a kong.
    Rules::Tile drawn_ = 0;
    bool fromKong_ = false;
    bool afterClaim_ = false;
    Rules::TurnOptions turnOptions_;

    // The open prompt of the client.
    bool promptOpen_ = false;
    int promptBits_ = 0;
    uint8_t serial_ = 0;

    // The claim window on a discard.
    Rules::Tile discardTile_ = 0;
    int discarder_ = 0;
    std::array<Rules::ClaimOptions, 4> claimOptions_;
    std::array<Answer, 4> answers_;
    int64_t handEndAt_ = 0; // the client's ready is awaited from here (a rejoin's end again: from then)

    // Watching: the hand's dice (sent again to a spectator who joins), frames held back while the
    // spectator joins, what the spectator sent, and the display time its last frames still need.
    std::array<int, 4> dice_{};

    // Covered tiles: the seat (counted from the dealer) whose decision is next, the client's open offer.
    int coverNext_ = 0;
    bool coverOffered_ = false;
    // Robbing: the claim window is on an added kong's tile; the seat robbed once a win took it.
    bool robbing_ = false;
    int robbedSeat_ = -1;
    // Dice doubling: its own generator, so the deals of a seed stay as they were.
    std::mt19937 diceRng_;
    int diceFactor_ = 0;
    bool quiet_ = false;
    WatchCounts watch_;
    mutable int64_t watchOwedMs_ = 0;

    // The frames a reconnecting client queued reach the table within this time of the reconnect reply.
    static constexpr int kRejoinSettleMs = 500;
    static constexpr int kCoverAnswerMs = 5000; // the client's countdown for a koupai offer
    // Reconnecting: when the table picture is due, what the client missed, and the hand's end as sent.
    bool seated_ = false;
    int64_t rejoinAt_ = -1;
    bool promptDelivered_ = false; // the open prompt reached the client
    bool seatingOwed_ = false;     // a seating went out while the client was away
    bool recordEnd_ = false;
    bool endMissed_ = false;           // part of the hand's end never reached the client
    bool endReplaying_ = false;        // the hand's end is being sent again to a rejoining client
    size_t endDelivered_ = 0;          // the leading frames of handEnd_ that reached the client
    std::vector<Wire::Frame> handEnd_; // results, settlement and continue prompt of the last hand
    std::vector<Wire::Frame> reveal_;  // the last hand's reveal (command 15), sent again with its end
    // The seat that won the last hand on a discard (-1 none) and that tile: the reveal leaves it out of
    // the hand, and so does the picture of the hand's end.
    int wonDiscardSeat_ = -1;
    Rules::Tile wonDiscard_ = 0;
};
