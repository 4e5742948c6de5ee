// The practice server's goods and prizes, driven frame by frame.
#include "PrizePlay.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

uint32_t Le(const Wire::Frame& f, int p, int n = 4) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = v << 8 | f[p + i];
    return v;
}

Wire::Frame Order(int op, uint32_t count) {
    Wire::Frame f{};
    f[3] = 93;
    f[16] = uint8_t(op);
    Wire::PutLE(f, 17, 4, 3);
    Wire::PutLE(f, 21, 4, count);
    return f;
}

struct Harness {
    PrizePlay play;
    std::vector<Wire::Frame> out;
    int64_t gold = 1000;
    explicit Harness(PrizePlay::Options o = {}) : play(o) {
        play.toClient = [this](const Wire::Frame& f) { out.push_back(f); };
        play.clientGold = [this] { return gold; };
        play.addClientGold = [this](int64_t d) { gold += d; };
    }
    std::vector<int> Cmds() const {
        std::vector<int> c;
        for (const Wire::Frame& f : out)
            c.push_back(f[3]);
        return c;
    }
};

TEST(PrizePlay, PurchasesBetsAndThePool) {
    PrizePlay::Options o;
    o.ownConfig = false;
    Harness h(o);
    h.play.Start();
    ASSERT_EQ(h.Cmds(), (std::vector<int>{85}));
    EXPECT_EQ(Le(h.out[0], 19), 20u);
    h.out.clear();
    // 8 cigarettes at 100 leave 200 of 1000: bought; one more is refused.
    EXPECT_TRUE(h.play.FromClient(Order(2, 8)));
    EXPECT_EQ(h.Cmds(), (std::vector<int>{91, 86}));
    EXPECT_EQ(Le(h.out[1], 18), 28u);
    EXPECT_EQ(h.gold, 200);
    h.out.clear();
    EXPECT_TRUE(h.play.FromClient(Order(2, 1)));
    EXPECT_EQ(h.Cmds(), (std::vector<int>{95}));
    EXPECT_EQ(h.play.cigarettes(), 28);
    h.out.clear();
    // The bet is staked at the hand's end; a won hand draws prizes and adds a winner record.
    EXPECT_TRUE(h.play.FromClient(Order(3, 5)));
    h.out.clear();
    h.play.HandOver(2, 2);
    EXPECT_EQ(h.play.cigarettes(), 23);
    EXPECT_EQ(h.Cmds(), (std::vector<int>{86, 95, 91, 95}));
    EXPECT_EQ(Le(h.out[1], 16, 2), 7u);
    EXPECT_EQ(Le(h.out.back(), 16, 2), 1u);
    EXPECT_GT(h.gold, 200);
    Wire::Frame other{};
    other[3] = 24;
    EXPECT_FALSE(h.play.FromClient(other));
}

TEST(PrizePlay, WinnerRecordsFitTheirFrames) {
    Harness h;
    for (int i = 0; i < 12; ++i)
        h.play.HandOver(1, 0); // a computer seat wins every hand
    h.out.clear();
    Wire::Frame ask{};
    ask[3] = 94;
    EXPECT_TRUE(h.play.FromClient(ask));
    ASSERT_EQ(h.out.size(), 3u); // nine newest, four to a frame
    int records = 0;
    for (const Wire::Frame& f : h.out) {
        EXPECT_EQ(f[16], 4);
        int p = 19;
        for (int r = 0; r < f[18]; ++r)
            p += 56 + 6 * f[p + 54];
        EXPECT_LE(p, Wire::kSize);
        records += f[18];
    }
    EXPECT_EQ(records, 9);
    // Asking from the newest gives an empty answer.
    const uint32_t newest = Le(h.out[0], 19);
    h.out.clear();
    Wire::PutLE(ask, 16, 4, newest);
    h.play.FromClient(ask);
    ASSERT_EQ(h.out.size(), 1u);
    EXPECT_EQ(h.out[0][18], 0);
}

// A spectator has no seat: the watched seat's hands are a computer seat's. Nothing is bought or staked
// for him and he draws no prize, however often the seat he watches wins.
TEST(PrizePlay, ASpectatorBuysBetsAndDrawsNothing) {
    PrizePlay::Options o;
    o.ownConfig = false;
    o.spectator = true;
    o.clientNick = QStringLiteral("watcher");
    Harness h(o);
    h.play.Start();
    h.out.clear();
    for (const int op : {2, 3}) {
        EXPECT_TRUE(h.play.FromClient(Order(op, 5)));
        ASSERT_EQ(h.Cmds(), (std::vector<int>{95})) << "order " << op;
        EXPECT_EQ(Le(h.out[0], 16, 2), 2u) << "a notice, order " << op;
        h.out.clear();
    }
    EXPECT_EQ(h.gold, 1000);
    const int64_t pool = h.play.pool();
    for (int i = 0; i < 6; ++i)
        h.play.HandOver(2, 2); // the watched seat wins every hand
    EXPECT_EQ(h.play.cigarettes(), 20);
    EXPECT_EQ(h.gold, 1000);
    EXPECT_EQ(h.Cmds(), std::vector<int>(6, 95)) << "the pool after each hand, nothing else";
    for (const Wire::Frame& f : h.out)
        EXPECT_EQ(Le(f, 16, 2), 1u);
    EXPECT_NE(h.play.pool(), pool) << "the four computer seats still stake and draw";
    h.out.clear();
    Wire::Frame ask{};
    ask[3] = 94;
    h.play.FromClient(ask);
    ASSERT_FALSE(h.out.empty());
    ASSERT_GT(h.out[0][18], 0);
    EXPECT_NE(QByteArray(reinterpret_cast<const char*>(&h.out[0][23]), 7), QByteArray("watcher"))
        << "the winner list names the computer seat";
}

} // namespace
