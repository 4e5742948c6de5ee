// The table snapshot of a hand under way, checked against the same hand laid out from its start.
#include "SeatsFixture.h"
#include "table/TileImages.h"

#include <QRect>
#include <algorithm>

namespace {

struct Shown_ {
    QRect rect;
    int id;
    bool visible;
    bool operator==(const Shown_& o) const { return rect == o.rect && id == o.id && visible == o.visible; }
};

// What a player sees of the concealed tiles of each seat.
std::vector<std::vector<Shown_>> Hands() {
    std::vector<std::vector<Shown_>> out(4);
    for (int s = 0; s < 4; ++s)
        for (int k = custom[s].First; k < custom[s].First + custom[s].sum; ++k) {
            const int img = custom[s].mj[k].img;
            if (img < 0 || img > 135) {
                out[s].push_back({QRect(), -1, false});
                continue;
            }
            ResImage* im = MainForm::instance().MJ_Image[img];
            out[s].push_back({im->geometry(), im->resId(), !im->isHidden()});
        }
    return out;
}

// Twelve tiles per seat, three rounds of four.
int16_t TileOf(int seat, int i) {
    static const int16_t kinds[12] = {0x21, 0x22, 0x23, 0x41, 0x45, 0x49, 0x81, 0x83, 0x11, 0x12, 0x16, 0x17};
    return kinds[(i + 3 * seat) % 12];
}

Frame SnapshotFrame(int bit, int seat, int head, int tail, int discards = 0) {
    FrameBuild b(40, bit, {0, head, 0, tail});
    b.op(discards);
    for (int i = 0; i < 12; ++i)
        b.at(16 + 2 * i, {0x10, TileOf(seat, i)});
    return b.f;
}

} // namespace

class SnapshotTest : public SeatsTest {
  protected:
    void SetUp() override {
        SeatsTest::SetUp();
        WatchMode = -1;
        for (int k = 0; k < 4; ++k)
            custom[k].seat = static_cast<uint8_t>(1 << ((4 - k) % 4)); // 1, 8, 4, 2
    }
    void StartHand() {
        Feed(FrameBuild(4, 1, {3, 4, 0, 0}));
        Feed(FrameBuild(41, 1, {3, 4, 0x29, 0x28}));
    }
    // A new hand and its three rounds of four tiles a seat.
    void DealTwelve() {
        StartHand();
        for (int round = 0; round < 3; ++round)
            for (int s = 0; s < 4; ++s)
                Feed(FrameBuild(1, custom[s].seat,
                                {TileOf(s, 4 * round), TileOf(s, 4 * round + 1), TileOf(s, 4 * round + 2),
                                 TileOf(s, 4 * round + 3)}));
    }
};

TEST_F(SnapshotTest, SnapshotLaysTheHandsAsPlayingTheHandFromItsStart) {
    StartHand();
    const int head = WallHead;
    for (int round = 0; round < 3; ++round)
        for (int k = 0; k < 4; ++k) {
            const int s = k;
            Feed(FrameBuild(1, custom[s].seat,
                            {TileOf(s, 4 * round), TileOf(s, 4 * round + 1), TileOf(s, 4 * round + 2),
                             TileOf(s, 4 * round + 3)}));
        }
    const auto played = Hands();
    const int playedHead = WallHead;
    ASSERT_EQ(playedHead, (head + 48) % 136);

    StartHand();
    for (int s = 0; s < 4; ++s) {
        Feed(SnapshotFrame(custom[s].seat, s, 48, 0));
        if (s < 3) {
            EXPECT_EQ(WatchDealt, 0);
        }
    }
    EXPECT_EQ(Hands(), played);
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(custom[s].sum, 12);
    EXPECT_EQ(WallHead, playedHead);
    EXPECT_EQ(WatchDealt, -1);
    EXPECT_EQ(SnapshotNum, 0);
    // The indicator lies face up on the tail, the wild tile's large face is shown.
    EXPECT_EQ(WatchDiscard, (head + 48) % 136);
    EXPECT_TRUE(Shown(F().QV_Image));
    EXPECT_EQ(ResIdOf(F().QV_Image), TilePicIds[static_cast<size_t>(TilePicIndex(4, 0x29))].toInt());
    // Standard tile sizes are back.
    EXPECT_EQ(mjWidth[0], 36);
    EXPECT_EQ(mjHeight[1], 35);
}

TEST_F(SnapshotTest, EverySnapshotCountsItsWallImagesFromTheHeadAnew) {
    StartHand();
    for (int s = 0; s < 4; ++s)
        Feed(SnapshotFrame(custom[s].seat, s, 48, 0));
    StartHand();
    const int head = WallHead;
    Feed(SnapshotFrame(custom[0].seat, 0, 48, 0));
    EXPECT_EQ(custom[0].mj[custom[0].First].img, head);
}

TEST_F(SnapshotTest, StacksMeldsAndKongsOfExposedTiles) {
    StartHand(); // wild tile 0x29
    const int head = WallHead;
    FrameBuild b(40, custom[1].seat, {0, 30, 0, 0});
    // red dragons and wild tiles to their stacks, a kong of 0x21, one more tile
    const int pairs[][2] = {{0x20, 0x15}, {0x20, 0x21}, {0x20, 0x29}, {0x20, 0x21},
                            {0x20, 0x21}, {0x20, 0x21}, {0x20, 0x15}, {0x20, 0x43}};
    for (int i = 0; i < 8; ++i)
        b.at(16 + 2 * i, {pairs[i][0], pairs[i][1]});
    Feed(b);
    const SeatRec& r = custom[1];
    EXPECT_EQ(r.dealCount1, 2);
    EXPECT_EQ(r.dealCount2, 1);
    EXPECT_EQ(DealImg[1][0], head);
    EXPECT_EQ(DealImg[1][4], head + 1);
    EXPECT_EQ(ResIdOf(F().MJ_Image[head]), TilePicIds[40].toInt());
    // Sorted: 0x43 then four 0x21 (suits in table order: the higher suit nibble first).
    EXPECT_EQ(r.First, 4 + 5);
    EXPECT_EQ(r.meldTop, 4 + 4); // the kong's fourth tile takes no slot of its own
    EXPECT_EQ(r.mj[4].value, 0x43);
    EXPECT_EQ(r.mj[5].state, 3);
    EXPECT_EQ(r.mj[6].state, 3);
    EXPECT_EQ(r.mj[7].state, 3);
    // The fourth 0x21 sits 17 above the image two wall positions back.
    const int fourth = (head + 3 + 4) % 136;
    const ResImage* mid = F().MJ_Image[(fourth + 134) % 136];
    EXPECT_EQ(F().MJ_Image[fourth]->y(), mid->y() - 17);
    EXPECT_EQ(F().MJ_Image[fourth]->x(), mid->x());
    EXPECT_EQ(mjWidth[1], 45); // no concealed tiles: the exposed size set stays
}

TEST_F(SnapshotTest, EntriesBeyondTheLimitsAreLeftOutAndTheRestShown) {
    StartHand();
    FrameBuild b(40, custom[2].seat, {0, 30, 0, 0});
    int i = 0;
    for (int n = 0; n < 6; ++n, ++i)
        b.at(16 + 2 * i, {0x20, 0x15}); // six red dragons: a stack holds four
    b.at(16 + 2 * i++, {0x10, 0x2A});   // no tile number 10
    b.at(16 + 2 * i++, {0x10, 0x20});   // nor 0
    b.at(16 + 2 * i++, {0x30, 0x22});   // no kind
    for (; i < 24; ++i)
        b.at(16 + 2 * i, {0x10, 0x81}); // 15 concealed tiles: 14 fit
    Feed(b);
    const SeatRec& r = custom[2];
    EXPECT_EQ(r.dealCount1, 4);
    EXPECT_EQ(r.sum, 14);
    for (int k = r.First; k < r.First + r.sum; ++k)
        EXPECT_EQ(r.mj[k].value, 0x81);
    // Slot 20 is the last: a seat whose slots are full takes no more.
    StartHand();
    custom[3].First = 15;
    FrameBuild c(40, custom[3].seat, {0, 30, 0, 0});
    for (int k = 0; k < 10; ++k)
        c.at(16 + 2 * k, {0x10, 0x11});
    Feed(c);
    EXPECT_EQ(custom[3].sum, 6);
    // Only a single seat bit is a seat.
    const int before = SnapshotNum;
    Feed(FrameBuild(40, 3, {0, 30, 0, 0}));
    EXPECT_EQ(SnapshotNum, before);
}

TEST_F(SnapshotTest, CompletionMovesTheTailByItsParityAndLaysTheDiscards) {
    const struct {
        int tail;
        int move;
        bool after; // the image after the tail is shown (else the one before is hidden)
    } cases[] = {{3, 4, true}, {4, 1, false}, {0, -3, false}, {136 + 2, 135, true}};
    for (const auto& c : cases) {
        StartHand();
        const int tail0 = WallTail;
        for (int s = 0; s < 4; ++s)
            Feed(SnapshotFrame(custom[s].seat, s, 60, s == 2 ? c.tail : 200, s == 1 ? 2 : 0));
        const int tail = ((tail0 + c.move) % 136 + 136) % 136;
        EXPECT_EQ(WallTail, tail) << c.tail;
        if (c.after) {
            EXPECT_TRUE(Shown(F().MJ_Image[(tail + 1) % 136])) << c.tail;
        } else {
            EXPECT_FALSE(Shown(F().MJ_Image[(tail + 135) % 136])) << c.tail;
        }
    }
    // Seat 1's two discards lie face down in its row with the images after the indicator.
    const int head = (WallHead + 136 - 60) % 136;
    const int first = (head + 48 + 1) % 136;
    EXPECT_EQ(ResIdOf(F().MJ_Image[first]), TilePicIds[44].toInt());
    EXPECT_TRUE(Shown(F().MJ_Image[first]));
    EXPECT_EQ(lastOutImg, (first + 1) % 136);
}

// A snapshot with more melded tiles than the local seat has slots, then a prompt whose countdown runs out:
// the time-out action must find a hand it can play.
TEST_F(SnapshotTest, AnOverfullSnapshotLeavesAHandThatAPromptAndItsTimeOutAccept) {
    WatchMode = 0;
    for (const int concealed : {0, 2}) {
        StartHand();
        FrameBuild b(40, custom[0].seat, {0, 30, 0, 0});
        for (int i = 0; i < 24 - concealed; ++i)
            b.at(16 + 2 * i, {0x20, 0x21 + (i / 3) % 9});
        for (int i = 24 - concealed; i < 24; ++i)
            b.at(16 + 2 * i, {0x10, 0x41});
        Feed(b);
        const SeatRec& r = custom[0];
        EXPECT_LE(r.First + r.sum, kSlots) << concealed;
        EXPECT_EQ(r.sum, concealed) << "the concealed tiles keep their slots";
        Feed(FrameBuild(6, custom[0].seat, {1, 0, 0, 0}));
        EXPECT_NO_THROW(AI::TimeoutAction()) << concealed;
    }
}

// A snapshot cut short by a new hand (command 4 while watching) or a new wild tile (command 41) does not
// leave its count behind: the next snapshot completes after its own four frames.
TEST_F(SnapshotTest, ANewHandOrWildTileStartsTheSnapshotCountAnew) {
    for (const int cmd : {4, 41}) {
        StartHand();
        Feed(SnapshotFrame(custom[1].seat, 1, 30, 0));
        ASSERT_EQ(SnapshotNum, 1);
        Feed(cmd == 4 ? FrameBuild(4, 1, {3, 4, 0, 0}) : FrameBuild(41, 1, {3, 4, 0x29, 0x28}));
        EXPECT_EQ(SnapshotNum, 0) << cmd;
    }
}

// A player who rejoins sees its own concealed tiles face up, sorted and its own to play; a spectator keeps
// the watched player's tiles as standing backs.
TEST_F(SnapshotTest, APlayerSeesItsOwnHandFaceUpAfterTheSnapshotASpectatorBacks) {
    for (const int16_t watch : {int16_t{0}, int16_t{-1}}) {
        WatchMode = watch;
        StartHand();
        for (int s = 0; s < 4; ++s)
            Feed(SnapshotFrame(custom[s].seat, s, 48, 0));
        const SeatRec& r = custom[0];
        ASSERT_EQ(r.sum, 12) << watch;
        for (int k = r.First; k < r.First + r.sum; ++k) {
            const int img = r.mj[k].img;
            ASSERT_TRUE(img >= 0 && img <= 135) << k;
            ResImage* im = F().MJ_Image[img];
            EXPECT_TRUE(Shown(im)) << watch << " slot " << k;
            const int pic = watch ? 7 : TilePicIndex(4, r.mj[k].value);
            EXPECT_EQ(ResIdOf(im), TilePicIds[static_cast<size_t>(pic)].toInt()) << watch << " slot " << k;
            if (!watch) {
                EXPECT_EQ(r.mj[k].state, 1) << k;
                EXPECT_TRUE(isMyMJImage(img)) << k;
            }
        }
        if (!watch) {
            // In the table's order: the higher suit nibble first, numbers ascending.
            for (int k = r.First; k + 1 < r.First + r.sum; ++k) {
                const int a = r.mj[k].value, b = r.mj[k + 1].value;
                EXPECT_TRUE((a >> 4) > (b >> 4) || ((a >> 4) == (b >> 4) && (a & 15) <= (b & 15))) << k;
            }
        }
        // The other seats stay backs either way.
        const int back1 = custom[1].mj[custom[1].First].img;
        EXPECT_EQ(ResIdOf(F().MJ_Image[back1]), TilePicIds[43].toInt()) << watch;
    }
}

// A snapshot for another seat whose hand was dealt, with no new hand before it: the pictures of the old
// hand that the snapshot does not lay again leave the table; the other seats' hands and what the
// snapshot's earlier frames laid stay.
TEST_F(SnapshotTest, ASnapshotOverAnotherSeatsDealtHandHidesTheOldHandsPictures) {
    WatchMode = 0;
    DealTwelve();
    auto pictures = [](int s) {
        std::vector<int> out;
        const SeatRec& r = custom[s];
        for (int k = 0; k < r.First + r.sum; ++k)
            if (k >= r.First || r.mj[k].state != 0) out.push_back(r.mj[k].img);
        return out;
    };
    const std::vector<int> old1 = pictures(1), old2 = pictures(2);
    ASSERT_EQ(old1.size(), 12u);

    // The snapshot's first frame is seat 3's; seat 1's old hand is made to hold one of its pictures.
    Feed(SnapshotFrame(custom[3].seat, 3, 60, 0));
    const int laid = custom[3].mj[custom[3].First].img;
    ASSERT_LT(2, custom[1].First);
    custom[1].mj[2] = {3, 0x11, static_cast<int16_t>(laid)};
    FrameBuild b(40, custom[1].seat, {0, 60, 0, 0});
    for (int i = 0; i < 3; ++i)
        b.at(16 + 2 * i, {0x20, 0x81}); // a pung
    for (int i = 3; i < 7; ++i)
        b.at(16 + 2 * i, {0x10, 0x41 + i});
    Feed(b);
    const std::vector<int> now1 = pictures(1);
    ASSERT_EQ(now1.size(), 7u);
    for (int img : now1)
        EXPECT_TRUE(Shown(F().MJ_Image[img])) << img;
    for (int img : old1) {
        if (img != laid && std::find(now1.begin(), now1.end(), img) == now1.end()) {
            EXPECT_FALSE(Shown(F().MJ_Image[img])) << "old picture " << img;
        }
    }
    EXPECT_TRUE(Shown(F().MJ_Image[laid])) << "seat 3's, laid by the snapshot";
    for (int img : old2)
        EXPECT_TRUE(Shown(F().MJ_Image[img])) << "seat 2's " << img;
}

// A snapshot for the local seat of a hand already dealt, with no new hand before it, then a prompt whose
// countdown runs out: the snapshot replaces the hand (the melds first, the concealed slots rebuilt behind
// them), and the answer is a tile of the new hand, or no tile when it holds none.
TEST_F(SnapshotTest, ASnapshotOverADealtHandReplacesItAndTheTimeOutStillAnswers) {
    WatchMode = 0;
    for (const int concealed : {11, 0}) {
        SCOPED_TRACE(concealed);
        DealTwelve();
        Feed(FrameBuild(5, custom[0].seat, {0x41}));
        Feed(FrameBuild(5, custom[0].seat, {0x42}));
        ASSERT_EQ(custom[0].sum, 14);
        Sent();
        FrameBuild b(40, custom[0].seat, {0, 30, 0, 0});
        for (int i = 0; i < 3; ++i)
            b.at(16 + 2 * i, {0x20, 0x81}); // a pung
        for (int i = 3; i < 3 + concealed; ++i)
            b.at(16 + 2 * i, {0x10, 0x41 + (i - 3) % 9});
        Feed(b);
        const SeatRec& r = custom[0];
        EXPECT_EQ(r.sum, concealed);
        EXPECT_LE(r.First + r.sum, kSlots);
        EXPECT_EQ(r.mj[r.meldTop - 1].value, 0x81);
        EXPECT_LE(r.meldTop, r.First) << "no meld over a concealed slot";
        for (int k = r.First; k < r.First + r.sum; ++k)
            EXPECT_TRUE(r.mj[k].img >= 0 && r.mj[k].img < 136) << k;

        Feed(FrameBuild(6, custom[0].seat, {1, 0, 0, 0}));
        EXPECT_NO_THROW(AI::TimeoutAction());
        std::vector<int> cmds;
        int discarded = -1;
        for (const Frame& f : Sent()) {
            cmds.push_back(f[3]);
            if (f[3] == 2) discarded = f[15];
        }
        // Without a concealed tile the prompt answers by itself (a pass and an empty discard), and the
        // time-out adds nothing.
        EXPECT_EQ(cmds, (std::vector<int>{7, 2}));
        EXPECT_EQ(discarded, concealed ? r.mj[r.First + r.sum - 1].value : 0) << "a tile of the new hand";
    }
}
