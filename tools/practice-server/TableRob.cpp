// Robbing a kong: the tile a seat adds to its pung may be won by another seat, as a discard would be.
// The claim window holds wins only; the robbed seat pays as the discarder, and its kongs pay nothing.
#include "Table.h"

#include <QStringList>

using Rules::Tile;

bool Table::OpenRobbing(int seat, Tile t, int64_t now) {
    if (t == wild_) return false;
    int client = -1;
    bool any = false;
    for (int d = 1; d <= 3; ++d) {
        const int s = (seat + d) % 4;
        Rules::ClaimOptions& o = claimOptions_[size_t(s)];
        o = Rules::ClaimOptions{};
        std::vector<Tile> with = seats_[size_t(s)].hand;
        with.push_back(t);
        o.win = Rules::IsComplete(with, wild_);
        answers_[size_t(s)] = Answer{};
        if (!o.win)
            answers_[size_t(s)].kind = Rules::kPass;
        else if (IsComputer(s))
            answers_[size_t(s)].kind = Rules::kWin;
        else
            client = s;
        any = any || o.win;
    }
    if (!any) return false;
    answers_[size_t(seat)].kind = Rules::kPass;
    discardTile_ = t;
    discarder_ = seat;
    robbing_ = true;
    phase_ = Phase::Claims;
    if (client < 0) {
        ResolveClaims(now);
        return true;
    }
    if (++serial_ == 0) serial_ = 1;
    promptOpen_ = true;
    promptBits_ = claimOptions_[size_t(client)].Bits();
    Send(Wire::Prompt(Bit(client), serial_, promptBits_, opt_.promptSeconds));
    Schedule(now + opt_.promptSeconds * 1000 + opt_.graceMs, Step::ClientClaimDeadline);
    return true;
}

void Table::ResolveRobbing(int best, int64_t now) {
    robbing_ = false;
    const int kongSeat = discarder_;
    if (best < 0 || answers_[size_t(best)].kind != Rules::kWin) {
        // Nobody robbed: the kong stands and draws its replacement.
        phase_ = Phase::Turn;
        DrawFor(kongSeat, true);
        BeginTurn(kongSeat, false, now);
        return;
    }
    // The kong falls back to the pung it was added to.
    SeatState& k = seats_[size_t(kongSeat)];
    for (Rules::Meld& m : k.melds)
        if (m.kind == Rules::kKongAdded && m.tile == discardTile_) {
            m.kind = Rules::kPung;
            break;
        }
    for (auto it = kongs_.rbegin(); it != kongs_.rend(); ++it)
        if (it->seat == kongSeat && it->type == 2) {
            kongs_.erase(std::next(it).base());
            break;
        }
    robbedSeat_ = kongSeat;
    ++stats_.robbedKongs;
    if (say)
        say(QStringLiteral("robbed kong: hand %1, seat %2 robs the kong of seat %3")
                .arg(handNo_)
                .arg(best)
                .arg(kongSeat));
    Win(best, kongSeat, now);
}

void Table::ArrangeRobbedKong() {
    if (opt_.clientSeat < 0) return;
    // Seats in turn order from the dealer: A deals and lets 3 dots go, B punges it and later adds the
    // fourth; C plays on; the client, waiting on 3 dots once it has drawn 2 dots, may rob B's kong.
    // Only C holds two pairs and covers them; no discard but the 3 dots is any use to another seat.
    const std::vector<Tile> a = {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27,
                                 0x28, 0x29, 0x42, 0x43, 0x44, 0x46, 0x83};
    const std::vector<Tile> b = {0x83, 0x83, 0x13, 0x25, 0x26, 0x27, 0x87,
                                 0x88, 0x89, 0x42, 0x45, 0x48, 0x29};
    const std::vector<Tile> c = {0x14, 0x21, 0x21, 0x22, 0x23, 0x84, 0x84,
                                 0x86, 0x41, 0x47, 0x24, 0x28, 0x82};
    const std::vector<Tile> me = {0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47,
                                  0x48, 0x49, 0x85, 0x85, 0x81, 0x11};
    const std::array<const std::vector<Tile>*, 4> order = {&a, &b, &c, &me};
    std::vector<Tile> wall;
    for (int round = 0; round < 3; ++round)
        for (const auto* h : order)
            wall.insert(wall.end(), h->begin() + round * 4, h->begin() + round * 4 + 4);
    for (const auto* h : order)
        wall.push_back((*h)[12]);
    wall.push_back(a[13]);
    // The draws of C, the client, A and B.
    wall.insert(wall.end(), {0x16, 0x82, 0x12, 0x83});
    dealer_ = (opt_.clientSeat + 1) % 4;
    SetNextWall(wall, 0x17);
}
