// Covered tiles (koupai): after the deal each seat in turn from the dealer may lay four of its tiles face
// down. They count for the hand but are never discarded, may go into pungs and kongs, and every group
// doubles the seat's payments. At the end of the hand every other seat's tiles are shown (command 15).
#include "Table.h"

#include "Robot.h"

using Rules::Tile;

std::vector<Tile> Table::SeatState::FreeTiles() const {
    std::vector<Tile> free = hand;
    for (size_t i = 0; i < covered.size(); ++i)
        if (!coveredMelded[i]) Rules::TakeTile(free, covered[i]);
    return free;
}

std::vector<Tile> Table::Discardable(int seat) const {
    const SeatState& s = seats_[size_t(seat)];
    std::vector<Tile> free = s.FreeTiles();
    // A hand of covered tiles only (the others went into melds) discards them after all.
    return free.empty() ? s.hand : free;
}

bool Table::MayDiscard(int seat, Tile t) const {
    return Rules::CountTile(Discardable(seat), t) > 0;
}

void Table::CoverRound(int64_t now) {
    phase_ = Phase::Cover;
    while (coverNext_ < 4) {
        const int s = (dealer_ + coverNext_++) % 4;
        if (!IsComputer(s)) {
            coverOffered_ = true;
            Send(Wire::Koupai(Bit(s), Wire::kKoupaiOffer));
            // The client answers within its 5 s countdown.
            Schedule(now + kCoverAnswerMs + opt_.graceMs, Step::ClientCoverDeadline);
            return;
        }
        const std::vector<Tile> four = Robot::ChooseCover(seats_[size_t(s)].hand, wild_);
        if (four.size() == 4) Cover(s, four);
    }
    phase_ = Phase::Turn;
    DrawFor(dealer_, false);
    BeginTurn(dealer_, false, now);
}

void Table::ClientCoverFrame(const Wire::Frame& f, int64_t now) {
    if (phase_ != Phase::Cover || !coverOffered_) {
        Refuse(QStringLiteral("koupai answer with no offer open"));
        return;
    }
    coverOffered_ = false;
    if (Wire::Low(f, 3) == 1) {
        // The client covers the first four tiles of its row, which holds the dealt tiles in its own order.
        std::vector<Tile> row = seats_[size_t(opt_.clientSeat)].hand;
        std::sort(row.begin(), row.end(), Rules::ClientOrderLess);
        row.resize(4);
        Cover(opt_.clientSeat, row);
    }
    CoverRound(now);
}

void Table::Cover(int seat, const std::vector<Tile>& four) {
    SeatState& s = seats_[size_t(seat)];
    for (Tile t : four) {
        s.covered.push_back(t);
        s.coveredMelded.push_back(false);
    }
    ++stats_.covers;
    Send(Wire::Koupai(Bit(seat), Wire::kKoupaiCovered));
    if (say) say(QStringLiteral("koupai: hand %1, seat %2 covers four tiles").arg(handNo_).arg(seat));
}

int Table::TakeForMeld(int seat, Tile t, int n) {
    SeatState& s = seats_[size_t(seat)];
    int covered = 0;
    for (int k = 0; k < n; ++k) {
        if (!Rules::TakeTile(s.hand, t)) break;
        // Covered tiles go first, as the client's own melds take them.
        for (size_t i = 0; i < s.covered.size(); ++i)
            if (!s.coveredMelded[i] && s.covered[i] == t) {
                s.coveredMelded[i] = true;
                ++covered;
                break;
            }
    }
    return covered;
}

void Table::FilterChows(int seat, Rules::ClaimOptions& o) const {
    if (seat == opt_.clientSeat && !opt_.watch && !opt_.clientChows) {
        o.chows.clear();
        return;
    }
    // A run is made of hand tiles only: the client's chow picks two of its row.
    const std::vector<Tile> free = seats_[size_t(seat)].FreeTiles();
    auto& c = o.chows;
    c.erase(std::remove_if(c.begin(), c.end(),
                           [&](const std::array<Tile, 2>& p) {
                               return Rules::CountTile(free, p[0]) == 0 || Rules::CountTile(free, p[1]) == 0;
                           }),
            c.end());
}

void Table::Reveal(int winner, bool selfDraw) {
    reveal_.clear();
    wonDiscardSeat_ = winner >= 0 && !selfDraw ? winner : -1;
    wonDiscard_ = discardTile_;
    if (opt_.clientSeat < 0 || opt_.watch) return;
    // The next two tiles of the wall's tail and three of its head go with the first frame.
    std::array<uint8_t, 5> wall{};
    for (int k = 0; k < 2 && tail_ - 1 - k >= head_; ++k)
        wall[size_t(k)] = wall_[size_t(tail_ - 1 - k)];
    for (int k = 0; k < 3 && head_ + k < tail_; ++k)
        wall[size_t(2 + k)] = wall_[size_t(head_ + k)];
    bool first = true;
    for (int d = 1; d <= 3; ++d) {
        const int s = (opt_.clientSeat + d) % 4;
        const SeatState& st = seats_[size_t(s)];
        std::vector<int> values;
        for (size_t i = 0; i < st.covered.size(); ++i)
            values.push_back(Wire::kCoveredMark | (st.coveredMelded[i] ? 0 : st.covered[i]));
        std::vector<Tile> free = st.FreeTiles();
        if (s == winner && !selfDraw) Rules::TakeTile(free, discardTile_); // shown beside the hand
        if (s == winner && selfDraw && Rules::TakeTile(free, drawn_)) free.push_back(drawn_); // shown last
        for (Tile t : free)
            values.push_back(t);
        for (size_t at = 0; at < values.size(); at += 4) {
            std::array<int, 4> v{};
            // The client takes value 3 first, then on down.
            for (size_t k = 0; k < 4 && at + k < values.size(); ++k)
                v[3 - k] = values[at + k];
            reveal_.push_back(Wire::KouShow(Bit(s), v, first ? wall : std::array<uint8_t, 5>{}));
            Send(reveal_.back());
            first = false;
        }
    }
}
