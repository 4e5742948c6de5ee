// Covered tiles: the answers to an offer, the covering of a seat's tiles face down, and the end-of-hand
// reveal that files every seat's tiles and lays the table open.
#include "claims/Reveal.h"
#include "claims/TableFixture.h"

#include "table/TileImages.h"

#include <QRect>

namespace {

// Adds the covered-tile state to the table fixture. The three Kou arrays have to start at zero
// because a zero in KouSlots marks the end of a seat's filed tiles, and what an earlier test left
// behind would count as already revealed.
class KouPaiTest : public TableFixture {
  protected:
    void SetUp() override {
        TableFixture::SetUp();
        OpByte = 0x5A; // the answer does not carry the prompt's byte
        EchoToken[0] = 0x12;
        EchoToken[1] = 0x34;
        for (auto& row : KouSlots)
            for (int16_t& v : row)
                v = 0;
        for (auto& row : KouImgs)
            for (int16_t& v : row)
                v = 0;
        for (int16_t& v : KouRowCnt)
            v = 0;
    }
    // SetHand with the pictures a hand shows: large faces for the local seat, standing backs otherwise.
    static void Deal(int rel, std::initializer_list<int> codes, int imgBase) {
        SetHand(rel, codes, imgBase);
        // Runs after SetHand because it relies on the First and sum set there. Pictures come in
        // blocks of 36 for each view, so four views take 0 to 143 and the large local faces start
        // at 144.
        for (int i = 0; i < custom[rel].sum; ++i) {
            const MJSlot& s = custom[rel].mj[custom[rel].First + i];
            SetMJImage(s.img, rel == 0 ? 144 + TilePicIndex(0, s.value) : rel * 36 + kBackStanding);
        }
    }
    static QRect Geo(int img) { return Img(img)->geometry(); }
    static int Face(int view, int code) { return TilePicIndex(view, code); }
    static void Show(int rel, int v0, int v1, int v2, int v3) {
        // One frame carries four values, and the receiver files them from v3 down to v0, so the
        // expected orders in the tests below read backwards against these arguments.
        int16_t v[4] = {static_cast<int16_t>(v0), static_cast<int16_t>(v1), static_cast<int16_t>(v2),
                        static_cast<int16_t>(v3)};
        Operate::ShowKouPai(Bit(rel), v);
    }
    // A flag above the tile codes: 0x800 | 0x14 = 0x814 is a covered 0x14, and 0x800 alone is a
    // covered tile that went into a meld.
    static constexpr int kCovered = 0x800;
};

TEST_F(KouPaiTest, TheAnswersAreCommandEightWithValueThreeOneOrZero) {
    for (int yes : {1, 0}) {
        yes ? SendKouPaiYes() : SendKouPaiNo();
        const auto frames = Sent();
        ASSERT_EQ(frames.size(), 1u);
        // Starts as all zeros, so every byte not set below must be 0 in the sent frame, and a
        // stray 0x5A from the prompt would fail the comparison.
        Frame want{};
        want[3] = 8;
        want[6] = custom[0].seat;
        want[15] = static_cast<uint8_t>(yes);
        want[260] = 0x12;
        want[261] = 0x34;
        for (int i = 0; i < kFrameSize; ++i)
            EXPECT_EQ(frames[0][i], want[i]) << "answer " << yes << " byte " << i;
    }
}

TEST_F(KouPaiTest, TwoLocalGroupsLieFaceDownTwoToAStackAlongTheHandRow) {
    Deal(0, {0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89}, 10);
    KouPai(0, 1);
    // Covered tile k lies at x = 50 + 45 * (k / 2) and y = 667 + 22 * (k % 2). Tile 3 is at (95,
    // 689), and the second group carries on from there: tile 7 is at 50 + 45 * 3 = 185.
    EXPECT_EQ(Geo(10), QRect(50, 667, 45, 60));
    EXPECT_EQ(Geo(11), QRect(50, 689, 45, 60));
    EXPECT_EQ(Geo(12), QRect(95, 667, 45, 60));
    EXPECT_EQ(Geo(13), QRect(95, 689, 45, 60));
    for (int i = 10; i <= 13; ++i)
        EXPECT_EQ(Pic(i), 8) << i;
    EXPECT_EQ(Pic(14), 144 + Face(0, 0x85)) << "the concealed tiles keep their faces";
    // Each covered group moves First up by 4 and takes 4 from sum, so the concealed tiles keep
    // their slots: 4 and 9 become 8 and 5, then 12 and 1. The top of the melds rises by 2.
    EXPECT_EQ(custom[0].First, 8);
    EXPECT_EQ(custom[0].sum, 5);
    EXPECT_EQ(custom[0].meldTop, 3);

    KouPai(0, 2);
    EXPECT_EQ(Geo(14).topLeft(), QPoint(140, 667));
    EXPECT_EQ(Geo(17).topLeft(), QPoint(185, 689));
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(KouTiles[0][k], 0x81 + k);
        EXPECT_EQ(KouImgs[0][k], 10 + k);
    }
    EXPECT_EQ(KouTiles[0][8], 0);
    EXPECT_EQ(custom[0].First, 12);
    EXPECT_EQ(custom[0].sum, 1);
    EXPECT_EQ(custom[0].meldTop, 5);
    EXPECT_EQ(mjWidth[0], 45);
    EXPECT_EQ(mjHeight[2], 40) << "the covered sizes stay in the size table";
}

TEST_F(KouPaiTest, OtherSeatsLayTheirStacksByTheirViewAndRecordNoCodes) {
    struct Case {
        int rel;
        QRect first, second, third;
        int back;
    };
    // The first two tiles form one stack and the third begins the next: seat 1's stacks run down
    // the screen, seat 2's to the left and seat 3's up. The face-down picture is number 8 in each
    // view's block of 36, so seat 2 shows 72 + 8 = 80.
    const Case cases[] = {
        {1, QRect(150, 85, 45, 35), QRect(150, 105, 45, 35), QRect(145, 100, 45, 35), 44},
        {2, QRect(768, 22, 34, 40), QRect(768, 40, 34, 40), QRect(734, 22, 34, 40), 80},
        {3, QRect(880, 600, 45, 35), QRect(880, 620, 45, 35), QRect(875, 583, 45, 35), 116},
    };
    for (const Case& c : cases) {
        ResetHand();
        SetHand(c.rel, {0, 0, 0, 0, 0, 0}, 20);
        KouPai(c.rel, 1);
        EXPECT_EQ(Geo(20), c.first) << c.rel;
        EXPECT_EQ(Geo(21), c.second) << c.rel;
        EXPECT_EQ(Geo(22), c.third) << c.rel;
        EXPECT_EQ(Pic(23), c.back) << c.rel;
        EXPECT_EQ(KouImgs[c.rel][3], 23);
        EXPECT_EQ(KouTiles[c.rel][0], 0) << "other seats' codes come with the reveal";
        EXPECT_EQ(custom[c.rel].First, 8);
        EXPECT_EQ(custom[c.rel].sum, 2);
    }
}

TEST_F(KouPaiTest, AFourthGroupABadSeatOrTooFewTilesCoverNothing) {
    Deal(1, {0, 0, 0, 0, 0, 0}, 20);
    // A wrong width planted on purpose: it shows that the size table is written even by calls that
    // cover nothing.
    mjWidth[0] = 1;
    const QRect before = Geo(20);
    KouPai(1, 4);
    KouPai(4, 1);
    KouPai(-1, 1);
    // Three tiles are one short of a group of four.
    Deal(2, {0, 0, 0}, 30);
    KouPai(2, 1);
    EXPECT_EQ(Geo(20), before);
    EXPECT_EQ(custom[1].First, 4);
    EXPECT_EQ(custom[1].sum, 6);
    EXPECT_EQ(custom[2].sum, 3);
    EXPECT_EQ(mjWidth[0], 45) << "the size table is set in every case";
}

TEST_F(KouPaiTest, TheLocalRowTurnsFaceUpWithoutCrashingOnAMeldedGap) {
    Deal(0, {0x81, 0x82, 0x83, 0x84, 0x85, 0x86}, 10);
    // One group limits the reveal to the first four entries, although the list below also has
    // codes for pictures 14 and 15.
    KouPaiNum = 1;
    KouPai(0, 1);
    int16_t list[21] = {0x81, 0, 0x83, 0x84, 0x85, 0x86};
    LayKouPaiTiles(0, list, 21);
    // The first tile of each stack moves up from 667 to 650 so that both faces can be seen; the
    // second stays at 689.
    EXPECT_EQ(Geo(10), QRect(50, 650, 45, 60));
    EXPECT_EQ(Pic(10), Face(0, 0x81));
    EXPECT_FALSE(Img(10)->isEnabled());
    EXPECT_EQ(Pic(11), 8) << "the gap keeps its picture";
    EXPECT_TRUE(Img(11)->isEnabled());
    EXPECT_EQ(Geo(12), QRect(95, 650, 45, 60));
    EXPECT_EQ(Geo(13), QRect(95, 689, 45, 60)) << "the second of a stack stays below";
    EXPECT_EQ(Pic(13), Face(0, 0x84));
    EXPECT_EQ(Pic(14), 144 + Face(0, 0x85)) << "only the one group is revealed";
    EXPECT_TRUE(Img(14)->isEnabled());
}

// ---- The reveal ---------------------------------------------------------------------------------------

class RevealTest : public KouPaiTest {
  protected:
    void SetUp() override {
        KouPaiTest::SetUp();
        // The hand sizes decide how many frames complete a seat. Seat 1's five tiles need two
        // frames, seats 2 and 3 need one each, and the local seat takes its codes from its own
        // hand.
        Deal(0, {0x23, 0x85, 0x41}, 10);
        Deal(1, {0, 0, 0, 0, 0}, 20);
        Deal(2, {0, 0, 0, 0}, 30);
        Deal(3, {0, 0, 0, 0}, 40);
    }
    // Seats 2 and 3 reveal their four hand tiles.
    static void RevealSeatsTwoAndThree() {
        Show(2, 0x11, 0x29, 0x87, 0x42);
        Show(3, 0x16, 0x16, 0x23, 0x81);
    }
    static std::vector<int> Pics(int rel) {
        std::vector<int> p;
        const SeatRec& c = custom[rel];
        // KouSlots counts from 0 and mj from First, hence the subtraction. The walk ends at the
        // first code 0 or after 14 tiles.
        for (int k = c.First; k < c.First + 14 && KouSlots[rel][k - c.First] != 0; ++k)
            p.push_back(Pic(c.mj[k].img));
        return p;
    }
};

TEST_F(RevealTest, NothingIsRedrawnUntilTheThirdSeatIsComplete) {
    Show(1, 0x21, 0x13, 0x45, 0x81);
    Show(2, 0x11, 0x29, 0x87, 0x42);
    // sum counts down as tiles are filed, so 0 means the seat is complete. Seat 1 still lacks one
    // of its five, and seat 3 has sent nothing.
    EXPECT_EQ(custom[1].sum, 1);
    EXPECT_EQ(Hand(2).size(), 0u);
    EXPECT_EQ(Values(1, 4, 7), (std::vector<int>{0x81, 0x45, 0x13, 0x21})) << "from Value(3) down";
    EXPECT_EQ(Pic(10), 144 + Face(0, 0x23));
    EXPECT_TRUE(Img(10)->isEnabled());
    EXPECT_EQ(Geo(30).size(), QSize(35, 66));
}

TEST_F(RevealTest, ASelfDrawnWinKeepsTheDrawnTileAtTheEndAndSortsTheRest) {
    WinSeat = 1;
    SetDiscard(0x47, 100);
    Show(1, 0x21, 0x13, 0x45, 0x81);
    // Only 0x29 is filed, as the fifth tile; the three 0x11 after it find no room and are ignored.
    Show(1, 0x11, 0x11, 0x11, 0x29); // the last three come after the seat is complete
    RevealSeatsTwoAndThree();

    // Five tiles less a pair leave 3, which divides by 3, so the winner drew the last tile, and
    // 0x29 stays at the end. The others sort by the high digit downwards and, within it, by the
    // low digit upwards, which is why 0x21 stands before 0x29 when nothing is set apart.
    EXPECT_EQ(Values(1, 4, 8), (std::vector<int>{0x81, 0x45, 0x21, 0x13, 0x29}));
    EXPECT_EQ(Pics(1),
              (std::vector<int>{Face(1, 0x81), Face(1, 0x45), Face(1, 0x21), Face(1, 0x13), Face(1, 0x29)}));
    EXPECT_EQ(Values(2, 4, 7), (std::vector<int>{0x87, 0x42, 0x29, 0x11}));
    EXPECT_EQ(Pics(3), (std::vector<int>{Face(3, 0x81), Face(3, 0x23), Face(3, 0x16), Face(3, 0x16)}));
    for (int i : {20, 24})
        EXPECT_EQ(Geo(i).size(), QSize(45, 35));
    EXPECT_EQ(Geo(31).size(), QSize(36, 39));
    for (int i : {20, 24, 30, 33, 40, 43}) {
        EXPECT_FALSE(Img(i)->isEnabled()) << i;
        EXPECT_FALSE(Img(i)->drawnDimmed()) << "frozen, but as legible as ever " << i;
    }
    // The local hand: view-0 faces where it lies, frozen.
    EXPECT_EQ(Pic(10), Face(0, 0x23));
    EXPECT_EQ(Pic(11), Face(0, 0x85));
    EXPECT_EQ(Geo(10).size(), QSize(48, 78));
    EXPECT_FALSE(Img(12)->isEnabled());
    // The discard stays in the middle.
    EXPECT_EQ(Geo(100).topLeft(), QPoint(494, 359));
    EXPECT_TRUE(Img(100)->isEnabled());
}

TEST_F(RevealTest, AWinOnADiscardPutsTheDiscardBesideTheWinnersRowWithCoveredTilesFaceUp) {
    // Seat 2 covered four of seven tiles, the local seat four of seven; one local covered tile went into
    // a meld and left a gap.
    Deal(2, {0, 0, 0, 0, 0, 0, 0}, 30);
    // The group count is set by hand before the call, and the reveal later uses it to work out how
    // the winner won.
    KouPaiCount[2] = 1;
    KouPai(2, 1);
    Deal(0, {0x23, 0x24, 0x25, 0x26, 0x85, 0x41, 0x41}, 10);
    KouPaiNum = KouPaiCount[0] = 1;
    KouPai(0, 1);
    // A code of 0 is the gap: picture 11 still lies in the row but has no tile to show.
    KouTiles[0][1] = 0;
    WinSeat = 2;
    SetDiscard(0x47, 100);

    Show(1, 0x21, 0x13, 0x45, 0x81);
    Show(1, 0, 0, 0, 0x29);
    // Filing runs from the right: 0x17, 0x15 and 0x14 go to the covered row and 0x11 to the hand.
    // The next frame adds 0x21 to the hand, 0x16 to the covered row and 0x22 to the hand, which is
    // then full with three tiles.
    Show(2, 0x11, kCovered | 0x14, kCovered | 0x15, kCovered | 0x17);
    Show(2, 0x23, 0x22, kCovered | 0x16, 0x21);
    EXPECT_EQ(KouRowCnt[2], 4);
    EXPECT_EQ(custom[2].sum, 0);
    Show(3, 0x16, 0x16, 0x23, 0x81);

    // Three hand tiles: 3 + 4 - 2 leaves 2 by 3, so the winning tile was the discard.
    EXPECT_EQ(Values(2, 8, 10), (std::vector<int>{0x21, 0x22, 0x11}))
        << "the 0x23 after the last tile is ignored";
    // Slot 11 is the one after the row's last slot, 10, so x is 760 - 396 - 5 = 359: the discard
    // continues the row with a gap of 5.
    EXPECT_EQ(Geo(100), QRect(760 - 11 * 36 - 5, 40, 36, 39));
    EXPECT_EQ(Pic(100), Face(2, 0x47));
    EXPECT_FALSE(Img(100)->isEnabled());
    EXPECT_EQ(Values(1, 4, 8), (std::vector<int>{0x81, 0x45, 0x21, 0x29, 0x13})) << "no self-draw apart";
    // Seat 2's covered row face up in covering order, stacks' first tiles lowered to show both.
    const int codes[4] = {0x17, 0x15, 0x14, 0x16};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(Pic(30 + k), Face(2, codes[k])) << k;
        EXPECT_EQ(Geo(30 + k).size(), QSize(34, 40));
        EXPECT_FALSE(Img(30 + k)->isEnabled());
    }
    EXPECT_EQ(Geo(30).topLeft(), QPoint(768, 22 + 25));
    EXPECT_EQ(Geo(31).topLeft(), QPoint(768, 40));
    // The count falls to 0 once the seat's covered row has been laid open, while the local seat
    // keeps its own.
    EXPECT_EQ(KouPaiCount[2], 0);
    // The local row: face up but for the melded gap, which is left alone.
    EXPECT_EQ(Pic(10), Face(0, 0x23));
    EXPECT_EQ(Pic(11), 8);
    EXPECT_EQ(Pic(13), Face(0, 0x26));
    EXPECT_EQ(Pic(14), Face(0, 0x85));
    EXPECT_EQ(KouPaiNum, 1);
    EXPECT_EQ(KouPaiCount[0], 1);
}

// The server marks a covered tile that went into a meld with the covered mark alone: it is filed as a
// gap in its place, so every other covered picture gets its own tile's face, the melded one keeps what
// the meld gave it, and a second group's frame fills no gap of the first.
TEST_F(RevealTest, ACoveredTileThatWentIntoAMeldIsFiledAsAGap) {
    struct Case {
        const char* what;
        int groups;
        std::vector<std::array<int, 4>> frames; // the seat's covered frames, Value(0) to Value(3)
        std::vector<int> faces;                 // covered picture k's tile, 0 for a gap
    };
    // In the first case filing from Value(3) down gives 0x17, 0x15, a gap and 0x14. In the second
    // the other frame starts at picture 4, so its 0x26 does not slide into the gap at picture 1.
    const Case cases[] = {
        {"one group",
         1,
         {{kCovered | 0x14, kCovered, kCovered | 0x15, kCovered | 0x17}},
         {0x17, 0x15, 0, 0x14}},
        {"two groups, a gap in each",
         2,
         {{kCovered | 0x14, kCovered | 0x13, kCovered, kCovered | 0x17},
          {kCovered, kCovered | 0x28, kCovered | 0x27, kCovered | 0x26}},
         {0x17, 0, 0x13, 0x14, 0x26, 0x27, 0x28, 0}},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh table, because a finished reveal leaves hands, counts and
        // pictures changed.
        TearDown();
        SetUp();
        // Two concealed tiles remain beside the covered groups: 4 + 2 or 8 + 2.
        if (c.groups == 1)
            Deal(2, {0, 0, 0, 0, 0, 0}, 30);
        else
            Deal(2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 30);
        for (int g = 1; g <= c.groups; ++g) {
            KouPaiCount[2] = static_cast<int16_t>(g);
            KouPai(2, g);
        }
        // Read before any reveal frame arrives, because a gap has to show this same picture
        // afterwards.
        const int back = Pic(KouImgs[2][0]);
        Show(1, 0x21, 0x13, 0x45, 0x81);
        Show(1, 0, 0, 0, 0x29);
        for (const auto& v : c.frames)
            Show(2, v[0], v[1], v[2], v[3]);
        EXPECT_EQ(KouRowCnt[2], 4 * c.groups) << c.what << ": every frame filed whole";
        // Files 0x11 and then 0x22; the seat is complete by then, so the two zeros are not looked
        // at as tiles.
        Show(2, 0, 0, 0x22, 0x11);
        Show(3, 0x16, 0x16, 0x23, 0x81);
        EXPECT_EQ(KouPaiCount[2], 0) << c.what << ": the table was laid open";
        for (size_t k = 0; k < c.faces.size(); ++k)
            EXPECT_EQ(Pic(KouImgs[2][k]), c.faces[k] ? Face(2, c.faces[k]) : back)
                << c.what << ", picture " << k;
        EXPECT_EQ(Values(2, 4 * c.groups + 4, 4 * c.groups + 5), (std::vector<int>{0x22, 0x11})) << c.what;
    }
}

TEST_F(RevealTest, WatchingSortsTheWatchedHandAtTheRevealSize) {
    WatchMode = -1;
    Show(1, 0x21, 0x13, 0x45, 0x81);
    Show(1, 0, 0, 0, 0x29);
    RevealSeatsTwoAndThree();
    // The hand was dealt as 0x23, 0x85, 0x41. A watched hand is sorted like the other seats' and
    // keeps the large faces at a height of 60, where a player's own hand stays in its order at 78.
    EXPECT_EQ(Hand(0), (std::vector<int>{0x85, 0x41, 0x23}));
    EXPECT_EQ(Pic(10), 144 + Face(0, 0x85));
    EXPECT_EQ(Geo(10).size(), QSize(48, 60));
    EXPECT_FALSE(Img(11)->isEnabled());
    EXPECT_EQ(Values(1, 4, 8), (std::vector<int>{0x81, 0x45, 0x21, 0x29, 0x13})) << "no winner: all sorted";
}

TEST_F(RevealTest, FramesThatDoNotFitAreDroppedWhole) {
    struct Case {
        int v0, v1, v2, v3;
    };
    // Filing starts at v3, so in the third frame 0x81 and 0x45 would already be in before 0x2A is
    // met. With sum still 5, the whole frame must have been checked before a tile is filed. The
    // last frame has a covered mark for a seat that covered nothing.
    const Case bad[] = {{0x21, 0x13, 0x45, -5},
                        {0x21, 0x13, 0x45, 0x0100},
                        {0x21, 0x2A, 0x45, 0x81},
                        {0x21, 0x13, 0x45, kCovered}};
    for (const Case& c : bad) {
        Show(1, c.v0, c.v1, c.v2, c.v3);
        EXPECT_EQ(custom[1].sum, 5);
        EXPECT_EQ(KouSlots[1][0], 0);
    }
    int16_t v[4] = {0x21, 0x13, 0x45, 0x81};
    // 3 sets two seat bits at once, so it names no single seat.
    Operate::ShowKouPai(3, v);
    EXPECT_EQ(custom[1].sum, 5);
    EXPECT_EQ(custom[2].sum, 4);
    // The local seat's frame only sets the reveal sizes.
    Operate::ShowKouPai(Bit(0), v);
    EXPECT_EQ(mjWidth[2], 36);
    EXPECT_EQ(custom[0].sum, 3);
    // A covered tile beyond the seat's list is no room: the frame is dropped, not a crash.
    KouPaiCount[3] = 6;
    for (int k = 0; k < 20; ++k)
        KouTiles[3][k] = 0x11;
    Show(3, kCovered | 0x12, kCovered | 0x12, 0x13, 0x14);
    // Neither covered tile was added after the twenty already there, and a sum of 4 shows that the
    // plain 0x13 and 0x14 in the same frame were dropped too.
    EXPECT_EQ(KouTiles[3][20], 0);
    EXPECT_EQ(KouRowCnt[3], 0);
    EXPECT_EQ(custom[3].sum, 4);
}

} // namespace

namespace {

// The winning discard beside a side seat's row, and the winner's count with its covered tiles.
TEST_F(RevealTest, TheWinningTileIsSetApartByTheWinnersCount) {
    struct Case {
        int winner;
        int hand; // concealed tiles the winner reveals
        bool covered;
        bool selfDrawn; // hand + 4 x groups - 2 divisible by 3
    };
    // Tiles plus 4 for a covered group, less 2: 4 - 2 = 2 is a win on a discard, 4 + 4 - 2 = 6 a
    // self-drawn one, and 3 + 4 - 2 = 5 a discard again.
    const Case cases[] = {
        {1, 4, false, false}, {3, 4, false, false}, {3, 4, true, true}, {1, 3, true, false}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        std::vector<int> zeros(static_cast<size_t>(c.hand + (c.covered ? 4 : 0)), 0);
        // An empty hand first; the loop then places each tile's picture at a known spot, and sum
        // is set before KouPai because covering needs at least four tiles.
        SetHand(c.winner, {}, 50);
        for (size_t i = 0; i < zeros.size(); ++i) {
            MJSlot& m = custom[c.winner].mj[4 + i];
            m = MJSlot{1, 0, static_cast<int16_t>(50 + i)};
            Img(m.img)->setGeometry(300, 300 + 20 * static_cast<int>(i), 35, 66);
        }
        custom[c.winner].sum = static_cast<int16_t>(zeros.size());
        if (c.covered) {
            KouPaiCount[c.winner] = 1;
            KouPai(c.winner, 1);
        }
        WinSeat = static_cast<int16_t>(c.winner);
        SetDiscard(0x47, 100);
        // The winner's own frames come last in each case, so its final one completes the third
        // seat and starts the redraw.
        if (c.winner != 1) {
            Show(1, 0x21, 0x13, 0x45, 0x81);
            Show(1, 0, 0, 0, 0x29);
        }
        Show(2, 0x11, 0x29, 0x87, 0x42);
        if (c.winner != 3) Show(3, 0x16, 0x16, 0x23, 0x81);
        if (c.covered) Show(c.winner, kCovered | 0x14, kCovered | 0x13, kCovered | 0x12, kCovered | 0x11);
        // 0x85 is filed last. Sorting would put it at the front of the row, so finding it at the
        // end proves it was set apart. With three hand tiles the seat is full before v0, and the 0
        // is ignored.
        Show(c.winner, c.hand == 4 ? 0x85 : 0, 0x22, 0x21, 0x81);
        ASSERT_EQ(custom[c.winner].sum, 0);
        const SeatRec& w = custom[c.winner];
        const int lastSlot = w.First + c.hand - 1;
        const QRect last = Geo(w.mj[lastSlot].img);
        if (c.selfDrawn) {
            EXPECT_EQ(w.mj[lastSlot].value, 0x85) << "the last revealed tile stays last";
            EXPECT_EQ(Values(c.winner, w.First, lastSlot - 1), (std::vector<int>{0x81, 0x21, 0x22}));
            EXPECT_EQ(Geo(100).topLeft(), QPoint(494, 359));
            EXPECT_TRUE(Img(100)->isEnabled());
        } else {
            // The discard follows the row's direction, down for seat 1 and up for seat 3, by 35 -
            // 13 = 22, so it overlaps its neighbour by 13.
            const int dy = c.winner == 1 ? 35 - 13 : -35 + 13;
            EXPECT_EQ(Geo(100), QRect(last.x() - 5, last.y() + dy, 45, 35)) << c.winner;
            EXPECT_EQ(Pic(100), Face(c.winner, 0x47));
            EXPECT_FALSE(Img(100)->isEnabled());
        }
        if (c.covered) {
            EXPECT_EQ(KouPaiCount[c.winner], 0);
            // The covered frame holds 0x11 in v3, so pictures 50 to 53 show 0x11 to 0x14 in rising
            // order.
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(Pic(50 + k), Face(c.winner, 0x11 + k)) << c.winner << " " << k;
        }
    }
}

} // namespace
