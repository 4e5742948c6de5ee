// Rules of the practice table: tiles, the wall, complete hands with the wild tile, legal claims.
#include "Rules.h"
#include "Robot.h"

#include <gtest/gtest.h>

using Rules::Tile;

namespace {

// Checks the tile rules and the computer seat's choices through direct calls on fixed hands, with
// no server, link or clock involved. H turns a list of codes into a hand, which goes to Rules or
// Robot together with the wild tile, and the answer is compared with tiles or option bits worked
// out beforehand. The high hex digit of a code is the group (1 honours, 2 bamboo, 4 characters, 8
// dots) and the low digit the rank in it. The tests share no state, so their order does not
// matter.
std::vector<Tile> H(std::initializer_list<int> codes) {
    std::vector<Tile> v;
    for (int c : codes)
        v.push_back(Tile(c));
    return v;
}

} // namespace

TEST(Rules, TileCodesAndKinds) {
    EXPECT_TRUE(Rules::IsTile(0x11));
    EXPECT_TRUE(Rules::IsTile(0x17));
    EXPECT_FALSE(Rules::IsTile(0x18)); // only seven honours
    EXPECT_FALSE(Rules::IsTile(0x30));
    EXPECT_FALSE(Rules::IsTile(0x8A));
    EXPECT_FALSE(Rules::IsTile(0x00));
    // TileOfKind and KindOf must undo each other for the whole range; one wrong code in either
    // breaks the round trip.
    for (int k = 0; k < Rules::kKinds; ++k)
        EXPECT_EQ(Rules::KindOf(Rules::TileOfKind(k)), k);
    EXPECT_EQ(Rules::TileOfKind(7), 0x21);
    EXPECT_EQ(Rules::TileOfKind(33), 0x89);
}

// The wild tile is the one after the indicator, wrapping inside its own cycle: 0x29 goes back to
// 0x21, while the honours form two cycles, 0x11 to 0x14 and 0x15 to 0x17, so 0x14 gives 0x11 and
// not 0x15.
TEST(Rules, WildAfterIndicator) {
    struct Case {
        int indicator, wild;
    } cases[] = {{0x21, 0x22}, {0x29, 0x21}, {0x45, 0x46}, {0x89, 0x81},
                 {0x11, 0x12}, {0x14, 0x11}, {0x15, 0x16}, {0x17, 0x15}};
    for (const Case& c : cases)
        EXPECT_EQ(Rules::WildAfter(Tile(c.indicator)), c.wild) << c.indicator;
}

TEST(Rules, ClientOrderIsDotsCharactersBambooHonours) {
    std::vector<Tile> h = H({0x11, 0x23, 0x81, 0x45, 0x21, 0x89, 0x41});
    // Sorting by plain code would put the honours first. The client's row takes the groups from 8
    // down to 1, but the ranks inside a group still go up.
    std::sort(h.begin(), h.end(), Rules::ClientOrderLess);
    EXPECT_EQ(h, H({0x81, 0x89, 0x41, 0x45, 0x21, 0x23, 0x11}));
}

TEST(Rules, WallHoldsEveryTileFourTimesAndRepeatsBySeed) {
    // Two generators with seed 42 must deal the same wall and one with seed 43 a different wall; a
    // practice hand can only be replayed from its seed if this holds.
    std::mt19937 a(42), b(42), c(43);
    std::vector<Tile> w = Rules::ShuffledWall(a);
    // 34 kinds, four of each: 34 × 4 = 136.
    ASSERT_EQ(w.size(), 136u);
    Rules::Counts n = Rules::CountOf(w);
    for (int k : n)
        EXPECT_EQ(k, 4);
    EXPECT_EQ(w, Rules::ShuffledWall(b));
    EXPECT_NE(w, Rules::ShuffledWall(c));
}

TEST(Rules, CompleteHands) {
    // The wild tile is itself a suit tile here, 5 dots, so a hand containing 0x85 tests it as a
    // substitute.
    const Tile wild = 0x85;
    struct Case {
        std::vector<Tile> hand;
        bool complete;
        const char* what;
    } cases[] = {
        {H({0x21, 0x22, 0x23, 0x41, 0x41, 0x41, 0x86, 0x87, 0x88, 0x11, 0x11, 0x12, 0x12, 0x12}), true,
         "four sets"},
        {H({0x21, 0x22, 0x24, 0x41, 0x41, 0x41, 0x86, 0x87, 0x88, 0x11, 0x11, 0x12, 0x12, 0x12}), false,
         "gap"},
        {H({0x21, 0x22, 0x85, 0x41, 0x41, 0x41, 0x86, 0x87, 0x88, 0x11, 0x11, 0x12, 0x12, 0x12}), true,
         "wild fills a run"},
        {H({0x21, 0x85, 0x24, 0x41, 0x41, 0x41, 0x86, 0x87, 0x88, 0x11, 0x11, 0x12, 0x12, 0x12}), false,
         "one wild cannot mend two gaps"},
        {H({0x11, 0x85, 0x85, 0x41, 0x41, 0x41, 0x86, 0x87, 0x88, 0x13, 0x13, 0x12, 0x12, 0x12}), true,
         "two wilds make an honour triplet"},
        {H({0x11, 0x12, 0x13, 0x41, 0x41, 0x41, 0x86, 0x87, 0x88, 0x14, 0x14, 0x22, 0x22, 0x22}), false,
         "honours make no run"},
        {H({0x29, 0x85, 0x41, 0x41, 0x41, 0x86, 0x87, 0x88, 0x14, 0x14, 0x22, 0x22, 0x22, 0x28}), true,
         "wild below the lowest tile"},
        {H({0x21, 0x21, 0x23, 0x23, 0x45, 0x45, 0x81, 0x81, 0x11, 0x11, 0x16, 0x16, 0x17, 0x17}), true,
         "seven pairs"},
        {H({0x21, 0x21, 0x23, 0x23, 0x45, 0x45, 0x81, 0x81, 0x11, 0x11, 0x16, 0x16, 0x17, 0x85}), true,
         "seven pairs with a wild"},
        {H({0x21, 0x21, 0x23, 0x23, 0x45, 0x45, 0x81, 0x82, 0x11, 0x11, 0x16, 0x16, 0x17, 0x13}), false,
         "two singles"},
        {H({0x85, 0x85}), true, "two wilds are a pair"},
        {H({0x21, 0x22, 0x23}), false, "no pair in 3 tiles"},
        {H({0x21, 0x22, 0x23, 0x45, 0x45}), true, "a set and a pair after melds"},
    };
    // A complete hand has 3n + 2 tiles, here 14, 5 or 2, since sets already melded are not passed
    // in. The order of the tiles must not matter: in "wild below the lowest tile" 0x28 comes last,
    // and the wild tile stands for 0x27 in the run 27-28-29.
    for (const Case& c : cases)
        EXPECT_EQ(Rules::IsComplete(c.hand, wild), c.complete) << c.what;
}

TEST(Rules, ClaimsOnADiscard) {
    const Tile wild = 0x11;
    std::vector<Tile> hand =
        H({0x23, 0x23, 0x23, 0x24, 0x26, 0x45, 0x46, 0x81, 0x81, 0x11, 0x17, 0x17, 0x89});
    // The last two arguments say whether this seat may chow and whether the wall still has a tile
    // for a kong's replacement.
    Rules::ClaimOptions o = Rules::OptionsOnDiscard(hand, 0x23, wild, true, true);
    EXPECT_TRUE(o.pung);
    EXPECT_TRUE(o.kong);
    EXPECT_FALSE(o.win);
    // 8 is the pung and 16 the kong. The run 23-24-25 would need the wild tile as 0x25, and the
    // absence of bit 4 shows that wild tiles do not help a chow.
    EXPECT_EQ(o.Bits(), 1 | 8 | 16);
    // A run on 0x25: 23-24 below, 24-26 around, nothing above.
    o = Rules::OptionsOnDiscard(hand, 0x25, wild, true, true);
    ASSERT_EQ(o.chows.size(), 2u);
    EXPECT_EQ(o.Bits(), 1 | 4);
    // Only the seat after the discarder may chow.
    o = Rules::OptionsOnDiscard(hand, 0x25, wild, false, true);
    // Passing alone does not count as an option, so Any is false when there is nothing to claim.
    EXPECT_FALSE(o.Any());
    // No kong when the wall is empty; the wild tile is never claimed; honours make no run.
    EXPECT_FALSE(Rules::OptionsOnDiscard(hand, 0x23, wild, true, false).kong);
    // Two held copies would make a pung of any other tile.
    EXPECT_FALSE(Rules::OptionsOnDiscard(H({0x11, 0x11, 0x12}), 0x11, wild, true, true).Any());
    EXPECT_TRUE(Rules::OptionsOnDiscard(H({0x12, 0x13, 0x21}), 0x14, 0x85, true, true).chows.empty());
    // A win on the discard, the wild tile filling a gap.
    std::vector<Tile> ready =
        H({0x21, 0x22, 0x11, 0x41, 0x41, 0x41, 0x86, 0x87, 0x88, 0x13, 0x13, 0x12, 0x12});
    // The fourth argument is false, yet the win is offered: only chows depend on sitting after the
    // discarder. The wild 0x11 serves as 0x23 behind 21-22, and the discard completes the triplet
    // of 0x12.
    o = Rules::OptionsOnDiscard(ready, 0x12, wild, false, true);
    EXPECT_TRUE(o.win);
    // Only the win bit is compared, because the two held 0x12 allow a pung as well.
    EXPECT_EQ(o.Bits() & 128, 128);
}

TEST(Rules, OptionsOnTheOwnTurn) {
    const Tile wild = 0x45;
    std::vector<Rules::Meld> melds = {{Rules::kPung, 0x17}};
    // Eleven tiles, as the pung of 0x17 stands for the other three of 14.
    std::vector<Tile> hand = H({0x21, 0x21, 0x21, 0x21, 0x45, 0x45, 0x45, 0x45, 0x17, 0x83, 0x84});
    Rules::TurnOptions o = Rules::OptionsOnTurn(hand, melds, wild, true);
    EXPECT_EQ(o.concealedKongs, H({0x21})); // four wild tiles are no kong
    EXPECT_EQ(o.addedKongs, H({0x17}));
    // The win uses all four wilds: 21-21-21, 21 with two wilds, 83-84 with one, and 17 paired with
    // the last.
    EXPECT_EQ(o.Bits(), 1 | 32 | 64 | 128); // the four wilds also complete the hand
    // With no tile left in the wall a kong could not draw its replacement, so neither kind is
    // offered.
    o = Rules::OptionsOnTurn(hand, melds, wild, false);
    EXPECT_TRUE(o.concealedKongs.empty());
    EXPECT_TRUE(o.addedKongs.empty());
}

// Several seats may claim one discard, and the rank decides between them, so the order has to be
// strict.
TEST(Rules, RankWinOverKongOverPungOverChow) {
    EXPECT_GT(Rules::Rank(Rules::kWin), Rules::Rank(Rules::kKongDiscard));
    EXPECT_GT(Rules::Rank(Rules::kKongDiscard), Rules::Rank(Rules::kPung));
    EXPECT_GT(Rules::Rank(Rules::kPung), Rules::Rank(Rules::kChow));
    EXPECT_GT(Rules::Rank(Rules::kChow), Rules::Rank(Rules::kPass));
}

TEST(Robot, KeepsWildAndPairsAndDropsLoneHonours) {
    const Tile wild = 0x81;
    // 0x16 is the only tile with no partner: 22-23 can grow into a run, 45-45 is a pair with 47
    // close by, and 0x81 is wild.
    EXPECT_EQ(Robot::ChooseDiscard(H({0x81, 0x22, 0x23, 0x45, 0x45, 0x16, 0x47}), wild), 0x16);
    // Without a lone honour the isolated suit tile goes.
    EXPECT_EQ(Robot::ChooseDiscard(H({0x81, 0x22, 0x23, 0x45, 0x45, 0x29}), wild), 0x29);
    Rules::ClaimOptions o;
    o.win = true;
    o.pung = true;
    // The hand is empty on purpose: a win on offer is taken from the options alone, ahead of the
    // pung.
    EXPECT_EQ(Robot::OnDiscard({}, 0x23, wild, o).kind, Rules::kWin);
}
