/*
 * Plays hands of a four-seat tile game as a state machine that never reads a clock: callers pass
 * the time in. Advance runs the one scheduled step when it is due, and FromClient brings the
 * client's answers. A hand runs from StartHand through DrawFor and BeginTurn to Discard,
 * OpenClaims and ResolveClaims, then on to the next turn, until Win or Drawn hands over to
 * EndHand. The next hand waits until the four seats are ready. Frames leave through Send, which
 * also deals with those that cannot be delivered.
 */
#include "Table.h"

#include "Robot.h"

#include <algorithm>
#include <cmath>

using Rules::Tile;

namespace {

// Named by the wind the client shows for the seat: seat bits 1, 2, 4, 8 are 北, 西, 南, 东.
const char* const kRobotNicks[] = {"电脑北", "电脑西", "电脑南", "电脑东"};
// Indexed by seat. SendSeating reads the sex from the first letter: "w" gives 0, anything else 1.
const char* const kRobotFaces[] = {"m2", "w3", "m5", "w6"};
constexpr int kBase = 100; // coins per unit at this table

} // namespace

// Chat and dice doubling have generators of their own, so switching them on leaves the dice and
// walls of a seed as they were.
Table::Table(const Options& options)
    : opt_(options), rng_(options.seed), chatRng_(options.seed ^ 0x5eed), diceRng_(options.seed ^ 0xd1ce) {
    // Seat -1 is valid and means four computer players; anything else outside 0 to 3 becomes seat
    // 0.
    if (opt_.clientSeat < -1 || opt_.clientSeat > 3) opt_.clientSeat = 0;
    if (opt_.promptSeconds < 2) opt_.promptSeconds = 2; // the client lifts a shorter countdown to 8 s
    for (int i = 0; i < 4; ++i) {
        SeatState& s = seats_[size_t(i)];
        if (i == opt_.clientSeat && !opt_.watch) {
            s.account = opt_.clientAccount;
            s.nick = QString::fromLatin1(opt_.clientAccount);
        } else {
            // Numbered by seat, so seat 2 is robot3, and the client's seat leaves a gap in the
            // numbers.
            s.account = "robot" + QByteArray::number(i + 1);
            s.nick = QString::fromUtf8(kRobotNicks[i]);
        }
    }
    dealer_ = int(rng_() % 4);
    if (opt_.arrangeRobbedKong) ArrangeRobbedKong();
}

// The answer can change in the middle of a hand: the client's seat turns into a computer seat when
// its link goes, unless holdSeat keeps it waiting. With watch on, all four are computer seats.
bool Table::IsComputer(int seat) const {
    return seat != opt_.clientSeat || (!linked_ && !opt_.holdSeat) || opt_.watch;
}

void Table::Send(const Wire::Frame& f) {
    if (quiet_) return;
    if (opt_.watch) WatchOwe(f);
    // While recordEnd_ is set, the frames that close a hand are also kept in handEnd_.
    // endDelivered_ tells how many of them, from the front, went out; it stands still once
    // endMissed_ is set.
    if (recordEnd_) handEnd_.push_back(f);
    if (f[3] == Wire::kPrompt && f[7] != 0) promptDelivered_ = true;
    // A link that is up but still rejoining gets nothing here either, so frames of the running
    // game cannot arrive ahead of the rejoin.
    if (linked_ && rejoinAt_ < 0 && toClient)
        toClient(f);
    else
        ClientMissed(f);
    if (recordEnd_ && !endMissed_) endDelivered_ = handEnd_.size();
}

// Only one step is pending at a time and a new call replaces it. That is how an answer cancels its
// deadline: a client's discard leads to another Schedule, which overwrites ClientTurnDeadline. A
// time of -1 means nothing is pending.
void Table::Schedule(int64_t at, Step step) {
    wakeAt_ = at;
    step_ = step;
}

// With timeScale 0.5 a pause of 700 ms becomes 350 ms, but if 900 ms are owed to a spectator it
// becomes 900. The debt is cleared once it has been used. The client's own deadlines are not
// computed here and so are not scaled.
int64_t Table::Pause(int ms, int64_t now) const {
    int64_t d = int64_t(std::llround(std::max(0.0, opt_.timeScale) * ms));
    // A spectator's client shows each discard and claim for a while: the table waits for it.
    d = std::max(d, watchOwedMs_);
    watchOwedMs_ = 0;
    return now + d;
}

// Each refusal also counts as a fault in the server's exit code.
void Table::Refuse(const QString& why) {
    ++stats_.refused;
    if (warn) warn(QStringLiteral("refused: seat %1: %2").arg(opt_.clientSeat).arg(why));
}

void Table::Seat(int64_t now) {
    seated_ = true;
    SendSeating();
    // The phase must be set before the seats are marked ready, because MarkReady schedules a hand
    // only while waiting or between hands.
    phase_ = Phase::Waiting;
    for (int i = 0; i < 4; ++i)
        if (i != opt_.clientSeat || opt_.watch) MarkReady(i, now);
    // Starts without the client's ready. When all four seats are computers, MarkReady has already
    // scheduled the hand after 1000 ms, and this replaces it with 3000.
    if (opt_.autoStart || opt_.clientSeat < 0) ScheduleNextHand(now, 3000);
    if (opt_.watch) WatchJoin(now);
}

void Table::SendSeating() {
    // A spectator is not seated: it learns the seats from the players' details alone.
    for (int i = 0; i < 4 && !opt_.watch; ++i)
        Send(Wire::PlayerName(Bit(i), seats_[size_t(i)].account));
    for (int pass = 0; pass < 2; ++pass) {
        // The client's own details first (seat byte 15), then the others by their seat bits.
        for (int i = 0; i < 4; ++i) {
            bool own = i == opt_.clientSeat && !opt_.watch;
            if (own != (pass == 0)) continue;
            const SeatState& s = seats_[size_t(i)];
            Wire::Details d;
            d.account = s.account;
            d.nick = s.nick;
            d.face = own ? QByteArray("m1") : QByteArray(kRobotFaces[i]);
            d.sex = d.face.startsWith('w') ? 0 : 1;
            d.area = QString::fromUtf8("本地");
            d.title = QString::fromUtf8("新手");
            d.rank = QString::fromUtf8("练习");
            d.gold = s.gold;
            d.score = 0;
            // Follows the seat, not the player who was swapped into it; seat 2 is 1002. The
            // spectator's command line names the watched player by this number.
            d.userNo = uint32_t(1000 + i);
            d.props = opt_.props;
            Send(Wire::UserInfo(own ? 15 : Bit(i), d));
        }
    }
}

// Repeats names, details and ready marks for the client's display only: no ready flag changes and
// nothing is scheduled, so Reseat can schedule the next step itself.
void Table::SeatAgain() {
    SendSeating();
    for (int i = 0; i < 4; ++i)
        if (IsComputer(i)) Send(Wire::Ready(seats_[size_t(i)].account));
}

void Table::MarkReady(int seat, int64_t now) {
    SeatState& s = seats_[size_t(seat)];
    // A repeated ready is ignored, so it neither sends a second frame nor pushes back a hand
    // already scheduled.
    if (s.ready) return;
    s.ready = true;
    Send(Wire::Ready(s.account));
    if (phase_ != Phase::Waiting && phase_ != Phase::HandOver) return;
    for (const SeatState& x : seats_)
        if (!x.ready) return;
    // Reached only by the last seat to become ready.
    ScheduleNextHand(now, 1000);
}

// Resets the per-hand state, prepares the wall, sends the opening frames and deals. It ends in the
// dealer's first turn, or in CoverRound when koupai is on.
void Table::StartHand(int64_t now) {
    if (beforeHand) beforeHand();
    ++handNo_;
    claimsThisHand_ = 0;
    kongs_.clear();
    for (SeatState& s : seats_) {
        s.hand.clear();
        s.melds.clear();
        s.discards.clear();
        s.covered.clear();
        s.coveredMelded.clear();
        s.ready = false;
    }
    robbing_ = false;
    robbedSeat_ = -1;
    coverOffered_ = false;
    std::array<int, 4> dice;
    for (int& d : dice)
        d = int(rng_() % 6) + 1;
    dice_ = dice;
    indicator_ = Rules::TileOfKind(int(rng_() % Rules::kKinds));
    wild_ = Rules::WildAfter(indicator_);
    wall_ = Rules::ShuffledWall(rng_);
    if (!nextWall_.empty()) {
        // An arranged wall: the given tiles first, the rest of the set after them.
        std::vector<Tile> rest = wall_;
        // Each given tile is taken out of the shuffled wall before the lists are joined, so the
        // set does not hold it once too often.
        for (Tile t : nextWall_)
            Rules::TakeTile(rest, t);
        wall_ = nextWall_;
        // The deal takes 4 x 13 = 52 tiles and the dealer's first draw one more. An arranged wall
        // shorter than 53 is therefore filled up even when nextWhole_ asks for it alone.
        if (!nextWhole_ || wall_.size() < 53) wall_.insert(wall_.end(), rest.begin(), rest.end());
        if (wall_.size() > size_t(Rules::kWallSize)) wall_.resize(Rules::kWallSize);
        wild_ = nextWild_;
        nextWall_.clear();
    }
    // Ordinary draws move head_ up from the front and kong replacements move tail_ down from the
    // back; the tiles between them are still to be drawn.
    head_ = 0;
    tail_ = int(wall_.size());

    // WriteToClient takes this frame with a new hand number as the start of a hand and plans its
    // cuts then. It has to follow the rise of handNo_ and precede the deal frames.
    Send(Wire::SetJoker(Bit(dealer_), dice[0], dice[1], wild_, indicator_));
    const bool doubled = opt_.diceDoubleEvery > 0 && diceRng_() % uint32_t(opt_.diceDoubleEvery) == 0;
    // The last two dice give the factor: 3 and 5 make this hand's payments eightfold. Zero means
    // no doubling.
    diceFactor_ = doubled ? dice[2] + dice[3] : 0;
    if (doubled) {
        ++stats_.doubledHands;
        if (say) say(QStringLiteral("dice doubling: hand %1 x%2").arg(handNo_).arg(diceFactor_));
    }
    Send(Wire::NewHand(Bit(dealer_), dice, doubled));
    // Three rounds of four tiles and one single tile per seat, from the dealer on.
    for (int round = 0; round < 4; ++round)
        for (int k = 0; k < 4; ++k) {
            // The hands are filled completely before any deal frame goes out, because the client's
            // tiles can be sorted only once its 13 are known.
            SeatState& s = seats_[size_t((dealer_ + k) % 4)];
            for (int n = 0; n < (round < 3 ? 4 : 1); ++n)
                s.hand.push_back(wall_[size_t(head_++)]);
        }
    // The client keeps dealt tiles in the slots they arrive in, so its tiles go out in its own order.
    std::vector<Tile> own;
    if (opt_.clientSeat >= 0) {
        own = seats_[size_t(opt_.clientSeat)].hand;
        std::sort(own.begin(), own.end(), Rules::ClientOrderLess);
    }
    for (int round = 0; round < 3; ++round)
        for (int k = 0; k < 4; ++k) {
            int s = (dealer_ + k) % 4;
            // Other seats' tiles go out as zeros, so the client is never told what they hold.
            std::array<uint8_t, 4> t{};
            if (s == opt_.clientSeat)
                for (int n = 0; n < 4; ++n)
                    t[size_t(n)] = own[size_t(round * 4 + n)];
            Send(Wire::Deal(Bit(s), t));
        }
    for (int k = 0; k < 4; ++k) {
        int s = (dealer_ + k) % 4;
        // The three rounds used own[0] to own[11]; index 12 is the thirteenth and last dealt tile.
        Send(Wire::Draw(Bit(s), s == opt_.clientSeat ? own[12] : 0));
    }
    if (opt_.koupai) {
        coverNext_ = 0;
        CoverRound(now);
        return;
    }
    phase_ = Phase::Turn;
    // The dealer's fourteenth tile, after which its turn ends in a discard like any other.
    DrawFor(dealer_, false);
    BeginTurn(dealer_, false, now);
}

// Takes a tile without looking whether one is left, so the caller has to be sure of it, as
// NextTurn is. fromTail marks a kong replacement; Win doubles the payment for a self-draw on such
// a tile.
void Table::DrawFor(int seat, bool fromTail) {
    Tile t = fromTail ? wall_[size_t(--tail_)] : wall_[size_t(head_++)];
    seats_[size_t(seat)].hand.push_back(t);
    drawn_ = t;
    fromKong_ = fromTail;
    Send(Wire::Draw(Bit(seat), seat == opt_.clientSeat ? t : 0));
}

void Table::BeginTurn(int seat, bool afterClaim, int64_t now) {
    phase_ = Phase::Turn;
    turn_ = seat;
    afterClaim_ = afterClaim;
    const SeatState& s = seats_[size_t(seat)];
    if (afterClaim) {
        // No tile was drawn, so the old one is forgotten. PlayForClient would otherwise take it
        // for this turn's draw and throw it.
        drawn_ = 0;
        turnOptions_ = Rules::TurnOptions{}; // after a chow or pung only a discard is due
    } else {
        turnOptions_ = Rules::OptionsOnTurn(s.hand, s.melds, wild_, wallLeft() > 0);
    }
    if (!IsComputer(seat)) {
        // The number goes out with the prompt and has to come back in byte 7 of the answer. Zero
        // is skipped because it marks prompts that nobody answers, such as those for computer
        // seats.
        if (++serial_ == 0) serial_ = 1;
        promptOpen_ = true;
        promptBits_ = turnOptions_.Bits();
        Send(Wire::Prompt(Bit(seat), serial_, promptBits_, opt_.promptSeconds));
        // The grace lets an answer sent at the last second still arrive: 10 s with 1500 ms of
        // grace gives a deadline 11.5 s from now.
        Schedule(now + opt_.promptSeconds * 1000 + opt_.graceMs, Step::ClientTurnDeadline);
    } else {
        promptOpen_ = false;
        Send(Wire::Prompt(Bit(seat), 0, 0, opt_.promptSeconds)); // the clock beside that seat
        Schedule(Pause(700, now), Step::RobotTurn);
    }
}

void Table::RobotTurn(int64_t now) {
    int s = turn_;
    Robot::TurnChoice c = Robot::OnTurn(Discardable(s), wild_, turnOptions_);
    // A discarder of -1 tells Win that the tile was self-drawn.
    if (c.kind == Rules::kWin)
        Win(s, -1, now);
    else if (c.kind == Rules::kKongConcealed || c.kind == Rules::kKongAdded)
        TurnKong(s, c.kind, c.tile, -1, now);
    else
        Discard(s, c.tile, now);
}

// Moves for a client that did not answer or answered wrongly. It never wins or claims on the
// client's behalf: on a turn it throws the drawn tile if that is allowed, else the tile the robot
// would choose, and on an open claim it passes.
void Table::PlayForClient(int64_t now) {
    promptOpen_ = false;
    int c = opt_.clientSeat;
    if (phase_ == Phase::Turn && turn_ == c) {
        Tile t = drawn_ != 0 && MayDiscard(c, drawn_) ? drawn_ : Robot::ChooseDiscard(Discardable(c), wild_);
        Discard(c, t, now);
    } else if (phase_ == Phase::Claims) {
        answers_[size_t(c)].kind = Rules::kPass;
        ResolveClaims(now);
    }
}

void Table::ClientTurnFrame(const Wire::Frame& f, int64_t now) {
    int c = opt_.clientSeat;
    if (f[3] == Wire::kClaim) {
        int kind = Wire::Low(f, 0);
        Tile t = Wire::TileOf(Wire::Low(f, 3));
        const auto& o = turnOptions_;
        // The prompt stays open and its deadline keeps running, so the discard can still answer
        // the same number.
        if (kind == Rules::kPass) return; // the discard follows
        promptOpen_ = false;
        if (kind == Rules::kWin && o.win) {
            Win(c, -1, now);
        } else if (kind == Rules::kKongConcealed &&
                   std::find(o.concealedKongs.begin(), o.concealedKongs.end(), t) != o.concealedKongs.end()) {
            TurnKong(c, kind, t, f[17], now);
        } else if (kind == Rules::kKongAdded &&
                   std::find(o.addedKongs.begin(), o.addedKongs.end(), t) != o.addedKongs.end()) {
            TurnKong(c, kind, t, f[17], now);
        } else {
            Refuse(QStringLiteral("claim %1 (tile 0x%2) not offered on its turn")
                       .arg(kind)
                       .arg(t, 2, 16, QChar('0')));
            // The prompt is already closed, so the table moves at once instead of leaving the turn
            // open after a wrong answer.
            PlayForClient(now);
        }
        return;
    }
    Tile t = Wire::TileOf(Wire::Low(f, 3));
    promptOpen_ = false;
    if (MayDiscard(c, t)) {
        Discard(c, t, now);
    } else {
        Refuse(QStringLiteral("discard of tile 0x%1, not in the hand or covered").arg(t, 2, 16, QChar('0')));
        PlayForClient(now);
    }
}

void Table::Discard(int seat, Tile t, int64_t now) {
    SeatState& s = seats_[size_t(seat)];
    Rules::TakeTile(s.hand, t);
    s.discards.push_back(t);
    promptOpen_ = false;
    Send(Wire::Discard(Bit(seat), t));
    MaybeRobotChat(seat);
    // OpenClaims, ResolveClaims and Win work from these two fields, so they have to be set before
    // the claims open.
    discardTile_ = t;
    discarder_ = seat;
    OpenClaims(now);
}

// `clientCovered`: the covered-tile count of the client's own frame (byte 17), -1 for a computer seat;
// the table takes covered tiles first, as the client does, and tells the others what it took.
void Table::TurnKong(int seat, int kind, Tile t, int clientCovered, int64_t now) {
    SeatState& s = seats_[size_t(seat)];
    promptOpen_ = false;
    int covered = 0;
    if (kind == Rules::kKongConcealed) {
        // Four tiles leave the hand for a concealed kong, but only one for an added kong, whose
        // other three already lie in the pung.
        covered = TakeForMeld(seat, t, 4);
        s.melds.push_back({Rules::kKongConcealed, t});
        // The number is the kong's type for the payment in Win: 3 concealed, 2 added to a pung, 1
        // on a discard. Type 3 costs each other seat 200 coins, the rest 100.
        kongs_.push_back({seat, 3});
    } else {
        covered = TakeForMeld(seat, t, 1);
        for (Rules::Meld& m : s.melds)
            if (m.kind == Rules::kPung && m.tile == t) {
                m.kind = Rules::kKongAdded;
                break;
            }
        kongs_.push_back({seat, 2});
    }
    // A difference is only reported: the table's count stands and goes to the client, and the note
    // is not a refusal.
    if (clientCovered >= 0 && clientCovered != covered && warn)
        warn(QStringLiteral("note: the client's kong counts %1 covered tiles, the table %2")
                 .arg(clientCovered)
                 .arg(covered));
    ++stats_.claims;
    ++claimsThisHand_;
    Send(Wire::Claim(Bit(seat), kind, t, t, t, covered));
    // Another seat may win on the tile added to a pung: the kong is then robbed.
    if (kind == Rules::kKongAdded && OpenRobbing(seat, t, now)) return;
    // The replacement tile comes from the tail. When robbing is open this line is not reached yet,
    // since the kong may still be lost.
    DrawFor(seat, true);
    BeginTurn(seat, false, now);
}

// Collects an answer from the three other seats. Computer seats decide at once, but their answers
// stay in answers_ until the client has answered too, so its claim can still outrank theirs.
void Table::OpenClaims(int64_t now) {
    phase_ = Phase::Claims;
    bool wallLeft = this->wallLeft() > 0;
    int client = -1;
    for (int d = 1; d <= 3; ++d) {
        int s = (discarder_ + d) % 4;
        auto& o = claimOptions_[size_t(s)];
        // d == 1 is the seat right after the discarder, which the options need to know for a chow.
        o = Rules::OptionsOnDiscard(seats_[size_t(s)].hand, discardTile_, wild_, d == 1, wallLeft);
        FilterChows(s, o);
        if (!wallLeft) {
            // The last discard can only be won: nobody could draw after a chow or pung.
            o.pung = false;
            o.chows.clear();
        }
        answers_[size_t(s)] = Answer{};
        if (!o.Any())
            answers_[size_t(s)].kind = Rules::kPass;
        else if (IsComputer(s)) {
            Robot::ClaimChoice c = Robot::OnDiscard(seats_[size_t(s)].hand, discardTile_, wild_, o);
            answers_[size_t(s)].kind = c.kind;
            answers_[size_t(s)].chow = c.chow;
        } else
            client = s;
    }
    answers_[size_t(discarder_)].kind = Rules::kPass;
    // No prompt is sent when the client has nothing to claim, so the hand goes on without waiting.
    if (client < 0) {
        ResolveClaims(now);
        return;
    }
    if (++serial_ == 0) serial_ = 1;
    promptOpen_ = true;
    promptBits_ = claimOptions_[size_t(client)].Bits();
    Send(Wire::Prompt(Bit(client), serial_, promptBits_, opt_.promptSeconds));
    Schedule(now + opt_.promptSeconds * 1000 + opt_.graceMs, Step::ClientClaimDeadline);
}

void Table::ClientClaimFrame(const Wire::Frame& f, int64_t now) {
    int c = opt_.clientSeat;
    const auto& o = claimOptions_[size_t(c)];
    Answer a;
    // Starts as a pass, so whatever was not offered ends as one. A wrong claim is counted as
    // refused and never holds up the other seats.
    a.kind = Rules::kPass;
    if (f[3] == Wire::kDiscard) {
        Refuse(QStringLiteral("discard while a claim is open"));
    } else {
        int kind = Wire::Low(f, 0);
        if (kind == Rules::kPass) {
        } else if (kind == Rules::kWin && o.win) {
            a.kind = kind;
        } else if (kind == Rules::kKongDiscard && o.kong) {
            a.kind = kind;
        } else if (kind == Rules::kPung && o.pung) {
            a.kind = kind;
        } else if (kind == Rules::kChow) {
            Tile x = Wire::TileOf(Wire::Low(f, 1)), y = Wire::TileOf(Wire::Low(f, 2));
            // The client may name the two tiles in either order, but the pair is kept as it was
            // offered.
            for (const auto& pair : o.chows)
                if ((pair[0] == x && pair[1] == y) || (pair[0] == y && pair[1] == x)) {
                    a.kind = kind;
                    a.chow = pair;
                }
            if (a.kind != Rules::kChow)
                Refuse(QStringLiteral("chow with tiles 0x%1 0x%2 not offered")
                           .arg(x, 2, 16, QChar('0'))
                           .arg(y, 2, 16, QChar('0')));
        } else {
            Refuse(QStringLiteral("claim %1 not offered on discard 0x%2")
                       .arg(kind)
                       .arg(discardTile_, 2, 16, QChar('0')));
        }
    }
    promptOpen_ = false;
    answers_[size_t(c)] = a;
    ResolveClaims(now);
}

void Table::ResolveClaims(int64_t now) {
    int best = -1, bestRank = 0;
    for (int d = 1; d <= 3; ++d) {
        int s = (discarder_ + d) % 4;
        int r = Rules::Rank(answers_[size_t(s)].kind);
        // Strictly greater, and the seats are visited from the discarder on, so the nearer seat
        // wins a tie. If seat 1 discards and seats 2 and 3 both claim a win, seat 2 gets it.
        if (r > bestRank) {
            bestRank = r;
            best = s;
        }
    }
    promptOpen_ = false;
    // Robbing a kong gathers its answers in the same array, but the tile is no discard, so it is
    // settled separately.
    if (robbing_) {
        ResolveRobbing(best, now);
        return;
    }
    if (best < 0) {
        NextTurn((discarder_ + 1) % 4, now);
        return;
    }
    const Tile t = discardTile_;
    const int kind = answers_[size_t(best)].kind;
    if (kind == Rules::kWin) {
        Win(best, discarder_, now);
        return;
    }
    SeatState& s = seats_[size_t(best)];
    SeatState& from = seats_[size_t(discarder_)];
    // A claimed tile moves into the meld and must no longer lie among the discards. A win returned
    // above, because Win removes it itself.
    if (!from.discards.empty()) from.discards.pop_back();
    ++stats_.claims;
    ++claimsThisHand_;
    if (kind == Rules::kKongDiscard) {
        const int covered = TakeForMeld(best, t, 3);
        s.melds.push_back({Rules::kKongDiscard, t});
        kongs_.push_back({best, 1});
        Send(Wire::Claim(Bit(best), kind, t, t, t, covered));
        DrawFor(best, true);
        // Not marked as after a claim: the seat has drawn a replacement, so it gets fresh options
        // and may win or make another kong.
        BeginTurn(best, false, now);
    } else if (kind == Rules::kPung) {
        // Byte 17 of a pung counts the tiles that came from the hand, not the covered ones.
        const int covered = TakeForMeld(best, t, 2);
        s.melds.push_back({Rules::kPung, t});
        Send(Wire::Claim(Bit(best), kind, t, t, t, 2 - covered));
        BeginTurn(best, true, now);
    } else {
        auto pair = answers_[size_t(best)].chow;
        // The low four bits order the pair. A 5 and a 3 claimed with a discarded 4 go out as 3, 5,
        // 4, and the meld is kept under its lowest tile, the 3.
        if ((pair[0] & 0xF) > (pair[1] & 0xF)) std::swap(pair[0], pair[1]);
        Rules::TakeTile(s.hand, pair[0]);
        Rules::TakeTile(s.hand, pair[1]);
        s.melds.push_back({Rules::kChow, std::min({pair[0], pair[1], t})});
        // The two hand tiles first, the claimed discard last, as the client's own chow frame has them.
        Send(Wire::Claim(Bit(best), kind, pair[0], pair[1], t, 2));
        BeginTurn(best, true, now);
    }
}

void Table::NextTurn(int seat, int64_t now) {
    // Checked before drawing, since DrawFor would read past the end of the wall.
    if (wallLeft() <= 0) {
        Drawn(now);
        return;
    }
    phase_ = Phase::Turn;
    DrawFor(seat, false);
    BeginTurn(seat, false, now);
}

// Ends a hand with a winner: completes and reveals the hand, works out the payments, books them,
// sends the results and passes on the deal. A discarder of -1 means self-draw.
void Table::Win(int winner, int discarder, int64_t now) {
    promptOpen_ = false;
    SeatState& w = seats_[size_t(winner)];
    const bool selfDraw = discarder < 0;
    Tile winTile = selfDraw ? drawn_ : discardTile_;
    if (!selfDraw) {
        // The claimed tile joins the hand before the seven-pairs and one-suit tests, which need
        // the complete hand.
        w.hand.push_back(discardTile_);
        // A robbed kong's tile never lay among the discards.
        auto& d = seats_[size_t(discarder)].discards;
        if (!d.empty() && robbedSeat_ < 0) d.pop_back();
    }
    Send(Wire::Claim(Bit(winner), Rules::kWin, 0, 0, winTile, 0));
    Reveal(winner, selfDraw);

    // The winning hand's fans: seven pairs doubles, one suit quadruples, otherwise a plain win.
    int multiplier = 1, pairBits = 0, fanBits = 0, fans = 0;
    // The factors multiply, so seven pairs in one suit pay 2 x 4 = 8 times.
    if (w.melds.empty() && Rules::IsSevenPairs(w.hand, wild_)) {
        multiplier *= 2;
        pairBits = 1;
        ++fans;
    }
    if (Rules::IsOneSuit(w.hand, w.melds, wild_)) {
        multiplier *= 4;
        fanBits = 8;
        fans += 2;
    }
    if (pairBits == 0 && fanBits == 0) fanBits = 64;
    const bool kongBloom = selfDraw && fromKong_;
    const bool lastTile = wallLeft() == 0;
    // This count appears only in the log line; the payment uses multiplier and the doublings in
    // pay.
    fans += 1 + (kongBloom ? 1 : 0) + (lastTile ? 1 : 0);

    std::array<int64_t, 4> final{};
    // Books one payer's debt to the winner, so the four amounts always add up to zero. A plain win
    // between two non-dealers moves 100 x 1 x 2 = 200 coins; with the dealer on either side it is
    // 400, with one suit as well 1600, and with one covered group on top 3200.
    auto pay = [&](int payer) {
        int64_t a = int64_t(kBase) * multiplier * 2; // self-draw or dealing in doubles
        if (winner == dealer_ || payer == dealer_) a *= 2;
        // Each group of covered tiles, the winner's or the payer's, doubles the payment.
        a <<= std::min(20, w.CoverGroups() + seats_[size_t(payer)].CoverGroups());
        if (kongBloom) a *= 2;
        if (lastTile) a *= 2;
        final[size_t(payer)] -= a;
        final[size_t(winner)] += a;
    };
    // A self-draw is paid by the three others, a claimed win by the discarder alone.
    if (selfDraw) {
        for (int p = 0; p < 4; ++p)
            if (p != winner) pay(p);
    } else {
        pay(discarder);
    }
    // Kong payments, void for the seat that dealt the winning tile in.
    for (const Kong& k : kongs_) {
        // On a self-draw the discarder is -1 and matches no seat, so every kong is paid. A
        // concealed one brings its owner 3 x 200 = 600 coins, another 3 x 100 = 300.
        if (k.seat == discarder) continue;
        int each = k.type == 3 ? 2 * kBase : kBase;
        for (int p = 0; p < 4; ++p)
            if (p != k.seat) {
                final[size_t(p)] -= each;
                final[size_t(k.seat)] += each;
            }
    }
    // Copied before the dice factor is applied, so the settlement can show the amounts with and
    // without it.
    const std::array<int64_t, 4> subtotal = final;
    if (diceFactor_ > 0)
        for (int64_t& v : final)
            v *= diceFactor_;
    for (int i = 0; i < 4; ++i) {
        SeatState& s = seats_[size_t(i)];
        // The gold stops at zero while the total keeps the full amount: a seat with 150 coins that
        // loses 400 has 0 gold, and its total still falls by 400.
        s.gold = std::max<int64_t>(0, s.gold + final[size_t(i)]);
        s.total += final[size_t(i)];
    }
    // Has to come before the first result even without props, because it also starts the recording
    // of the hand's closing frames.
    SendPropsScore();
    for (int i = 0; i < 4; ++i)
        Send(Wire::Result(Bit(i), final[size_t(i)], QString::fromUtf8(selfDraw ? "自摸胡牌" : "点炮胡牌")));
    for (int i = 0; i < 4; ++i) {
        Wire::Settlement st;
        st.base = kBase;
        st.dealer = i == dealer_;
        // 1 is the seat that dealt the tile in, 2 a winner by self-draw, and 0 everyone else,
        // including a winner on a discard.
        st.winKind = (i == discarder) ? 1 : (selfDraw && i == winner ? 2 : 0);
        if (i == winner) {
            st.pairBits = pairBits;
            st.fanBits = fanBits;
            st.fanMultiplier = multiplier;
            st.kongBloom = kongBloom;
            st.lastTile = lastTile;
        }
        st.final = final[size_t(i)];
        st.subtotal = subtotal[size_t(i)];
        st.coverGroups = seats_[size_t(i)].CoverGroups();
        if (i == winner && robbedSeat_ >= 0) st.robbedBit = Bit(robbedSeat_);
        st.title = QString::fromUtf8(seats_[size_t(i)].gold >= 10000 ? "高手" : "新手");
        Send(Wire::Settle(Bit(i), st));
    }
    Send(Wire::ContinuePrompt(opt_.shuffle));

    ++stats_.wins;
    if (say) {
        QString how =
            selfDraw ? QStringLiteral("self-draw") : QStringLiteral("on discard of seat %1").arg(discarder);
        say(QStringLiteral("hand %1: winner seat %2 %3 fan %4, claims %5")
                .arg(handNo_)
                .arg(winner)
                .arg(how)
                .arg(fans)
                .arg(claimsThisHand_));
    }
    // A winning dealer keeps the deal. Otherwise it moves to the next seat, not to the winner:
    // with dealer 2 and winner 0 it goes to seat 3. The payments above rely on the old dealer, so
    // this has to come after them.
    if (winner != dealer_) dealer_ = (dealer_ + 1) % 4;
    // Gold and totals are final here, but the phase and the number of finished hands change only
    // in EndHand.
    if (handOver) handOver(winner);
    EndHand(now);
}

// The props plug-in's score message comes ahead of the results, so the client waits for the plug-in.
void Table::SendPropsScore() {
    handEnd_.clear();
    // Recording runs until EndHand clears the flag. The list and its counters start empty, so
    // nothing of an earlier hand is mixed in.
    recordEnd_ = true;
    endMissed_ = false;
    endDelivered_ = 0;
    if (opt_.props) Send(Wire::Make(46, 0, handNo_));
}

// A drawn hand moves no coins: kongs are not paid, no settlement frames go out, and the dealer
// stays.
void Table::Drawn(int64_t now) {
    promptOpen_ = false;
    Reveal(-1, false);
    SendPropsScore();
    for (int i = 0; i < 4; ++i)
        Send(Wire::Result(Bit(i), 0, QString()));
    Send(Wire::ContinuePrompt(opt_.shuffle));
    ++stats_.drawn;
    if (say) say(QStringLiteral("hand %1: drawn, claims %2").arg(handNo_).arg(claimsThisHand_));
    if (handOver) handOver(-1);
    EndHand(now);
}

void Table::EndHand(int64_t now) {
    recordEnd_ = false;
    ++stats_.hands;
    for (SeatState& s : seats_)
        s.ready = false;
    // The client's ready deadline is measured from this moment, not from when the computer players
    // become ready.
    handEndAt_ = now;
    // A limit of 0 means play goes on without end. At the limit nothing more is scheduled; the
    // server's tick sees the Finished phase and ends the practice.
    if (opt_.hands > 0 && stats_.hands >= opt_.hands) {
        phase_ = Phase::Finished;
        Schedule(-1, Step::None);
        return;
    }
    phase_ = Phase::HandOver;
    Schedule(Pause(4000, now), Step::RobotsReady);
}

void Table::RobotsReady(int64_t now) {
    for (int i = 0; i < 4; ++i)
        if (IsComputer(i)) MarkReady(i, now);
    // If the client was ready first, the last computer seat has just scheduled the next hand, and
    // the deadline must not overwrite that step.
    if (phase_ == Phase::HandOver && !NextHandScheduled())
        Schedule(handEndAt_ + opt_.readyWaitMs, Step::ClientReadyDeadline);
}

void Table::SetClientLinked(bool linked, int64_t now) {
    // A repeated report changes nothing, so a running rejoin is not restarted.
    if (opt_.clientSeat < 0 || linked_ == linked) return;
    linked_ = linked;
    int c = opt_.clientSeat;
    if (linked) {
        // Only a link that returns after the seating needs to catch up. Until this time passes
        // Send holds frames back; on the first login nothing is held.
        if (seated_) rejoinAt_ = now + kRejoinSettleMs;
        return;
    }
    rejoinAt_ = -1;
    if (opt_.holdSeat) return; // the seat waits; the deadlines still play for an absent player
    if (coverOffered_) {
        // Without the client nobody covers its tiles: the offer counts as declined.
        coverOffered_ = false;
        CoverRound(now);
        return;
    }
    // The computer takes over whatever the client was asked.
    if (phase_ == Phase::Turn && turn_ == c && promptOpen_) {
        // linked_ is already false, so the seat counts as a computer's and RobotTurn can play it
        // with the options worked out for the client.
        promptOpen_ = false;
        Schedule(Pause(700, now), Step::RobotTurn);
    } else if (phase_ == Phase::Claims && promptOpen_) {
        promptOpen_ = false;
        // The other seats answered when the claims opened, so this one answer is enough to resolve
        // them.
        Robot::ClaimChoice ch =
            Robot::OnDiscard(seats_[size_t(c)].hand, discardTile_, wild_, claimOptions_[size_t(c)]);
        answers_[size_t(c)].kind = ch.kind;
        answers_[size_t(c)].chow = ch.chow;
        // While the computer players' ready step is still pending nothing is needed here:
        // RobotsReady will find the seat to be a computer's and mark it. After that step the seat
        // has to be marked now.
        ResolveClaims(now);
    } else if (phase_ == Phase::Waiting ||
               (phase_ == Phase::HandOver && step_ == Step::ClientReadyDeadline)) {
        MarkReady(c, now);
    }
}

void Table::FromClient(const Wire::Frame& f, int64_t now) {
    if (opt_.clientSeat < 0 || !linked_) return;
    if (opt_.watch) return WatchFrame(f);
    const int c = opt_.clientSeat;
    switch (f[3]) {
    case Wire::kContinue:
        // Value 3 = 1 is the ready request; all values 0 is the leave frame, followed by the link closing.
        if (Wire::Low(f, 3) == 1 && (phase_ == Phase::Waiting || phase_ == Phase::HandOver))
            MarkReady(c, now);
        return;
    case Wire::kDiscard:
    case Wire::kClaim:
        if (!promptOpen_) {
            // The number check stops an answer that crossed with the deadline from being applied
            // to a later prompt, where the same frame could mean a different move.
            Refuse(QStringLiteral("command %1 with no open prompt").arg(f[3]));
        } else if (f[7] != serial_) {
            Refuse(QStringLiteral("command %1 answers an earlier prompt").arg(f[3]));
        } else if (phase_ == Phase::Turn && turn_ == c) {
            ClientTurnFrame(f, now);
        } else if (phase_ == Phase::Claims) {
            ClientClaimFrame(f, now);
        }
        return;
    case Wire::kChat:
        ChatFromClient(f);
        return;
    case Wire::kKoupai:
        ClientCoverFrame(f, now);
        return;
    default:
        return; // keep-alive and the rest ask nothing of the table
    }
}

void Table::Advance(int64_t now) {
    RejoinIfDue(now);
    // A table of four computer seats without pauses runs many steps at once; the bound keeps a caller's
    // event loop turning.
    for (int guard = 0; guard < 100000 && wakeAt_ >= 0 && now >= wakeAt_; ++guard) {
        Step step = step_;
        // Cleared before the step runs, because the step may schedule its successor; cleared
        // afterwards, that successor would be lost.
        Schedule(-1, Step::None);
        switch (step) {
        case Step::StartHand:
            StartHand(now);
            break;
        case Step::RobotTurn:
            RobotTurn(now);
            break;
        case Step::ClientTurnDeadline:
        case Step::ClientClaimDeadline:
            // An absent client is not blamed for silence, but its move is made all the same.
            if (linked_) {
                ++stats_.unanswered;
                if (warn)
                    warn(QStringLiteral("unanswered: seat %1 prompt %2").arg(opt_.clientSeat).arg(serial_));
            }
            PlayForClient(now);
            break;
        case Step::RobotsReady:
            RobotsReady(now);
            break;
        case Step::ClientCoverDeadline:
            // The client's own countdown declines after 5 s; without that answer the table goes on.
            if (linked_) {
                ++stats_.unanswered;
                if (warn) warn(QStringLiteral("unanswered: seat %1 koupai offer").arg(opt_.clientSeat));
            }
            coverOffered_ = false;
            CoverRound(now);
            break;
        case Step::Countdown:
            StartCountdown(now);
            break;
        case Step::Reseat:
            Reseat(now);
            break;
        case Step::ClientReadyDeadline:
            // A client still rejoining has not been sent the prompt its ready answers.
            if (linked_ && rejoinAt_ < 0) {
                ++stats_.missingReady;
                if (warn) warn(QStringLiteral("missing ready: seat %1").arg(opt_.clientSeat));
            }
            // Marked ready whether or not it was counted as missing, so the next hand starts
            // without it.
            MarkReady(opt_.clientSeat, now);
            break;
        case Step::None:
            break;
        }
    }
}

void Table::ScheduleNextHand(int64_t now, int ms) {
    // The first hand is not preceded by a shuffle: the seating has just been sent.
    // The shuffle takes a few seconds, as on the game centre's tables, so its display can be seen.
    if (opt_.shuffle && handNo_ > 0)
        Schedule(Pause(ms + 3000, now), Step::Reseat);
    else
        Schedule(Pause(ms, now), opt_.startCountdown ? Step::Countdown : Step::StartHand);
}

// True for the three steps that lead to a new hand by themselves, without waiting for anyone's
// ready.
bool Table::NextHandScheduled() const {
    return step_ == Step::StartHand || step_ == Step::Countdown || step_ == Step::Reseat;
}

void Table::StartCountdown(int64_t now) {
    // Three pictures of 1.5 s each on the client, then the hand.
    Send(Wire::StartCountdown());
    Schedule(Pause(4500, now), Step::StartHand);
}

void Table::Reseat(int64_t now) {
    // The computer players swap seats at random; the client keeps its seat.
    std::vector<int> robots;
    for (int i = 0; i < 4; ++i)
        if (IsComputer(i)) robots.push_back(i);
    std::vector<SeatState> who;
    // Whole seat states are copied out first and written back after the shuffle, so no player is
    // overwritten before being read. Name, gold and total move with the player.
    for (int i : robots)
        who.push_back(seats_[size_t(i)]);
    std::shuffle(who.begin(), who.end(), rng_);
    for (size_t k = 0; k < robots.size(); ++k)
        seats_[size_t(robots[k])] = who[k];
    // The dealer is a seat number, so the deal stays with the seat whoever now sits there. This
    // frame goes ahead of the names and ready marks that SeatAgain repeats for the new order.
    Send(Wire::NewSeating(Bit(dealer_)));
    SeatAgain();
    Schedule(Pause(1500, now), opt_.startCountdown ? Step::Countdown : Step::StartHand);
}
