// The practice table driven by a scripted client: whole hands, seating and deal frames, refusals,
// unanswered prompts, claim ranking, kong replacement draws and drawn hands.
#include "Table.h"
#include "Robot.h"
#include "Server.h"

#include <QStringList>
#include <gtest/gtest.h>

using Rules::Tile;

namespace {

int64_t Amount(const Wire::Frame& f, int at) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | f[size_t(at + i)];
    return int64_t(v);
}

// Plays the client's seat the way the client does: it tracks its hand from the frames alone and
// answers every prompt addressed to it (win when offered, else pass and discard, pung when offered).
struct Harness {
    explicit Harness(const Table::Options& o) : t(o), bit(Table::Bit(o.clientSeat)) {
        t.toClient = [this](const Wire::Frame& f) { On(f); };
        t.warn = [this](const QString& w) { warnings << w; };
        t.SetClientLinked(true, 0);
    }

    void On(const Wire::Frame& f) {
        if (cutting) {
            t.ClientMissed(f); // as the server does for what it could not write any more
            return;
        }
        got.push_back(f);
        if (cutAfter && cutAfter(f)) cutting = true;
        // A new hand, or the table picture of one: the client forgets the last discard too.
        if (f[3] == Wire::kSetJoker) hand.clear(), covered.clear(), lastDiscard = 0;
        if (f[3] == 40 && f[6] == bit) // the table picture: the hand tiles of the seat
            for (int i = 0; i < 24; ++i)
                if ((f[size_t(16 + 2 * i)] & 0xF0) == 0x10) hand.push_back(Tile(f[size_t(17 + 2 * i)]));
        if (f[6] == bit) {
            switch (f[3]) {
            case Wire::kKoupai:
                if (Wire::Low(f, 3) == Wire::kKoupaiOffer && koupaiAnswer >= 0) {
                    queue.push_back(Wire::Make(Wire::kKoupai, bit, 0, 0, 0, koupaiAnswer));
                    if (koupaiAnswer == 1) {
                        // The client covers the first four tiles of its row.
                        std::vector<Tile> row = hand;
                        std::sort(row.begin(), row.end(), Rules::ClientOrderLess);
                        covered.assign(row.begin(), row.begin() + 4);
                    }
                }
                break;
            case Wire::kDeal:
                for (int k = 0; k < 4; ++k)
                    hand.push_back(Tile(Wire::Low(f, k)));
                break;
            case Wire::kDraw:
                EXPECT_EQ(Wire::Low(f, 0), Wire::Low(f, 3));
                hand.push_back(Tile(Wire::Low(f, 0)));
                break;
            case Wire::kDiscard:
                EXPECT_TRUE(Rules::TakeTile(hand, Tile(Wire::Low(f, 3))));
                break;
            case Wire::kClaim: {
                int kind = Wire::Low(f, 0), n = 0;
                if (kind == Rules::kChow) {
                    Rules::TakeTile(hand, Tile(Wire::Low(f, 1)));
                    Rules::TakeTile(hand, Tile(Wire::Low(f, 2)));
                }
                if (kind == Rules::kPung) n = 2;
                if (kind == Rules::kKongDiscard) n = 3;
                if (kind == Rules::kKongConcealed) n = 4;
                if (kind == Rules::kKongAdded) n = 1;
                for (int i = 0; i < n; ++i)
                    EXPECT_TRUE(Rules::TakeTile(hand, Tile(Wire::Low(f, 3))));
                break;
            }
            case Wire::kPrompt: {
                ++prompts;
                std::vector<Tile> a = hand, b = t.seat(t.clientSeat()).hand;
                std::sort(a.begin(), a.end());
                std::sort(b.begin(), b.end());
                EXPECT_EQ(a, b) << "the frames and the table disagree about the client's hand";
                if (answer) Answer(f);
                break;
            }
            }
        }
        if (f[3] == Wire::kDiscard) lastDiscard = Tile(Wire::Low(f, 3));
        if (f[3] == Wire::kResult) results.push_back(f);
        if (f[3] == Wire::kSettle) settles.push_back(f);
        if (f[3] == Wire::kContinue && ready) queue.push_back(Wire::Make(Wire::kContinue, bit, 0, 0, 0, 1));
    }

    void Answer(const Wire::Frame& prompt) {
        uint8_t serial = prompt[7];
        int bits = Wire::Low(prompt, 0);
        auto frame = [&](int cmd, int v0, int v3) {
            return Wire::Make(uint8_t(cmd), bit, v0, 0, 0, v3, serial);
        };
        if (bits & Rules::kWin) {
            queue.push_back(frame(Wire::kClaim, Rules::kWin, 0));
        } else if (hand.size() % 3 == 2) {
            queue.push_back(frame(Wire::kClaim, Rules::kPass, 0));
            std::vector<Tile> free = hand;
            for (Tile c : covered)
                Rules::TakeTile(free, c);
            if (free.empty()) free = hand;
            queue.push_back(frame(Wire::kDiscard, 0, Robot::ChooseDiscard(free, t.wild()) | 0x4000));
        } else if (bits & Rules::kPung) {
            Wire::Frame f = frame(Wire::kClaim, Rules::kPung, lastDiscard | 0x2000);
            Wire::SetValue(f, 1, lastDiscard | 0x2000);
            Wire::SetValue(f, 2, lastDiscard | 0x2000);
            queue.push_back(f);
        } else {
            queue.push_back(frame(Wire::kClaim, Rules::kPass, 0));
        }
    }

    // Delivers what the client queued, then lets `ms` pass.
    void Step(int64_t ms = 50) {
        std::vector<Wire::Frame> q;
        q.swap(queue);
        for (const Wire::Frame& f : q)
            t.FromClient(f, now);
        now += ms;
        t.Advance(now);
    }
    void RunUntilFinished(int maxSteps = 200000) {
        for (int i = 0; i < maxSteps && t.phase() != Table::Phase::Finished; ++i)
            Step();
    }
    // The link is lost (after a cut) and back after awayMs; the rejoin is due 500 ms later.
    void Reconnect(int64_t awayMs) {
        t.SetClientLinked(false, now);
        cutting = false;
        cutAfter = nullptr;
        Step(awayMs);
        t.SetClientLinked(true, now);
    }
    int Count(int cmd) const {
        int n = 0;
        for (const Wire::Frame& f : got)
            n += f[3] == cmd;
        return n;
    }

    Table t;
    uint8_t bit;
    std::vector<Tile> hand, covered;
    int koupaiAnswer = -1; // the answer to a koupai offer: 1 accept, 0 decline, -1 none
    std::vector<Wire::Frame> got, queue, results, settles;
    QStringList warnings;
    Tile lastDiscard = 0;
    int prompts = 0;
    bool answer = true, ready = true;
    int64_t now = 0;
    // Cuts the link behind the frame it says so of: the frames after it never reach the client.
    std::function<bool(const Wire::Frame&)> cutAfter;
    bool cutting = false;
};

Table::Options Opt(uint32_t seed, int clientSeat, int hands = 1) {
    Table::Options o;
    o.seed = seed;
    o.clientSeat = clientSeat;
    o.hands = hands;
    o.timeScale = 0;
    o.autoStart = true;
    o.promptSeconds = 2;
    o.graceMs = 1000;
    return o;
}

int DealerOf(uint32_t seed) {
    return Table(Opt(seed, 0)).dealer();
}

// The wall for hands[seat] (13 tiles each) dealt from `dealer` on, then the draws in order.
std::vector<Tile> Wall(int dealer, const std::array<std::vector<Tile>, 4>& hands,
                       const std::vector<Tile>& draws) {
    std::vector<Tile> w;
    for (int round = 0; round < 4; ++round)
        for (int k = 0; k < 4; ++k) {
            const auto& h = hands[size_t((dealer + k) % 4)];
            for (int n = 0; n < (round < 3 ? 4 : 1); ++n)
                w.push_back(h[size_t(round * 4 + n)]);
        }
    w.insert(w.end(), draws.begin(), draws.end());
    return w;
}

std::vector<Tile> H(std::initializer_list<int> codes) {
    std::vector<Tile> v;
    for (int c : codes)
        v.push_back(Tile(c));
    return v;
}

} // namespace

TEST(Table, PlaysWholeHandsWithoutFaults) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        Harness h(Opt(seed, int(seed % 4), 3));
        h.t.Seat(0);
        h.RunUntilFinished();
        ASSERT_EQ(h.t.phase(), Table::Phase::Finished) << seed;
        const Table::Stats& s = h.t.stats();
        EXPECT_EQ(s.hands, 3);
        EXPECT_EQ(s.wins + s.drawn, 3);
        EXPECT_EQ(s.refused, 0) << h.warnings.join('\n').toStdString();
        EXPECT_EQ(s.unanswered, 0);
        EXPECT_EQ(s.missingReady, 0);
        EXPECT_GT(h.prompts, 0);
        // Every hand's four results balance, and each settlement record carries its seat's result.
        ASSERT_EQ(h.results.size() % 4, 0u);
        for (size_t i = 0; i + 3 < h.results.size(); i += 4) {
            int64_t sum = 0;
            for (size_t k = 0; k < 4; ++k)
                sum += Amount(h.results[i + k], 16);
            EXPECT_EQ(sum, 0);
        }
        ASSERT_EQ(h.settles.size(), size_t(s.wins) * 4);
        for (const Wire::Frame& st : h.settles) {
            int64_t final = Amount(st, 36) * (st[44] == 2 ? -1 : 1);
            bool found = false;
            for (const Wire::Frame& r : h.results)
                found |= r[6] == st[6] && Amount(r, 16) == final;
            EXPECT_TRUE(found);
        }
    }
}

TEST(Table, FourComputerSeatsKeepEveryTileAndBalance) {
    Table::Options o = Opt(11, -1, 300);
    Table t(o);
    t.Seat(0);
    int64_t now = 0;
    while (t.phase() != Table::Phase::Finished && now < 1000000)
        t.Advance(now++);
    EXPECT_EQ(t.stats().hands, 300);
    int64_t sum = 0;
    for (int i = 0; i < 4; ++i)
        sum += t.seat(i).total;
    EXPECT_EQ(sum, 0);
}

TEST(Table, SeatingFramesNameEverySeatThenDetailsThenReadies) {
    Harness h(Opt(3, 2));
    h.t.Seat(0);
    ASSERT_GE(h.got.size(), 11u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(h.got[size_t(i)][3], Wire::kPlayerName);
        EXPECT_EQ(h.got[size_t(i)][6], 1 << i);
    }
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&h.got[2][16])), "player");
    // The client's own details first, by seat byte 15, its id text its login name.
    EXPECT_EQ(h.got[4][3], Wire::kUserInfo);
    EXPECT_EQ(h.got[4][6], 15);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&h.got[4][168])), "player");
    for (int i = 5; i < 8; ++i) {
        EXPECT_EQ(h.got[size_t(i)][3], Wire::kUserInfo);
        EXPECT_NE(h.got[size_t(i)][6], 4);
    }
    for (int i = 8; i < 11; ++i)
        EXPECT_EQ(h.got[size_t(i)][3], Wire::kReady);
    // A computer seat is named by the wind the client shows for its seat bit (1 北, 2 西, 4 南, 8 东).
    const char* const winds[4] = {"北", "西", "南", "东"};
    for (int i : {0, 1, 3})
        EXPECT_TRUE(h.t.seat(i).nick.endsWith(QString::fromUtf8(winds[i]))) << i;
}

TEST(Table, DealSendsTheWildTileThenTheWallThenTheClientsTilesInItsOrder) {
    Harness h(Opt(5, DealerOf(5)));
    h.answer = false;
    h.t.Seat(0);
    h.got.clear();
    h.Step();
    ASSERT_GE(h.got.size(), 19u);
    EXPECT_EQ(h.got[0][3], Wire::kSetJoker);
    EXPECT_EQ(h.got[0][13], h.t.wild());
    EXPECT_EQ(h.got[0][6], Table::Bit(h.t.dealer()));
    EXPECT_EQ(h.got[1][3], Wire::kNewHand);
    for (int i = 2; i < 14; ++i)
        EXPECT_EQ(h.got[size_t(i)][3], Wire::kDeal);
    for (int i = 14; i < 19; ++i)
        EXPECT_EQ(h.got[size_t(i)][3], Wire::kDraw);
    std::vector<Tile> first13(h.hand.begin(), h.hand.begin() + 13);
    EXPECT_TRUE(std::is_sorted(first13.begin(), first13.end(), Rules::ClientOrderLess));
    EXPECT_EQ(h.t.wallLeft(), 136 - 53);
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(h.t.seat(s).hand.size(), s == h.t.dealer() ? 14u : 13u);
    // Another seat's tiles never reach the client.
    for (const Wire::Frame& f : h.got) {
        if ((f[3] == Wire::kDeal || f[3] == Wire::kDraw) && f[6] != h.bit) {
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(Wire::Low(f, k), 0);
        }
    }
}

TEST(Table, RefusesIllegalAnswersAndCountsThem) {
    const uint32_t seed = 8;
    const int c = DealerOf(seed);
    Harness h(Opt(seed, c));
    h.answer = false;
    h.t.Seat(0);
    h.Step();
    ASSERT_TRUE(h.t.promptOpen());
    uint8_t serial = h.t.serial();
    Tile held = h.t.seat(c).hand.back();
    Tile missing = 0;
    for (int k = 0; k < Rules::kKinds && !missing; ++k)
        if (Rules::CountTile(h.t.seat(c).hand, Rules::TileOfKind(k)) == 0) missing = Rules::TileOfKind(k);

    // An answer to an earlier prompt is refused and the prompt stays open.
    h.t.FromClient(Wire::Make(Wire::kDiscard, h.bit, 0, 0, 0, held | 0x4000, uint8_t(serial + 1)), h.now);
    EXPECT_EQ(h.t.stats().refused, 1);
    EXPECT_TRUE(h.t.promptOpen());
    // A pung on its own turn was not offered: refused, and the server discards for the client.
    h.t.FromClient(Wire::Make(Wire::kClaim, h.bit, Rules::kPung, 0, 0, 0, serial), h.now);
    EXPECT_EQ(h.t.stats().refused, 2);
    EXPECT_FALSE(h.t.promptOpen());
    bool ownDiscard = false;
    for (const Wire::Frame& f : h.got)
        ownDiscard |= f[3] == Wire::kDiscard && f[6] == h.bit;
    EXPECT_TRUE(ownDiscard);
    // A discard with no prompt open.
    h.t.FromClient(Wire::Make(Wire::kDiscard, h.bit, 0, 0, 0, missing | 0x4000, serial), h.now);
    EXPECT_EQ(h.t.stats().refused, 3);

    // On the next own turn: a tile the client does not hold.
    for (int i = 0; i < 2000 && !(h.t.promptOpen() && h.t.turn() == c && h.t.phase() == Table::Phase::Turn);
         ++i) {
        // Pass every claim prompt on the way.
        if (h.t.promptOpen())
            h.t.FromClient(Wire::Make(Wire::kClaim, h.bit, Rules::kPass, 0, 0, 0, h.t.serial()), h.now);
        h.Step();
    }
    if (h.t.phase() == Table::Phase::Turn && h.t.promptOpen()) {
        missing = 0;
        for (int k = 0; k < Rules::kKinds && !missing; ++k)
            if (Rules::CountTile(h.t.seat(c).hand, Rules::TileOfKind(k)) == 0) missing = Rules::TileOfKind(k);
        size_t before = h.t.seat(c).hand.size();
        h.t.FromClient(Wire::Make(Wire::kDiscard, h.bit, 0, 0, 0, missing | 0x4000, h.t.serial()), h.now);
        EXPECT_EQ(h.t.stats().refused, 4);
        EXPECT_EQ(h.t.seat(c).hand.size(), before - 1) << "the server discards a held tile instead";
    }
}

TEST(Table, UnansweredPromptIsPlayedForTheClientAndCounted) {
    const uint32_t seed = 4;
    const int c = DealerOf(seed);
    Harness h(Opt(seed, c));
    h.answer = false;
    h.t.Seat(0);
    h.Step();
    ASSERT_TRUE(h.t.promptOpen());
    Tile drawn = h.t.seat(c).hand.back();
    h.Step(2000 + 999);
    EXPECT_EQ(h.t.stats().unanswered, 0) << "still inside the countdown and its grace";
    h.Step(10);
    EXPECT_EQ(h.t.stats().unanswered, 1);
    bool discarded = false;
    for (const Wire::Frame& f : h.got)
        discarded |= f[3] == Wire::kDiscard && f[6] == h.bit && Wire::Low(f, 3) == drawn;
    EXPECT_TRUE(discarded) << "the drawn tile goes out for the client";
}

TEST(Table, WinOutranksPungOnTheSameDiscard) {
    const uint32_t seed = 21;
    const int d = DealerOf(seed), x = (d + 1) % 4, c = (d + 2) % 4, z = (d + 3) % 4;
    std::array<std::vector<Tile>, 4> hands;
    hands[size_t(d)] = H({0x24, 0x24, 0x25, 0x25, 0x26, 0x26, 0x44, 0x44, 0x45, 0x45, 0x46, 0x46, 0x81});
    hands[size_t(c)] = H({0x21, 0x22, 0x23, 0x41, 0x41, 0x41, 0x86, 0x87, 0x88, 0x12, 0x12, 0x12, 0x17});
    hands[size_t(x)] = H({0x17, 0x17, 0x13, 0x13, 0x14, 0x14, 0x15, 0x15, 0x16, 0x16, 0x27, 0x28, 0x83});
    hands[size_t(z)] = H({0x29, 0x29, 0x42, 0x43, 0x47, 0x48, 0x49, 0x82, 0x84, 0x85, 0x11, 0x11, 0x27});
    Harness h(Opt(seed, c));
    h.t.SetNextWall(Wall(d, hands, H({0x17})), 0x89);
    h.t.Seat(0);
    h.RunUntilFinished(100);
    ASSERT_EQ(h.t.stats().wins, 1);
    int winKind = 0, winner = -1, pungs = 0;
    for (const Wire::Frame& f : h.got)
        if (f[3] == Wire::kClaim) {
            if (Wire::Low(f, 0) == Rules::kWin) winner = f[6], winKind = 1;
            if (Wire::Low(f, 0) == Rules::kPung) ++pungs;
        }
    EXPECT_EQ(winKind, 1);
    EXPECT_EQ(winner, Table::Bit(c));
    EXPECT_EQ(pungs, 0);
    // The discarder pays alone: the dealer doubles, dealing in doubles.
    ASSERT_EQ(h.results.size(), 4u);
    for (const Wire::Frame& r : h.results) {
        int64_t a = Amount(r, 16);
        if (r[6] == Table::Bit(c))
            EXPECT_EQ(a, 400);
        else if (r[6] == Table::Bit(d))
            EXPECT_EQ(a, -400);
        else
            EXPECT_EQ(a, 0);
    }
    for (const Wire::Frame& s : h.settles) {
        if (s[6] == Table::Bit(d)) {
            EXPECT_EQ(s[20], 1); // dealt in
            EXPECT_EQ(s[28], 1); // dealer
        }
        if (s[6] == Table::Bit(c)) {
            EXPECT_EQ(s[18], 64); // a plain win
        }
    }
}

TEST(Table, ComputerWinBeatsTheClientsPungWhichIsNotRefused) {
    const uint32_t seed = 21;
    const int d = DealerOf(seed), x = (d + 1) % 4, c = (d + 2) % 4, z = (d + 3) % 4;
    std::array<std::vector<Tile>, 4> hands;
    hands[size_t(d)] = H({0x24, 0x24, 0x25, 0x25, 0x26, 0x26, 0x44, 0x44, 0x45, 0x45, 0x46, 0x46, 0x81});
    hands[size_t(x)] = H({0x21, 0x22, 0x23, 0x41, 0x41, 0x41, 0x86, 0x87, 0x88, 0x12, 0x12, 0x12, 0x17});
    hands[size_t(c)] = H({0x17, 0x17, 0x13, 0x13, 0x14, 0x14, 0x15, 0x15, 0x16, 0x16, 0x27, 0x28, 0x83});
    hands[size_t(z)] = H({0x29, 0x29, 0x42, 0x43, 0x47, 0x48, 0x49, 0x82, 0x84, 0x85, 0x11, 0x11, 0x27});
    Harness h(Opt(seed, c));
    h.t.SetNextWall(Wall(d, hands, H({0x17})), 0x89);
    h.t.Seat(0);
    h.RunUntilFinished(100);
    EXPECT_EQ(h.t.stats().wins, 1);
    EXPECT_EQ(h.t.stats().refused, 0);
    EXPECT_EQ(h.t.stats().claims, 0);
    bool prompted = false;
    for (const Wire::Frame& f : h.got)
        prompted |= f[3] == Wire::kPrompt && f[6] == h.bit && (Wire::Low(f, 0) & 8);
    EXPECT_TRUE(prompted) << "the client was offered the pung";
}

TEST(Table, ConcealedKongDrawsItsReplacementFromTheTail) {
    const uint32_t seed = 30;
    const int c = DealerOf(seed);
    std::array<std::vector<Tile>, 4> hands;
    hands[size_t(c)] = H({0x81, 0x81, 0x81, 0x81, 0x22, 0x25, 0x28, 0x43, 0x46, 0x49, 0x11, 0x13, 0x15});
    for (int k = 1; k < 4; ++k)
        hands[size_t((c + k) % 4)] =
            H({0x21, 0x24, 0x27, 0x42, 0x45, 0x48, 0x82, 0x85, 0x88, 0x12, 0x14, 0x16, 0x17});
    std::vector<Tile> wall = Wall(c, hands, H({0x29}));
    while (wall.size() < 135)
        wall.push_back(0x17 - 1); // fill; the counts need not be real here
    wall.push_back(0x89);         // the tail end
    Harness h(Opt(seed, c));
    h.answer = false;
    h.t.SetNextWall(wall, 0x44, true);
    h.t.Seat(0);
    h.Step();
    ASSERT_TRUE(h.t.promptOpen());
    EXPECT_EQ(h.t.promptBits() & Rules::kKongConcealed, Rules::kKongConcealed);
    h.got.clear();
    h.t.FromClient(
        Wire::Make(Wire::kClaim, h.bit, Rules::kKongConcealed, 0x2081, 0x2081, 0x2081, h.t.serial()), h.now);
    ASSERT_GE(h.got.size(), 3u);
    EXPECT_EQ(h.got[0][3], Wire::kClaim);
    EXPECT_EQ(Wire::Low(h.got[0], 0), Rules::kKongConcealed);
    EXPECT_EQ(h.got[0][17], 0);
    EXPECT_EQ(h.got[1][3], Wire::kDraw);
    EXPECT_EQ(Wire::Low(h.got[1], 0), 0x89);
    EXPECT_EQ(h.got[2][3], Wire::kPrompt);
    EXPECT_EQ(h.t.stats().claims, 1);
}

TEST(Table, ExhaustedWallEndsTheHandDrawn) {
    const uint32_t seed = 2;
    const int d = DealerOf(seed);
    std::array<std::vector<Tile>, 4> hands;
    for (int k = 0; k < 4; ++k)
        hands[size_t(k)] = H({0x21, 0x24, 0x27, 0x42, 0x45, 0x48, 0x82, 0x85, 0x88, 0x11, 0x12, 0x13, 0x14});
    Harness h(Opt(seed, (d + 1) % 4));
    h.t.SetNextWall(Wall(d, hands, H({0x17})), 0x89, true); // the dealer's draw is the last tile
    h.t.Seat(0);
    h.RunUntilFinished(100);
    EXPECT_EQ(h.t.stats().drawn, 1);
    ASSERT_EQ(h.results.size(), 4u);
    for (const Wire::Frame& r : h.results)
        EXPECT_EQ(Amount(r, 16), 0);
    EXPECT_TRUE(h.settles.empty());
    EXPECT_EQ(h.Count(Wire::kContinue), 1);
}

TEST(Table, PungOutranksTheClientsChow) {
    const uint32_t seed = 21;
    const int d = DealerOf(seed), c = (d + 1) % 4, x = (d + 2) % 4, z = (d + 3) % 4;
    std::array<std::vector<Tile>, 4> hands;
    hands[size_t(d)] = H({0x41, 0x41, 0x42, 0x42, 0x43, 0x43, 0x44, 0x44, 0x45, 0x45, 0x46, 0x46, 0x47});
    hands[size_t(c)] = H({0x27, 0x28, 0x81, 0x84, 0x87, 0x82, 0x85, 0x88, 0x11, 0x12, 0x13, 0x14, 0x15});
    hands[size_t(x)] = H({0x29, 0x29, 0x83, 0x86, 0x89, 0x11, 0x12, 0x13, 0x14, 0x16, 0x22, 0x24, 0x26});
    hands[size_t(z)] = H({0x83, 0x86, 0x89, 0x11, 0x12, 0x13, 0x14, 0x16, 0x22, 0x24, 0x26, 0x21, 0x23});
    Harness h(Opt(seed, c));
    h.answer = false;
    h.t.SetNextWall(Wall(d, hands, H({0x29})), 0x17);
    h.t.Seat(0);
    h.Step();
    ASSERT_TRUE(h.t.promptOpen());
    ASSERT_EQ(h.t.phase(), Table::Phase::Claims);
    EXPECT_EQ(h.t.promptBits(), 1 | 4);
    Wire::Frame chow = Wire::Make(Wire::kClaim, h.bit, Rules::kChow, 0x2027, 0x2028, 0x2029, h.t.serial());
    h.got.clear();
    h.t.FromClient(chow, h.now);
    EXPECT_EQ(h.t.stats().refused, 0);
    ASSERT_FALSE(h.got.empty());
    EXPECT_EQ(h.got[0][3], Wire::kClaim);
    EXPECT_EQ(h.got[0][6], Table::Bit(x));
    EXPECT_EQ(Wire::Low(h.got[0], 0), Rules::kPung);
    EXPECT_EQ(h.got[0][17], 2);
    EXPECT_EQ(h.t.turn(), x);
    EXPECT_EQ(h.t.seat(c).hand.size(), 13u) << "the chow was not made";
}

// A chow is offered only to a client that plays itself: a person's table has no chow button, so a
// discard only he could chow asks him nothing and the hand goes on to his draw.
TEST(Table, OnlyAClientThatPlaysItselfIsOfferedAChow) {
    const uint32_t seed = 21;
    const int d = DealerOf(seed), c = (d + 1) % 4, x = (d + 2) % 4, z = (d + 3) % 4;
    std::array<std::vector<Tile>, 4> hands;
    hands[size_t(d)] = H({0x41, 0x41, 0x42, 0x42, 0x43, 0x43, 0x44, 0x44, 0x45, 0x45, 0x46, 0x46, 0x47});
    hands[size_t(c)] = H({0x27, 0x28, 0x81, 0x84, 0x87, 0x82, 0x85, 0x88, 0x11, 0x12, 0x13, 0x14, 0x15});
    hands[size_t(x)] = H({0x21, 0x25, 0x83, 0x86, 0x89, 0x11, 0x12, 0x13, 0x14, 0x16, 0x22, 0x24, 0x26});
    hands[size_t(z)] = H({0x83, 0x86, 0x89, 0x11, 0x12, 0x13, 0x14, 0x16, 0x22, 0x24, 0x26, 0x21, 0x23});
    for (bool chows : {true, false}) {
        Table::Options o = Opt(seed, c);
        o.clientChows = chows;
        Harness h(o);
        h.answer = false;
        h.t.SetNextWall(Wall(d, hands, H({0x29})), 0x17);
        h.t.Seat(0);
        h.Step();
        ASSERT_EQ(h.t.seat(d).discards, H({0x29})) << chows;
        if (chows) {
            EXPECT_TRUE(h.t.promptOpen());
            EXPECT_EQ(h.t.phase(), Table::Phase::Claims);
            EXPECT_EQ(h.t.promptBits(), 1 | 4);
        } else {
            EXPECT_EQ(h.t.phase(), Table::Phase::Turn);
            EXPECT_EQ(h.t.turn(), c);
            EXPECT_EQ(h.t.seat(c).hand.size(), 14u) << "the client drew";
            EXPECT_EQ(h.t.promptBits() & Rules::kChow, 0);
        }
    }
    // The server tells the two apart by who plays the client.
    for (bool robot : {true, false}) {
        PracticeServer::Options so;
        so.startClient = false;
        so.robotClient = robot;
        EXPECT_EQ(PracticeServer(so).table().options().clientChows, robot);
    }
}

// With props allowed the details say so and every hand's results follow the plug-in's score message.
TEST(Table, PropsTableAnnouncesThePlugInAndItsScoreAheadOfTheResults) {
    for (bool props : {false, true}) {
        Table::Options o = Opt(4, 1, 2);
        o.props = props;
        Harness h(o);
        h.t.Seat(0);
        h.RunUntilFinished();
        ASSERT_EQ(h.t.phase(), Table::Phase::Finished);
        EXPECT_EQ(h.got[4][3], Wire::kUserInfo);
        EXPECT_EQ(h.got[4][255], props ? 0 : 1);
        EXPECT_EQ(h.Count(46), props ? 2 : 0);
        for (size_t i = 1; props && i < h.got.size(); ++i) {
            if (h.got[i][3] == Wire::kResult && h.got[i - 1][3] != Wire::kResult) {
                EXPECT_EQ(h.got[i - 1][3], 46) << i;
            }
        }
    }
}

namespace {

// The values of the command-15 frames of one seat, in the order the client takes them (value 3 first).
// Hands in which only the dealer holds two pairs to cover (1 and 5 dots).
std::array<std::vector<Tile>, 4> DealerCoversHands(int d) {
    std::array<std::vector<Tile>, 4> hands;
    hands[size_t(d)] = H({0x81, 0x81, 0x85, 0x85, 0x21, 0x24, 0x27, 0x42, 0x45, 0x48, 0x12, 0x14, 0x16});
    for (int k = 1; k < 4; ++k)
        hands[size_t((d + k) % 4)] =
            H({0x22, 0x25, 0x28, 0x43, 0x46, 0x49, 0x82, 0x86, 0x89, 0x11, 0x13, 0x15, 0x17 - k});
    return hands;
}

std::vector<int> RevealOf(const std::vector<Wire::Frame>& got, uint8_t seatBit) {
    std::vector<int> v;
    for (const Wire::Frame& f : got)
        if (f[3] == Wire::kKouShow && f[6] == seatBit)
            for (int k = 3; k >= 0; --k)
                if (Wire::Signed(f, k) != 0) v.push_back(Wire::Signed(f, k));
    return v;
}

} // namespace

// Covered tiles: the client accepts or declines the offer after the deal, the computer seats cover their
// two lowest pairs; covered tiles never leave as discards, every hand ends with all the other seats'
// tiles shown (covered ones marked), and every group doubles its seat's payments.
TEST(Table, CoveredTilesAreOfferedKeptOutOfTheDiscardsShownAndDoubled) {
    int covers = 0, clientCovers = 0;
    for (int answer : {1, 0}) {
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            Table::Options o = Opt(seed, int(seed % 4), 2);
            o.koupai = true;
            Harness h(o);
            h.koupaiAnswer = answer;
            h.t.Seat(0);
            h.RunUntilFinished();
            ASSERT_EQ(h.t.phase(), Table::Phase::Finished) << seed;
            EXPECT_EQ(h.t.stats().refused, 0) << seed << h.warnings.join('\n').toStdString();
            EXPECT_EQ(h.t.stats().unanswered, 0);
            EXPECT_EQ(h.Count(Wire::kKoupai) - h.t.stats().covers, 2) << "one offer a hand";
            covers += h.t.stats().covers;
            // The client's own covered tiles are never among its discards while it holds others.
            for (const Wire::Frame& f : h.got)
                if (f[3] == Wire::kKoupai && f[6] == h.bit && Wire::Low(f, 3) == Wire::kKoupaiCovered)
                    ++clientCovers;
            int64_t sum = 0;
            for (const Wire::Frame& r : h.results)
                sum += Amount(r, 16);
            EXPECT_EQ(sum, 0);
        }
    }
    EXPECT_GT(covers, 0);
    EXPECT_GT(clientCovers, 0);
}

TEST(Table, ComputerSeatsCoverTheirTwoLowestPairs) {
    struct Case {
        std::vector<Tile> hand, four;
    } cases[] = {
        {H({0x81, 0x81, 0x45, 0x45, 0x22, 0x22, 0x13}), H({0x81, 0x81, 0x45, 0x45})},
        {H({0x11, 0x11, 0x11, 0x11, 0x23}), {}}, // four of a kind are no two pairs
        {H({0x81, 0x81, 0x82, 0x83, 0x17}), {}},
        {H({0x44, 0x44, 0x17, 0x17, 0x26, 0x26}), H({0x44, 0x44, 0x26, 0x26})}, // the wild tiles stay free
    };
    for (const Case& c : cases)
        EXPECT_EQ(Robot::ChooseCover(c.hand, 0x17), c.four);
}

TEST(Table, CoveredGroupsOfTheWinnerShowInTheRevealAndDoubleThePayments) {
    // The client (dealer) covers 1 1 2 2 dots and wins at once by its own draw; the others show theirs.
    const uint32_t seed = 21;
    const int c = DealerOf(seed);
    std::array<std::vector<Tile>, 4> hands;
    hands[size_t(c)] = H({0x81, 0x81, 0x82, 0x82, 0x83, 0x83, 0x41, 0x42, 0x43, 0x45, 0x46, 0x47, 0x29});
    for (int k = 1; k < 4; ++k)
        hands[size_t((c + k) % 4)] =
            H({0x21, 0x24, 0x27, 0x42, 0x45, 0x48, 0x84, 0x85, 0x88, 0x12, 0x14, 0x16, 0x13 + k});
    Table::Options o = Opt(seed, c);
    o.koupai = true;
    Harness h(o);
    h.koupaiAnswer = 1;
    h.t.SetNextWall(Wall(c, hands, H({0x29})), 0x17);
    h.t.Seat(0);
    h.RunUntilFinished(200);
    ASSERT_EQ(h.t.stats().wins, 1);
    EXPECT_EQ(h.t.seat(c).covered, H({0x81, 0x81, 0x82, 0x82}));
    EXPECT_EQ(h.t.stats().refused, 0) << h.warnings.join('\n').toStdString();
    // Self-draw by the dealer with one group: 100 × 2 × 2 (dealer) × 2 (covered) from each.
    for (const Wire::Frame& r : h.results)
        EXPECT_EQ(Amount(r, 16), r[6] == h.bit ? 2400 : -800);
    for (const Wire::Frame& st : h.settles)
        EXPECT_EQ(st[29], st[6] == h.bit ? 1 : 0) << "the covered-tile row of the sheet";
    // Every other seat shows its 13 tiles once, in hand frames of four; the first frame names the wall.
    for (int k = 1; k < 4; ++k) {
        const uint8_t b = Table::Bit((c + k) % 4);
        std::vector<int> v = RevealOf(h.got, b);
        std::vector<Tile> shown;
        for (int x : v)
            shown.push_back(Tile(x & 0xFF));
        std::vector<Tile> want = h.t.seat((c + k) % 4).hand;
        std::sort(shown.begin(), shown.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(shown, want) << k;
    }
    const Wire::Frame* first = nullptr;
    for (const Wire::Frame& f : h.got)
        if (f[3] == Wire::kKouShow && !first) first = &f;
    ASSERT_NE(first, nullptr);
    EXPECT_NE((*first)[18], 0) << "the next tile from the wall's head";
}

TEST(Table, AnOtherSeatsCoveredTilesAreMarkedInItsReveal) {
    const uint32_t seed = 21;
    const int d = DealerOf(seed), c = (d + 1) % 4;
    const std::array<std::vector<Tile>, 4> hands = DealerCoversHands(d);
    Table::Options o = Opt(seed, c);
    o.koupai = true;
    Harness h(o);
    h.koupaiAnswer = 0;
    h.t.SetNextWall(Wall(d, hands, {}), 0x17);
    h.t.Seat(0);
    h.Step();
    EXPECT_EQ(h.t.seat(d).covered, H({0x81, 0x81, 0x85, 0x85}));
    EXPECT_TRUE(h.t.seat(c).covered.empty()) << "declined";
    h.RunUntilFinished();
    ASSERT_EQ(h.t.phase(), Table::Phase::Finished);
    EXPECT_EQ(h.t.stats().refused, 0);
    for (Tile t : h.t.seat(d).discards)
        EXPECT_TRUE(t != 0x81 && t != 0x85) << "a covered tile was discarded";
    std::vector<int> v = RevealOf(h.got, Table::Bit(d));
    ASSERT_GE(v.size(), 4u);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(v[size_t(k)] & 0xF00, Wire::kCoveredMark) << "covered tiles first, marked";
    for (size_t k = 4; k < v.size(); ++k)
        EXPECT_EQ(v[k] & 0xF00, 0);
}

TEST(Table, OfferNotAnsweredIsCountedAndTheHandGoesOn) {
    Table::Options o = Opt(5, 1);
    o.koupai = true;
    Harness h(o);
    h.t.Seat(0);
    h.Step();
    ASSERT_EQ(h.t.phase(), Table::Phase::Cover);
    EXPECT_TRUE(h.t.coverOffered());
    h.Step(5000 + 1000 + 10);
    EXPECT_EQ(h.t.stats().unanswered, 1);
    EXPECT_NE(h.t.phase(), Table::Phase::Cover);
    // A late answer is refused.
    h.t.FromClient(Wire::Make(Wire::kKoupai, h.bit, 0, 0, 0, 1), h.now);
    EXPECT_EQ(h.t.stats().refused, 1);
    EXPECT_TRUE(h.t.seat(1).covered.empty());
}

// Robbing a kong: the client, waiting on 3 dots, is offered the tile that the next seat adds to its pung.
TEST(Table, AddedKongIsRobbedOrStandsByTheClientsAnswer) {
    for (bool rob : {true, false}) {
        Table::Options o = Opt(9, 2);
        o.arrangeRobbedKong = true;
        Harness h(o);
        h.answer = false;
        h.t.Seat(0);
        const int kongSeat = (2 + 2) % 4;
        for (int i = 0; i < 400 && !h.t.robbing(); ++i) {
            if (h.t.promptOpen()) {
                const Wire::Frame* p = nullptr;
                for (const Wire::Frame& f : h.got)
                    if (f[3] == Wire::kPrompt && f[6] == h.bit) p = &f;
                h.Answer(*p);
            }
            h.Step();
        }
        ASSERT_TRUE(h.t.robbing());
        ASSERT_TRUE(h.t.promptOpen());
        EXPECT_EQ(h.t.promptBits(), Rules::kWin | Rules::kPass);
        const Wire::Frame& kong = h.got[h.got.size() - 2];
        EXPECT_EQ(kong[3], Wire::kClaim);
        EXPECT_EQ(Wire::Low(kong, 0), Rules::kKongAdded);
        EXPECT_EQ(kong[6], Table::Bit(kongSeat));
        EXPECT_EQ(h.got.back()[3], Wire::kPrompt);
        h.t.FromClient(
            Wire::Make(Wire::kClaim, h.bit, rob ? Rules::kWin : Rules::kPass, 0, 0, 0, h.t.serial()), h.now);
        EXPECT_FALSE(h.t.robbing());
        EXPECT_EQ(h.t.stats().refused, 0);
        if (!rob) {
            // The kong stands: its replacement comes from the tail and its seat plays on.
            EXPECT_EQ(h.got.back()[3], Wire::kPrompt);
            EXPECT_EQ(h.got[h.got.size() - 2][3], Wire::kDraw);
            EXPECT_EQ(h.t.turn(), kongSeat);
            continue;
        }
        EXPECT_EQ(h.t.stats().robbedKongs, 1);
        EXPECT_EQ(h.t.seat(kongSeat).melds.back().kind, Rules::kPung) << "the kong fell back to its pung";
        ASSERT_EQ(h.results.size(), 4u);
        // The robbed seat pays as a discarder (a plain win, dealing in ×2), and its kong pays nothing.
        for (const Wire::Frame& r : h.results) {
            const int64_t a = Amount(r, 16);
            EXPECT_EQ(a, r[6] == h.bit ? 200 : r[6] == Table::Bit(kongSeat) ? -200 : 0);
        }
        for (const Wire::Frame& st : h.settles) {
            if (st[6] == h.bit) {
                EXPECT_EQ(st[24], Table::Bit(kongSeat)) << "the robbed seat, in the winner's record";
            }
            if (st[6] == Table::Bit(kongSeat)) {
                EXPECT_EQ(st[20], 1);
            }
        }
    }
}

// Dice doubling: byte 18 of command 4 on, the factor the sum of values 2 and 3; the results are the
// subtotals times the factor, and the sheet gets both.
TEST(Table, DiceDoublingMultipliesTheSettlementBySecondDice) {
    for (int every : {1, 0}) {
        Table::Options o = Opt(21, 0, 4);
        o.diceDoubleEvery = every;
        Harness h(o);
        h.t.Seat(0);
        h.RunUntilFinished();
        ASSERT_EQ(h.t.phase(), Table::Phase::Finished);
        EXPECT_EQ(h.t.stats().doubledHands, every ? 4 : 0);
        std::vector<int> factors;
        for (const Wire::Frame& f : h.got)
            if (f[3] == Wire::kNewHand) {
                EXPECT_EQ(f[18], every ? 1 : 0);
                factors.push_back(Wire::Low(f, 2) + Wire::Low(f, 3));
            }
        ASSERT_EQ(factors.size(), 4u);
        for (const Wire::Frame& st : h.settles) {
            const int64_t final = Amount(st, 36), subtotal = Amount(st, 78);
            bool ok = false;
            for (int f : factors)
                ok |= final == subtotal * (every ? f : 1);
            EXPECT_TRUE(ok) << final << " " << subtotal;
            if (final != 0 && every) {
                EXPECT_GT(final, subtotal);
            }
        }
        EXPECT_GT(h.settles.size(), 0u);
    }
}

// The dealer d holds one tile 0x81 among pairs and runs; the seat after it, c, holds pairs of 0x81 and
// 0x82 and may pung the dealer's 0x81; the other two seats hold nothing to claim.
std::array<std::vector<Tile>, 4> PungDeal(int d, int c) {
    std::array<std::vector<Tile>, 4> hands;
    hands[size_t(d)] = H({0x24, 0x24, 0x25, 0x25, 0x26, 0x26, 0x44, 0x44, 0x45, 0x45, 0x46, 0x46, 0x81});
    hands[size_t(c)] = H({0x81, 0x81, 0x82, 0x82, 0x41, 0x44, 0x47, 0x22, 0x25, 0x28, 0x11, 0x13, 0x15});
    for (int k = 2; k < 4; ++k)
        hands[size_t((d + k) % 4)] =
            H({0x23, 0x27, 0x42, 0x48, 0x84, 0x86, 0x88, 0x12, 0x14, 0x16, 0x17, 0x49, 0x21 + k});
    return hands;
}

// A pung made of two covered tiles takes them first and tells the others so (byte 17: no hand tiles).
TEST(Table, PungOfCoveredTilesCountsNoHandTiles) {
    const uint32_t seed = 21;
    const int d = DealerOf(seed), c = (d + 1) % 4;
    const std::array<std::vector<Tile>, 4> hands = PungDeal(d, c);
    Table::Options o = Opt(seed, c);
    o.koupai = true;
    Harness h(o);
    h.koupaiAnswer = 1;
    h.t.SetNextWall(Wall(d, hands, H({0x29})), 0x89);
    h.t.Seat(0);
    for (int i = 0; i < 5; ++i)
        h.Step();
    ASSERT_EQ(h.t.seat(c).covered, H({0x81, 0x81, 0x82, 0x82}));
    const Wire::Frame* pung = nullptr;
    for (const Wire::Frame& f : h.got)
        if (f[3] == Wire::kClaim && f[6] == h.bit && Wire::Low(f, 0) == Rules::kPung) pung = &f;
    ASSERT_NE(pung, nullptr) << "the client punged the dealer's 1 dots";
    EXPECT_EQ((*pung)[17], 0);
    EXPECT_TRUE(h.t.seat(c).coveredMelded[0] && h.t.seat(c).coveredMelded[1]);
    EXPECT_FALSE(h.t.seat(c).coveredMelded[2]);
    EXPECT_EQ(h.t.stats().refused, 0) << h.warnings.join('\n').toStdString();
}

// A computer seat robs as the client would: the arranged hand played with the client's seat unlinked.
TEST(Table, ComputerSeatRobsTheAddedKong) {
    Table::Options o = Opt(9, 1);
    o.arrangeRobbedKong = true;
    o.koupai = true;
    Table t(o);
    QStringList lines;
    t.say = [&](const QString& l) { lines << l; };
    t.Seat(0);
    int64_t now = 0;
    while (t.phase() != Table::Phase::Finished && now < 100000)
        t.Advance(now += 50);
    EXPECT_EQ(t.stats().robbedKongs, 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("robbed kong: hand 1, seat 1 robs the kong of seat 3")))
        << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("koupai: hand 1, seat 0 covers four tiles")));
}

// A client whose link dropped at a prompt comes back: the table waits for the answer it may have queued,
// then sends the hand as it stands (41, 4, one command 40 per seat with that seat's tiles) and plays on.
// A prompt that never reached the client is sent again after the picture, with its serial.
TEST(Table, AReconnectingClientGetsTheHandAsItStandsAndThePromptItMissed) {
    for (bool promptLost : {false, true}) {
        SCOPED_TRACE(promptLost ? "prompt lost with the link" : "prompt seen before the cut");
        Table::Options o = Opt(5, 0);
        o.holdSeat = true;
        Harness h(o);
        h.answer = false;
        h.t.Seat(0);
        for (int i = 0; i < 20000 && h.prompts == 0; ++i)
            h.Step();
        ASSERT_EQ(h.prompts, 1);
        const Wire::Frame prompt = h.got.back();
        ASSERT_EQ(prompt[3], Wire::kPrompt);
        if (promptLost) h.t.ClientMissed(prompt);
        h.t.SetClientLinked(false, h.now);
        h.Step(500);
        EXPECT_TRUE(h.t.promptOpen()) << "the seat waits for its player";
        h.got.clear();
        h.t.SetClientLinked(true, h.now);
        if (!promptLost) {
            h.Step(1000);
            EXPECT_TRUE(h.got.empty()) << "the picture waits for the answer the client may have queued";
            h.Answer(prompt);
        }
        h.Step(600);
        ASSERT_GE(h.got.size(), 6u);
        EXPECT_EQ(h.got[0][3], Wire::kSetJoker);
        EXPECT_EQ(h.got[1][3], Wire::kNewHand);
        int seats = 0;
        for (size_t k = 2; k < 6; ++k) {
            EXPECT_EQ(h.got[k][3], 40);
            seats |= h.got[k][6];
        }
        EXPECT_EQ(seats, 15);
        if (promptLost) {
            ASSERT_GE(h.got.size(), 7u);
            EXPECT_EQ(h.got[6][3], Wire::kPrompt);
            EXPECT_EQ(h.got[6][7], prompt[7]) << "the same prompt, answered once";
        }
        // The client plays on from the picture to the end of the hand.
        h.answer = true;
        for (auto it = h.got.rbegin(); it != h.got.rend() && h.t.promptOpen(); ++it)
            if ((*it)[3] == Wire::kPrompt && (*it)[7] == h.t.serial()) {
                h.Answer(*it);
                break;
            }
        h.RunUntilFinished();
        EXPECT_EQ(h.t.stats().hands, 1);
        EXPECT_EQ(h.t.stats().refused, 0) << h.warnings.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(h.t.stats().unanswered, 0);
    }
}

// A koupai offer made while the client's link was down is made again at the rejoin, and the client's
// countdown runs from that offer: its answer, later than the first offer's deadline, counts once.
TEST(Table, AKoupaiOfferLostWithTheLinkIsMadeAgainWithItsWholeWait) {
    const uint32_t seed = 21;
    const int c = (DealerOf(seed) + 1) % 4;
    Table::Options o = Opt(seed, c);
    o.koupai = true;
    o.holdSeat = true; // the seat waits for the player, as with a cut link
    o.graceMs = 10000;
    Harness h(o);
    h.Step();
    h.t.SetClientLinked(false, h.now);
    h.t.Seat(0);
    for (int i = 0; i < 200 && h.t.phase() != Table::Phase::Cover; ++i)
        h.Step();
    ASSERT_EQ(h.t.phase(), Table::Phase::Cover);
    h.Step(11000); // the reconnect took its time: the first offer's wait is nearly over
    h.got.clear();
    h.t.SetClientLinked(true, h.now);
    h.Step(600);
    const auto offers = std::count_if(h.got.begin(), h.got.end(), [&](const Wire::Frame& f) {
        return f[3] == Wire::kKoupai && f[6] == h.bit && Wire::Low(f, 3) == Wire::kKoupaiOffer;
    });
    EXPECT_EQ(offers, 1);
    h.Step(6000); // the client's countdown of 5 s, counted in whole seconds
    EXPECT_EQ(h.t.phase(), Table::Phase::Cover) << "the offer still waits for the answer";
    h.queue.push_back(Wire::Make(Wire::kKoupai, h.bit, 0, 0, 0, 0));
    h.Step();
    EXPECT_EQ(h.t.phase(), Table::Phase::Turn);
    EXPECT_EQ(h.t.stats().unanswered, 0) << h.warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(h.t.stats().refused, 0) << h.warnings.join(QLatin1Char('\n')).toStdString();
}

// A claim offer on a discard made while the client's link was down (as after a cut between a claim and
// its broadcast, when the claimant's discard follows at once) is made again at the rejoin. The client
// claims the tile it was last shown discarded, so the picture holds the hand from before that discard
// and the discard comes again ahead of the offer. The client counts the offer's seconds from then, and
// so does the wait for its answer.
TEST(Table, AClaimOfferLostWithTheLinkComesAgainWithItsDiscardAndWholeWait) {
    const uint32_t seed = 21;
    const int d = DealerOf(seed), c = (d + 1) % 4;
    const std::array<std::vector<Tile>, 4> hands = PungDeal(d, c);
    Table::Options o = Opt(seed, c);
    o.holdSeat = true; // an offer waits 2 s + 1 s
    Harness h(o);
    h.answer = false;
    h.t.SetNextWall(Wall(d, hands, H({0x29})), 0x89);
    h.t.Seat(0);
    h.t.SetClientLinked(false, h.now); // before the deal and the dealer's discard of 1 dots
    h.Step();
    ASSERT_EQ(h.t.phase(), Table::Phase::Claims);
    ASSERT_TRUE(h.t.promptOpen());
    h.Step(2000); // away for most of the first offer's 3 s
    h.got.clear();
    h.t.SetClientLinked(true, h.now);
    h.Step(600);

    const auto at = [&](int cmd, int seatBit) {
        return std::find_if(h.got.begin(), h.got.end(),
                            [&](const Wire::Frame& f) { return f[3] == cmd && f[6] == seatBit; });
    };
    const auto picture = at(40, Table::Bit(d)), discard = at(Wire::kDiscard, Table::Bit(d)),
               prompt = at(Wire::kPrompt, h.bit);
    ASSERT_NE(picture, h.got.end());
    ASSERT_NE(discard, h.got.end()) << "the discard the offer is on";
    ASSERT_NE(prompt, h.got.end());
    EXPECT_LT(picture, discard);
    EXPECT_LT(discard, prompt);
    EXPECT_EQ(Wire::Low(*discard, 3), 0x81);
    EXPECT_EQ((*picture)[7], 0) << "the dealer's discard row before it";
    int concealed = 0;
    for (int i = 0; i < 24; ++i)
        concealed += ((*picture)[size_t(16 + 2 * i)] & 0xF0) == 0x10;
    EXPECT_EQ(concealed, 14) << "and its hand with the tile still in it";

    // The client answers late for the first offer, in time for the second.
    h.Step(1500);
    EXPECT_TRUE(h.t.promptOpen()) << "the offer still waits for the answer";
    EXPECT_EQ(h.lastDiscard, 0x81);
    h.Answer(*prompt);
    h.Step();
    ASSERT_EQ(h.t.seat(c).melds.size(), 1u);
    EXPECT_EQ(h.t.seat(c).melds[0].kind, Rules::kPung);
    EXPECT_EQ(h.t.seat(c).melds[0].tile, 0x81);
    EXPECT_EQ(h.t.stats().unanswered, 0);
    EXPECT_EQ(h.t.stats().refused, 0) << h.warnings.join(QLatin1Char('\n')).toStdString();
}

// The table picture has no kind for covered tiles. A rejoining client is told every other seat's covering
// again (one command 8 per group, after the picture), so that seat's reveal lays open on it; its own
// covering, its answer's or the computer's while it was away, cannot be laid again on its table, so
// those tiles are free from then on. After a missed hand's end the reveal comes again, and the picture
// holds each seat's hand as its reveal shows it.
TEST(Table, ARejoiningClientIsToldTheOtherSeatsCoversAndItsOwnTilesAreFree) {
    const uint32_t seed = 21;
    const int d = DealerOf(seed), c = (d + 1) % 4;
    std::array<std::vector<Tile>, 4> hands = DealerCoversHands(d);
    hands[size_t(c)] = H({0x83, 0x83, 0x87, 0x87, 0x22, 0x25, 0x28, 0x43, 0x46, 0x49, 0x11, 0x13, 0x15});
    enum How { Answered, CoveredWhileAway, EndMissed };
    for (How how : {Answered, CoveredWhileAway, EndMissed}) {
        SCOPED_TRACE(how == Answered           ? "covered by its answer"
                     : how == CoveredWhileAway ? "covered while away"
                                               : "hand's end missed");
        Table::Options o = Opt(seed, c);
        o.koupai = true;
        o.timeScale = 1; // the hand goes on while the client is away, but not to its end at once
        Harness h(o);
        h.koupaiAnswer = 1;
        h.t.SetNextWall(Wall(d, hands, {}), 0x17);
        if (how == CoveredWhileAway) h.t.SetClientLinked(false, 0);
        h.t.Seat(0);
        for (int i = 0; i < 2000 && h.t.phase() != Table::Phase::Turn; ++i)
            h.Step();
        ASSERT_EQ(h.t.seat(d).CoverGroups(), 1);
        ASSERT_EQ(h.t.seat(c).CoverGroups(), 1);
        if (how != CoveredWhileAway) h.t.SetClientLinked(false, h.now);
        if (how == EndMissed)
            for (int i = 0; i < 200000 && h.t.phase() != Table::Phase::Finished; ++i)
                h.Step();
        else
            h.Step(500);
        h.got.clear();
        h.t.SetClientLinked(true, h.now);
        h.Step(600);

        const auto picture =
            std::find_if(h.got.begin(), h.got.end(), [](const Wire::Frame& f) { return f[3] == 40; });
        ASSERT_NE(picture, h.got.end());
        const ptrdiff_t pictureAt = picture - h.got.begin(); // the hand goes on and the list grows
        std::array<int, 4> covers{};
        for (auto it = picture; it != h.got.end(); ++it)
            if ((*it)[3] == Wire::kKoupai && Wire::Low(*it, 3) == Wire::kKoupaiCovered)
                ++covers[size_t((*it)[6] == 8 ? 3 : (*it)[6] / 2)];
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(covers[size_t(s)], s == d ? 1 : 0) << "seat " << s;
        if (how != EndMissed) {
            EXPECT_TRUE(h.t.seat(c).covered.empty()) << "the client's tiles are free";
            h.RunUntilFinished();
            EXPECT_EQ(h.t.stats().refused, 0) << h.warnings.join(QLatin1Char('\n')).toStdString();
        }
        ASSERT_EQ(h.t.phase(), Table::Phase::Finished);
        // The reveal after the rejoin: the dealer's covered tiles first, and (after the end) each seat's
        // free tiles exactly those its picture holds less its covered ones.
        const std::vector<Wire::Frame> after(h.got.begin() + pictureAt, h.got.end());
        const std::vector<int> v = RevealOf(after, Table::Bit(d));
        ASSERT_GE(v.size(), 4u);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(v[size_t(k)] & 0xF00, Wire::kCoveredMark);
        if (how == EndMissed)
            for (int s = 0; s < 4; ++s) {
                if (s == c) continue;
                const auto p = std::find_if(after.begin(), after.end(), [&](const Wire::Frame& f) {
                    return f[3] == 40 && f[6] == Table::Bit(s);
                });
                ASSERT_NE(p, after.end());
                int concealed = 0;
                for (int i = 0; i < 24; ++i)
                    concealed += ((*p)[size_t(16 + 2 * i)] & 0xF0) == 0x10;
                int free = 0;
                for (int x : RevealOf(after, Table::Bit(s)))
                    free += (x & 0xF00) == 0;
                EXPECT_EQ(concealed - 4 * h.t.seat(s).CoverGroups(), free) << "seat " << s;
            }
    }
}

// Over many hands: after a missed end, every other seat's reveal matches its picture, so the client lays
// the table open (it does so once each seat's covered tiles and concealed tiles are all in), won
// discards included.
TEST(Table, AfterAMissedEndEveryRevealFitsThePicture) {
    int discardWins = 0;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        Table::Options o = Opt(seed, 0);
        o.koupai = true;
        o.timeScale = 1;
        Harness h(o);
        h.koupaiAnswer = 1;
        h.t.say = [&](const QString& l) { discardWins += l.contains(QLatin1String("on discard")); };
        h.t.Seat(0);
        for (int i = 0; i < 2000 && h.t.phase() != Table::Phase::Turn; ++i)
            h.Step();
        h.t.SetClientLinked(false, h.now);
        h.RunUntilFinished();
        h.got.clear();
        h.t.SetClientLinked(true, h.now);
        h.Step(600);
        std::array<int, 4> concealed{}, free{}, covers{};
        for (const Wire::Frame& f : h.got) {
            const int s = f[6] == 8 ? 3 : f[6] / 2;
            if (f[3] == 40)
                for (int i = 0; i < 24; ++i)
                    concealed[size_t(s)] += (f[size_t(16 + 2 * i)] & 0xF0) == 0x10;
            if (f[3] == Wire::kKoupai && Wire::Low(f, 3) == Wire::kKoupaiCovered) ++covers[size_t(s)];
        }
        for (int s = 1; s < 4; ++s) {
            for (int x : RevealOf(h.got, Table::Bit(s)))
                free[size_t(s)] += (x & 0xF00) == 0;
            EXPECT_EQ(covers[size_t(s)], h.t.seat(s).CoverGroups()) << "seat " << s;
            // As on a client that saw the whole hand: covered tiles that went into a meld still lie face
            // down, so as many of the last free tiles are left out once the seat is complete.
            const auto& melded = h.t.seat(s).coveredMelded;
            const int m = int(std::count(melded.begin(), melded.end(), true));
            EXPECT_EQ(concealed[size_t(s)] - 4 * covers[size_t(s)], free[size_t(s)] - m) << "seat " << s;
        }
    }
    EXPECT_GT(discardWins, 0);
}

namespace {
// The first hand of a seed whose hand is won, the client at seat 0 and held while away (as with a cut
// link), the link cut behind the frame cutAfter names; the harness steps to the hand's end.
struct CutEnd {
    explicit CutEnd(double timeScale = 0) : h(Options(timeScale)) {
        h.ready = false;
        h.t.say = [this](const QString& l) {
            if (l.startsWith(QLatin1String("rejoin: "))) lines << l;
        };
    }
    static Table::Options Options(double timeScale) {
        Table::Options o = Opt(kSeed, 0, 2);
        o.holdSeat = true;
        o.timeScale = timeScale;
        return o;
    }
    // Plays to the hand's end; its time is endAt.
    void PlayToTheEnd() {
        h.t.Seat(0);
        for (int i = 0; i < 200000 && h.t.phase() != Table::Phase::HandOver; ++i)
            h.Step();
        ASSERT_EQ(h.t.phase(), Table::Phase::HandOver);
        ASSERT_EQ(h.t.stats().wins, 1) << "the seed no longer wins its first hand";
        endAt = h.now;
    }
    // Cut behind the k-th result (0: behind the win, so the client gets nothing of the end).
    void CutBehindResult(int k) {
        h.cutAfter = [this, k](const Wire::Frame& f) {
            if (k == 0) return f[3] == Wire::kClaim && Wire::Low(f, 0) == Rules::kWin;
            return f[3] == Wire::kResult && ++resultsSeen == k;
        };
    }
    int Count(int cmd, size_t from) const {
        return int(std::count_if(h.got.begin() + ptrdiff_t(from), h.got.end(),
                                 [cmd](const Wire::Frame& f) { return f[3] == cmd; }));
    }
    void Ready() { h.queue.push_back(Wire::Make(Wire::kContinue, h.bit, 0, 0, 0, 1)); }

    static constexpr uint32_t kSeed = 2;
    Harness h;
    QStringList lines;
    int resultsSeen = 0;
    int64_t endAt = 0;
};
} // namespace

// A cut in a hand's end: the rejoin sends the frames behind the last one the client got, not those it
// holds (a result twice would count the hand twice). A cut in that resend leaves the rest to the next
// link, and the ready is awaited from the end as it was: the resend that was cut restarts nothing.
TEST(Table, AHandsEndCutOnTheWayGoesOnFromWhereTheClientLostIt) {
    for (int k : {1, 3, 4}) {
        SCOPED_TRACE(k);
        CutEnd c;
        c.CutBehindResult(k);
        c.PlayToTheEnd();
        const size_t before = c.h.got.size();
        ASSERT_EQ(c.Count(Wire::kResult, 0), k);
        c.h.Reconnect(1000);
        c.h.Step(600);
        EXPECT_EQ(c.Count(40, before), 0) << "no picture: the client holds the hand";
        EXPECT_EQ(c.Count(Wire::kResult, before), 4 - k);
        EXPECT_EQ(c.Count(Wire::kSettle, before), 4);
        EXPECT_EQ(c.Count(Wire::kContinue, before), 1);
        EXPECT_EQ(
            c.lines.join('\n').toStdString(),
            QStringLiteral("rejoin: hand 1, its end sent again from frame %1 of 9").arg(k + 1).toStdString());
    }
    for (bool back : {true, false}) {
        SCOPED_TRACE(back ? "back a second after the resend was cut" : "away past the wait");
        CutEnd c;
        c.CutBehindResult(2);
        c.PlayToTheEnd();
        // The resend is cut behind its first frame.
        c.h.Reconnect(1000);
        c.h.cutAfter = [](const Wire::Frame& f) { return f[3] == Wire::kResult; };
        c.h.Step(600);
        ASSERT_TRUE(c.h.cutting);
        EXPECT_TRUE(c.lines.isEmpty()) << c.lines.join('\n').toStdString();
        if (back) {
            c.h.Reconnect(1000);
            c.h.Step(600);
            EXPECT_EQ(c.Count(Wire::kResult, 0), 4) << "each result once";
            EXPECT_EQ(c.lines.join('\n').toStdString(),
                      "rejoin: hand 1, its end sent again from frame 4 of 9");
        } else {
            c.h.t.SetClientLinked(false, c.h.now);
            c.h.Step(c.endAt + c.h.t.options().readyWaitMs - c.h.now + 100);
            EXPECT_EQ(c.h.t.handNo(), 2) << "the wait ran from the end, not from the resend that was cut";
        }
    }
}

// The client's ready is awaited the whole wait from the end it was sent (its countdown starts there),
// and a deadline that falls while a reconnected client still waits for its rejoin counts no missing
// ready: it has not been sent what its ready answers.
TEST(Table, TheReadyIsAwaitedFromTheEndTheClientWasSent) {
    struct Case {
        const char* what;
        double timeScale;
        int cutBehindResult; // 0: the whole end is missed
        int awayMs;          // from the end to the reconnect
        int readyAfterMs;    // from the rejoin's resend to the client's ready; -1 none
    } cases[] = {
        {"the whole end sent again after the computer seats were ready", 0, 0, 20000, 15000},
        {"the rest sent again before the computer seats were ready", 1, 2, 1000, 29800},
        {"the deadline falls while the rejoin is due", 0, 0, 29800, -1},
    };
    for (const Case& x : cases) {
        SCOPED_TRACE(x.what);
        CutEnd c(x.timeScale);
        c.CutBehindResult(x.cutBehindResult);
        c.PlayToTheEnd();
        c.h.Reconnect(c.endAt + x.awayMs - c.h.now);
        for (int i = 0; i < 12; ++i)
            c.h.Step();
        if (x.readyAfterMs >= 0) {
            ASSERT_EQ(c.lines.size(), 1);
            c.h.Step(x.readyAfterMs - 100);
            c.Ready();
        }
        c.h.Step(1100); // the next hand's pause
        EXPECT_EQ(c.h.t.handNo(), 2) << "the client's ready, or the table's for it, deals on";
        EXPECT_EQ(c.h.t.stats().missingReady, 0) << c.h.warnings.join('\n').toStdString();
    }
}
