// Watching the practice table: the client is a spectator of clientSeat while four computer seats play.
// It joins the first hand under way (the table picture of command 40), follows the rest live, and is
// never asked anything; the table paces itself so that the spectator's pauses keep up.
#include "Table.h"

namespace {

// What a spectator's client needs for a frame before the next one is worth sending: a tick or two per
// frame, a second for a discard shown in the middle, two for another seat's claim bubble.
constexpr int kFrameMs = 50;
constexpr int kDiscardMs = 1100;
constexpr int kClaimMs = 2100;
// The spectator joins the first hand after this many turns, before a second replacement tile.
constexpr int kJoinTurns = 12;

// Tail count of the table picture for t tiles drawn from the tail: the client moves its tail by this
// count's parity rule (odd: count + 1, even: count - 3), which lands on the next tail position.
int TailCount(int t) {
    return t % 2 == 0 ? 135 - t : (141 - t) % 136;
}

} // namespace

void Table::WatchOwe(const Wire::Frame& f) {
    watchOwedMs_ += kFrameMs;
    if (f[3] == Wire::kDiscard) watchOwedMs_ += kDiscardMs;
    // The watched player's own claims show no bubble.
    if (f[3] == Wire::kClaim && (f[6] & 15) != Bit(opt_.clientSeat)) watchOwedMs_ += kClaimMs;
}

void Table::WatchFrame(const Wire::Frame& f) {
    ++watch_.frames;
    if (f[3] == Wire::kKeepAlive) {
        ++watch_.keepAlives;
        return;
    }
    if (f[3] == Wire::kChat) return; // a spectator may chat; the table asks nothing of it
    ++watch_.others;
    Refuse(QStringLiteral("the spectator sent command %1").arg(f[3]));
}

std::array<Wire::Frame, 4> Table::SnapshotFrames(bool beforeOpenDiscard) const {
    // After a hand won on a discard the winner's hand is shown without that tile, as its reveal shows it.
    std::array<std::vector<Rules::Tile>, 4> hands;
    std::array<size_t, 4> discards{};
    for (int i = 0; i < 4; ++i) {
        hands[size_t(i)] = seats_[size_t(i)].hand;
        discards[size_t(i)] = seats_[size_t(i)].discards.size();
    }
    if ((phase_ == Phase::HandOver || phase_ == Phase::Finished) && wonDiscardSeat_ >= 0)
        Rules::TakeTile(hands[size_t(wonDiscardSeat_)], wonDiscard_);
    if (beforeOpenDiscard && discards[size_t(discarder_)] > 0) {
        hands[size_t(discarder_)].push_back(discardTile_);
        --discards[size_t(discarder_)];
    }
    // Every picture the client lays comes from the wall's head: melds, hands, the indicator turned up and
    // the face-down discards.
    int pictures = 1;
    for (int i = 0; i < 4; ++i)
        pictures += int(hands[size_t(i)].size() + discards[size_t(i)]) + [&, i] {
            const SeatState& s = seats_[size_t(i)];
            int n = 0;
            for (const Rules::Meld& m : s.melds)
                n += m.kind == Rules::kChow || m.kind == Rules::kPung ? 3 : 4;
            return n;
        }();
    const int tail = TailCount(int(wall_.size()) - tail_);
    std::array<Wire::Frame, 4> out;
    for (int i = 0; i < 4; ++i) {
        const SeatState& s = seats_[size_t(i)];
        Wire::Frame f =
            Wire::Make(40, Bit(i), 0, pictures, 0, tail, uint8_t(std::min<size_t>(discards[size_t(i)], 255)));
        int pair = 0;
        const auto put = [&](int kind, Rules::Tile t) {
            if (pair >= 24) return;
            f[size_t(16 + 2 * pair)] = uint8_t(kind);
            f[size_t(17 + 2 * pair)] = t;
            ++pair;
        };
        for (const Rules::Meld& m : s.melds) {
            if (m.kind == Rules::kChow) {
                for (int k = 0; k < 3; ++k)
                    put(0x20, Rules::Tile(m.tile + k));
            } else {
                for (int k = 0; k < (m.kind == Rules::kPung ? 3 : 4); ++k)
                    put(0x20, m.tile);
            }
        }
        const std::vector<Rules::Tile>& hand = hands[size_t(i)];
        for (size_t k = 0; k < hand.size() && k < 14; ++k)
            put(0x10, hand[k]);
        out[size_t(i)] = f;
    }
    return out;
}

void Table::SendTablePicture(bool beforeOpenDiscard) {
    Send(Wire::SetJoker(Bit(dealer_), dice_[0], dice_[1], wild_, indicator_));
    Send(Wire::NewHand(Bit(dealer_), dice_, diceFactor_ > 0));
    for (const Wire::Frame& f : SnapshotFrames(beforeOpenDiscard))
        Send(f);
}

void Table::WatchJoin(int64_t now) {
    // The first hand is played some turns ahead without the spectator; it then sees the table as it stands.
    quiet_ = true;
    StartHand(now);
    for (int turns = 0; turns < kJoinTurns && phase_ == Phase::Turn && step_ == Step::RobotTurn &&
                        int(wall_.size()) - tail_ < 2;
         ++turns) {
        Schedule(-1, Step::None);
        RobotTurn(now);
    }
    quiet_ = false;
    if (phase_ != Phase::Turn) return; // the hand is over: the spectator follows the next one
    watchOwedMs_ = 0;
    SendTablePicture();
    watch_.joinedUnderWay = true;
    // The turn that was due goes on once the spectator has laid the table.
    if (step_ == Step::RobotTurn) Schedule(Pause(1000, now), Step::RobotTurn);
}
