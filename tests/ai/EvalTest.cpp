// The computer player's judgement on tables of hands: suit scores, discard choice, claim judgement and
// the complete-hand test, wild tiles included.
#include "ai/AI.h"
#include "support/ClientState.h"
#include "table/SeatRec.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Tile codes: 万 0x40, 条 0x20, 筒 0x80, honours 0x10 (东 1 .. 白 7).
int16_t W(int n) {
    return static_cast<int16_t>(0x40 | n);
}
int16_t T(int n) {
    return static_cast<int16_t>(0x20 | n);
}
int16_t B(int n) {
    return static_cast<int16_t>(0x80 | n);
}
constexpr int16_t Dong = 0x11, Zhong = 0x15;

class EvalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClientState::Reset();
        for (auto& row : SeenTiles)
            for (int16_t& e : row)
                e = 0;
        JokerCard = -1;
    }
    // The local concealed hand from slot 4 on, in the order given.
    static void Hand(std::initializer_list<int16_t> codes) {
        SeatRec& c = custom[0];
        c = SeatRec{};
        c.First = 4;
        c.sum = static_cast<int16_t>(codes.size());
        int k = c.First;
        for (int16_t v : codes) {
            c.mj[k].state = 1;
            c.mj[k].value = v;
            c.mj[k].img = static_cast<int16_t>(k);
            ++k;
        }
    }
    static int16_t Suit(int16_t mode, int16_t code) {
        AI::CountTiles();
        return AI::EvalSuit(mode, code);
    }
};

struct SuitCase {
    std::vector<int16_t> hand;
    int16_t mode;
    int16_t code; // names the suit (and, in mode 1, the tried tile)
    int16_t score;
};

TEST_F(EvalTest, SuitScores) {
    const SuitCase cases[] = {
        // The worked example: a run out, a pair of 5 left.
        {{W(1), W(2), W(3), W(5), W(5)}, 0, W(1), 1032},
        {{W(1), W(2), W(3), W(5), W(5)}, 2, W(1), 1032},
        {{W(1), W(2), W(3), W(5), W(5)}, 3, W(1), 1032},
        {{W(1), W(2), W(3), W(5), W(5)}, 4, W(1), 32},
        // A suit without tiles.
        {{T(1), T(2)}, 0, W(1), 0},
        {{T(1), T(2)}, 1, W(1), 0},
        {{T(1), T(2)}, 4, W(1), 0},
        // Lone tiles and pairs, mode 4.
        {{W(1)}, 4, W(1), -45},
        {{W(9)}, 4, W(1), -45},
        {{W(3)}, 4, W(1), -43},
        {{W(7)}, 4, W(1), -43},
        {{W(4)}, 4, W(1), -42},
        {{W(6)}, 4, W(1), -42},
        {{W(2)}, 4, W(1), -26},
        {{W(8)}, 4, W(1), -26},
        {{W(5)}, 4, W(1), -23},
        {{Dong}, 4, Dong, -100},
        {{Dong, Dong}, 4, Dong, -30},
        {{W(5), W(5)}, 4, W(1), 28},
        {{W(2), W(2)}, 4, W(1), 25},
        {{W(8), W(8)}, 4, W(1), 25},
        {{W(1), W(1)}, 4, W(1), -30},
        {{W(9), W(9)}, 4, W(1), -30},
        {{W(3), W(3)}, 4, W(1), -28},
        {{W(7), W(7)}, 4, W(1), -28},
        {{W(4), W(4)}, 4, W(1), -27},
        {{W(6), W(6)}, 4, W(1), -27},
        // Three pungs: the tie between 1 and 3 goes to the lower, the pung beats the run.
        {{W(1), W(1), W(1), W(2), W(2), W(2), W(3), W(3), W(3)}, 0, W(1), 3000},
        // Four of a kind: the pung out, the fourth close to the grouped copies.
        {{W(1), W(1), W(1), W(1)}, 0, W(1), 970},
        {{Dong, Dong, Dong, Zhong}, 0, Dong, 900},
        {{Dong, Dong, Dong, Dong}, 0, Dong, 1050},
        {{Dong, Dong, Zhong}, 0, Dong, -130},
        // The tried tile taken out leaves 2 3 without a group.
        {{W(1), W(2), W(3)}, 1, W(1), -43},
        // A tried tile that names no number takes nothing out.
        {{W(1), W(2), W(3)}, 1, 0x40, 1000},
        {{W(1), W(2), W(3)}, 1, 0x4F, 1000},
    };
    for (const SuitCase& c : cases) {
        SeatRec& s = custom[0];
        s = SeatRec{};
        s.First = 4;
        s.sum = static_cast<int16_t>(c.hand.size());
        for (size_t i = 0; i < c.hand.size(); ++i)
            s.mj[4 + i].value = c.hand[i];
        EXPECT_EQ(Suit(c.mode, c.code), c.score)
            << "mode " << c.mode << " code " << c.code << " first " << c.hand[0] << " size " << c.hand.size();
    }
}

TEST_F(EvalTest, SeenCopiesLowerALeftover) {
    Hand({W(5)});
    SeenTiles[2][5] = 2;
    EXPECT_EQ(Suit(4, W(1)), -27);
}

TEST_F(EvalTest, TriedTileIsPutBack) {
    Hand({W(1), W(2), W(3)});
    AI::CountTiles();
    AI::EvalSuit(1, W(1));
    EXPECT_EQ(TileCount[2][1], 1);
    EXPECT_EQ(TileCount[2][2], 1);
    EXPECT_EQ(TileCount[2][3], 1);
}

struct DiscardCase {
    std::vector<int16_t> hand;
    int16_t pick;
};

TEST_F(EvalTest, DiscardChoice) {
    const DiscardCase cases[] = {
        // Totals -215, -236, -221, 855, 881, 936: the lone honour goes.
        {{W(1), W(2), W(3), W(5), T(9), Dong}, Dong},
        // Equal totals: the first slot wins.
        {{W(1), W(1), W(9), W(9)}, W(1)},
        {{B(1), B(9), W(1), W(9)}, B(1)},
        // A complete hand with one stray tile keeps its groups.
        {{W(1), W(2), W(3), T(4), T(5), T(6), B(7), B(8), B(9), Dong, Dong, Dong, W(5), W(5), Zhong}, Zhong},
        // The wild tile has no privilege: a lone wild 中 is discarded like any lone honour.
        {{W(1), W(2), W(3), T(4), T(5), T(6), B(2), B(2), B(7), B(8), B(9), W(7), W(8), Zhong}, Zhong},
    };
    for (const DiscardCase& c : cases) {
        SeatRec& s = custom[0];
        s = SeatRec{};
        s.First = 4;
        s.sum = static_cast<int16_t>(c.hand.size());
        for (size_t i = 0; i < c.hand.size(); ++i)
            s.mj[4 + i].value = c.hand[i];
        JokerCard = Zhong;
        EXPECT_EQ(AI::ChooseDiscard(), c.pick) << "hand of " << c.hand.size() << " from " << c.hand[0];
    }
}

TEST_F(EvalTest, DiscardOfAnEmptyOrOddHandEndsNothing) {
    Hand({});
    EXPECT_EQ(AI::ChooseDiscard(), 0);
    // A slot range running past the record is read as far as it goes.
    custom[0].First = 18;
    custom[0].sum = 10;
    custom[0].mj[18].value = Dong;
    custom[0].mj[19].value = W(5);
    custom[0].mj[20].value = W(5);
    EXPECT_EQ(AI::ChooseDiscard(), Dong);
    EXPECT_EQ(AI::IsHuHand(), -1); // 东 -100, 万5 5 +28
    custom[0].sum = -3;
    EXPECT_EQ(AI::ChooseDiscard(), 0);
    EXPECT_EQ(AI::WantClaim(2, W(5)), 0);
}

struct ClaimCase {
    const char* what;
    std::vector<int16_t> hand;
    int16_t kind;
    int16_t tile;
    int16_t want;
    int16_t pick1, pick2; // slots for a chow (hand from slot 4), the code for a pung
};

TEST_F(EvalTest, ClaimJudgement) {
    const ClaimCase cases[] = {
        {"chow 3 4 5 mends the hand", {W(3), W(4), T(1), T(9)}, 1, W(5), -1, 4, 5},
        {"chow 2 3 4 only breaks a run", {W(3), W(4), W(5), W(6)}, 1, W(2), 0, 4, 5},
        {"chow with no run", {W(1), W(9), T(5)}, 1, W(5), 0, 0, 0},
        {"chow of the middle tile", {T(2), W(4), W(6), Dong}, 1, W(5), -1, 5, 6},
        {"chow of a number beyond 9", {W(8), W(9)}, 1, 0x4A, 0, 0, 0},
        {"pung of a pair", {W(5), W(5), T(1)}, 2, W(5), -1, W(5), 0},
        {"pung that breaks a pung", {W(5), W(5), W(5)}, 2, W(5), 0, W(5), 0},
        {"pung the hand cannot make", {W(5), T(1), T(2)}, 2, W(5), 0, W(5), 0},
        {"pung with no copy", {T(1), T(2)}, 2, Dong, 0, Dong, 0},
        {"pung of a number beyond 9", {0x4A, 0x4A, T(1)}, 2, 0x4A, 0, 0, 0},
        {"pung of honours", {Dong, Dong, W(1), W(9)}, 2, Dong, -1, Dong, 0},
        {"pung of a tile code with high bits", {W(5), W(5), T(1)}, 2, 0x2045, -1, W(5), 0},
    };
    for (const ClaimCase& c : cases) {
        SeatRec& s = custom[0];
        s = SeatRec{};
        s.First = 4;
        s.sum = static_cast<int16_t>(c.hand.size());
        for (size_t i = 0; i < c.hand.size(); ++i)
            s.mj[4 + i].value = c.hand[i];
        EXPECT_EQ(AI::WantClaim(c.kind, c.tile), c.want) << c.what;
        EXPECT_EQ(ClaimPick1, c.pick1) << c.what;
        EXPECT_EQ(ClaimPick2, c.pick2) << c.what;
    }
}

struct HuCase {
    const char* what;
    std::vector<int16_t> hand;
    int16_t joker;
    int16_t complete;
};

TEST_F(EvalTest, CompleteHand) {
    const HuCase cases[] = {
        {"four groups and a pair of 5",
         {W(1), W(2), W(3), W(4), W(5), W(6), T(7), T(8), T(9), B(5), B(5), Dong, Dong, Dong},
         -1,
         -1},
        {"no pair is needed",
         {W(1), W(2), W(3), W(4), W(5), W(6), T(7), T(8), T(9), B(5), B(9), Dong, Dong, Dong},
         -1,
         -1},
        {"two open shapes", {W(1), W(2), W(3), W(4), W(5), W(6), T(7), T(8), B(5), B(9), Dong, Dong}, -1, 0},
        {"the wild 筒5 counts as the 筒5 it shows",
         {W(1), W(2), W(3), W(4), W(5), W(6), T(7), T(8), T(9), B(5), B(5), Dong, Dong, Dong},
         B(5),
         -1},
        {"a wild 中 that would fill 条7 8 still counts as a lone 中",
         {W(1), W(2), W(3), W(4), W(5), W(6), T(7), T(8), B(5), B(9), Dong, Dong, Zhong},
         Zhong,
         0},
        {"a wild 万9 standing in for a pair counts as a lone 万9",
         {W(1), W(2), W(3), T(4), T(5), T(6), B(7), B(8), B(9), Dong, Dong, Dong, W(9), Zhong},
         W(9),
         0},
        {"an empty hand", {}, -1, -1},
    };
    for (const HuCase& c : cases) {
        SeatRec& s = custom[0];
        s = SeatRec{};
        s.First = 4;
        s.sum = static_cast<int16_t>(c.hand.size());
        for (size_t i = 0; i < c.hand.size(); ++i)
            s.mj[4 + i].value = c.hand[i];
        JokerCard = c.joker;
        EXPECT_EQ(AI::IsHuHand(), c.complete) << c.what;
    }
}

// The evaluation only reads the hand: codes with bits above the low byte come out as they went in.
TEST_F(EvalTest, HandIsNotChanged) {
    Hand({0x2041, 0x2042, 0x2043, 0x2045, 0x2045, 0x2011});
    SeatRec before = custom[0];
    EXPECT_EQ(AI::ChooseDiscard(), Dong);
    EXPECT_EQ(AI::WantClaim(2, W(5)), -1);
    AI::WantClaim(1, W(4));
    AI::IsHuHand();
    for (int k = 0; k < kSlots; ++k) {
        EXPECT_EQ(custom[0].mj[k].value, before.mj[k].value) << k;
        EXPECT_EQ(custom[0].mj[k].img, before.mj[k].img) << k;
        EXPECT_EQ(custom[0].mj[k].state, before.mj[k].state) << k;
    }
    EXPECT_EQ(custom[0].sum, before.sum);
}

// Counts the dispatcher raised without bound never overflow a score.
TEST_F(EvalTest, HugeSeenCountsStayInRange) {
    Hand({W(1), W(5), Dong});
    for (auto& row : SeenTiles)
        for (int16_t& e : row)
            e = 32000;
    EXPECT_EQ(Suit(4, W(1)), -32768);
    EXPECT_EQ(AI::IsHuHand(), 0);
    EXPECT_NE(AI::ChooseDiscard(), 0);
}

} // namespace
