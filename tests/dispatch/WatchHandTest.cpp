// A watched table through the dispatcher: the buffered seating, a snapshot of a hand under way with its
// face-down rows, then a whole hand from the deal: draws, discards shown in the middle and laid in their
// rows, a chow, a pung, a concealed kong with its replacement tile and a win, with every pause, bubble and
// picture a spectator sees. The spectator answers nothing.
#include "SeatsFixture.h"
#include "SocketTableFixture.h"

#include <QRect>
#include <cmath>

namespace {

// Tile picture id of code t in view v.
int FaceId(int v, int t) {
    return TilePicIds[static_cast<size_t>(TilePicIndex(v, t))].toInt();
}
int PicId(int pic) {
    return TilePicIds[static_cast<size_t>(pic)].toInt();
}
ResImage* Img(int n) {
    return MainForm::instance().MJ_Image[n];
}
// Place in the stacking order among the table's pictures: higher is in front.
int Z(const QWidget* w) {
    return static_cast<int>(w->parentWidget()->children().indexOf(const_cast<QWidget*>(w)));
}

// The watched player's hand of the second hand: twelve dealt, the thirteenth drawn.
constexpr int16_t kWatched[13] = {0x11, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23,
                                  0x24, 0x41, 0x42, 0x43, 0x44, 0x45};

} // namespace

class WatchHandTest : public SeatsTest {
  protected:
    // What the spectator saw while the client paused.
    struct Pause {
        int64_t ms = 0;
        int bubble = -1;      // picture of the bubble on show, -1 none
        QRect discard;        // where the last discard stood
        bool inFront = false; // and in front of the compass in the middle
    };

    void SetUp() override {
        SeatsTest::SetUp();
        WatchMode = -1;
        custom[0].name.clear();
        Detail[0].userNo = 77;
        Clock::SetRepaintHook([this] {
            Pause p;
            for (int i = 0; i < 3; ++i)
                if (Shown(F().Speak[i])) p.bubble = ResIdOf(F().Speak[i]);
            if (lastOutImg >= 0 && lastOutImg < 136) {
                p.discard = Img(lastOutImg)->geometry();
                p.inFront = Z(Img(lastOutImg)) > Z(F().ZhiNan);
            }
            pending = p;
        });
    }
    void TearDown() override {
        Clock::SetRepaintHook({});
        SeatsTest::TearDown();
    }
    // Feeds one frame and returns the pause it made (ms 0: none).
    Pause FeedTimed(const Frame& f) {
        pending = Pause{};
        const int64_t before = Clock::FakePausedMs();
        Feed(f);
        Pause p = pending;
        p.ms = Clock::FakePausedMs() - before;
        return p;
    }
    // The four players' details: the watched player (number 77) at seat bit 4.
    void Seating() {
        const char* users[4] = {"One", "Two", "Four", "Eight"};
        const char* uids[4] = {"u1", "u2", "u4", "u8"};
        for (int i = 0; i < 4; ++i)
            Feed(DetailFrame({.seat = 1 << i,
                              .user = users[i],
                              .uid = uids[i],
                              .userNo = i == 2 ? 77u : 5u + static_cast<unsigned>(i)}));
    }
    // Dealer at seat bit 1 (the top seat), dice 3 and 4, wild tile 2条 beside the indicator 1条.
    void NewHand() {
        Feed(FrameBuild(41, 1, {3, 4, 0x29, 0x28}));
        Feed(FrameBuild(4, 1, {3, 4, 0, 0}));
    }

    Pause pending;
};

TEST_F(WatchHandTest, SnapshotThenAWholeHandAsTheSpectatorSeesIt) {
    Seating();
    ASSERT_EQ(custom[0].seat, 4);
    NewHand();
    const int head = WallHead;

    // ---- Joining a hand under way: thirteen standing backs and two face-down discards per seat.
    for (int bit : {1, 2, 4, 8}) {
        FrameBuild b(40, bit, {0, 61, 0, 135});
        b.op(2);
        for (int i = 0; i < 13; ++i)
            b.at(16 + 2 * i, {0x10, 0x81 + i % 9});
        EXPECT_EQ(FeedTimed(b).ms, 0);
    }
    EXPECT_EQ(WatchDealt, -1);
    EXPECT_EQ(WallHead, (head + 61) % 136);
    // After 52 hand tiles and the indicator, seat 0's, 1's, 2's and 3's discards in that order.
    for (int k = 0; k < 4; ++k)
        for (int t = 0; t < 2; ++t) {
            const int img = (head + 53 + 2 * k + t) % 136;
            EXPECT_EQ(ResIdOf(Img(img)), PicId(k * 36 + 8)) << k;
            EXPECT_TRUE(Shown(Img(img)));
        }
    const int right0 = (head + 59) % 136, right1 = (head + 60) % 136;
    EXPECT_EQ(OutRowCount, 2);
    EXPECT_EQ(OutRowImg[0], right0);
    EXPECT_GT(Z(Img(right0)), Z(Img(right1))) << "the right seat's first tile lies in front";
    EXPECT_EQ(lastOutImg, right1);
    EXPECT_EQ(OutSeat, right1 / 34);
    EXPECT_EQ(QPoint(OutPosX, OutPosY), Img(right1)->pos());

    // ---- The next hand from its deal.
    NewHand();
    EXPECT_EQ(OutRowCount, 0);
    int w = 0;
    for (int round = 0; round < 3; ++round)
        for (int bit : {1, 2, 4, 8}) {
            if (bit == 4) {
                Feed(FrameBuild(1, 4, {kWatched[w], kWatched[w + 1], kWatched[w + 2], kWatched[w + 3]}));
                w += 4;
            } else {
                Feed(FrameBuild(1, bit, {0, 0, 0, 0}));
            }
        }
    for (int bit : {1, 2, 4, 8})
        Feed(FrameBuild(5, bit, {0, 0, 0, bit == 4 ? kWatched[12] : 0}));
    Feed(FrameBuild(5, 1, {0, 0, 0, 0})); // the dealer's fourteenth
    const int sums[4] = {13, 13, 14, 13};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(custom[k].sum, sums[k]) << k;
        const int back = ResIdOf(Img(custom[k].mj[custom[k].First].img));
        EXPECT_EQ(back, PicId(k * 36 + 7)) << "standing backs, the watched hand's too";
    }
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(custom[0].mj[4 + i].value, kWatched[i]);

    // The prompts show a clock but never the claim buttons, and nothing is answered.
    Feed(FrameBuild(6, 4, {1 + 8}).at(100, {8}));
    Feed(FrameBuild(6, 1, {0}).at(100, {8}));
    for (int b = 0; b <= 4; ++b)
        EXPECT_FALSE(Shown(F().Operation[b])) << b;

    struct Step {
        const char* what;
        Frame frame;
        int rel;                 // the seat whose record changes
        int sum, first, meldTop; // its record afterwards
        int pauseMs;             // the client's pause
        int bubble;              // the bubble on show during it
    };
    const int top = 484, left = 183, right = 492; // bubble rows of the three other seats
    const Step steps[] = {
        {"top discards 万1", FrameBuild(2, 1, {0, 0, 0, 0x41}), 2, 13, 4, 4, 1000, -1},
        {"left chows it", FrameBuild(7, 2, {4, 0x42, 0x43, 0x41}), 1, 11, 7, 7, 2000, left + 0},
        {"left discards 东", FrameBuild(2, 2, {0, 0, 0, 0x11}), 1, 10, 7, 7, 1000, -1},
        {"watched player pungs it", FrameBuild(7, 4, {8, 0x11, 0x11, 0x11}), 0, 11, 7, 6, 0, -1},
        {"watched player discards 条4", FrameBuild(2, 4, {0, 0, 0, 0x24}), 0, 10, 7, 6, 1000, -1},
        {"right draws", FrameBuild(5, 8, {0, 0, 0, 0}), 3, 14, 4, 4, 0, -1},
        {"right's concealed kong", FrameBuild(7, 8, {32, 0x87, 0x87, 0x87}), 3, 10, 7, 7, 2000, right + 3},
        {"its replacement tile", FrameBuild(5, 8, {0, 0, 0, 0}), 3, 11, 7, 7, 0, -1},
        {"right discards 筒1", FrameBuild(2, 8, {0, 0, 0, 0x81}), 3, 10, 7, 7, 1000, -1},
        {"top draws", FrameBuild(5, 1, {0, 0, 0, 0}), 2, 14, 4, 4, 0, -1},
        {"top wins", FrameBuild(7, 1, {128, 0, 0, 0x33}), 2, 14, 4, 4, 2000, top + 7},
    };
    const QWidget* table = F().Pic1;
    for (const Step& s : steps) {
        const int tailBefore = WallTail;
        const int outX = custom[s.rel].OutX, outY = custom[s.rel].OutY;
        const int lastSlot = custom[s.rel].First + custom[s.rel].sum - 1;
        const int lastPic = custom[s.rel].mj[lastSlot].img;
        const Pause p = FeedTimed(s.frame);
        const SeatRec& c = custom[s.rel];
        EXPECT_EQ(c.sum, s.sum) << s.what;
        EXPECT_EQ(c.First, s.first) << s.what;
        EXPECT_EQ(c.meldTop, s.meldTop) << s.what;
        EXPECT_EQ(p.ms, s.pauseMs) << s.what;
        EXPECT_EQ(p.bubble, s.bubble) << s.what;
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(Shown(F().Speak[i])) << s.what << ": the bubble goes with the pause";
        const int cmd = s.frame[3];
        if (cmd == 2) {
            // The seat's last concealed picture, enlarged in the middle, then in its row at the cursor.
            const int tile = s.frame[15];
            EXPECT_EQ(lastOutImg, lastPic) << s.what;
            EXPECT_EQ(lastOutMJ, tile);
            EXPECT_EQ(OutSeat, s.rel);
            ResImage* d = Img(lastPic);
            EXPECT_EQ(d->resId(), FaceId(s.rel, tile)) << s.what;
            EXPECT_EQ(d->pos(), QPoint(outX, outY)) << s.what;
            EXPECT_EQ(QPoint(OutPosX, OutPosY), QPoint(outX, outY));
            const QSize discard[4] = {{36, 50}, {48, 35}, {30, 36}, {48, 35}};
            EXPECT_EQ(d->size(), discard[s.rel]) << s.what;
            EXPECT_EQ(p.discard.size(), discard[s.rel] * 1.2) << s.what;
            EXPECT_TRUE(p.inFront) << s.what;
            EXPECT_NEAR(p.discard.center().x(), table->width() / 2, 1) << s.what;
            EXPECT_NEAR(p.discard.center().y(), table->height() / 2, 1) << s.what;
        }
        if (cmd == 7 && s.frame[9] == 4) {
            // The hand tile moved to the end of the left seat's column stands at the column's end.
            const int L = c.First + c.sum - 1;
            const QPoint end(c.HandX - 5 * L, static_cast<int>(std::nearbyint(c.HandY + L * 35 * 0.5)));
            EXPECT_EQ(Img(c.mj[L].img)->pos(), end);
        }
        if (cmd == 5 && s.rel == 3 && s.sum == 11) {
            EXPECT_EQ(DrawPending, -1);
            EXPECT_EQ(WallTail, tailBefore % 2 == 0 ? tailBefore + 1 : tailBefore - 3) << "from the tail";
        }
    }

    // The chow lies in the left seat's meld slots 2 to 4, the claimed discard among them, face up.
    const int chow[3] = {0x42, 0x43, 0x41};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ResIdOf(Img(custom[1].mj[2 + i].img)), FaceId(1, chow[i])) << i;
    // The watched player's pung: slots 1 to 3 marked with the codes.
    for (int s = 1; s <= 3; ++s) {
        EXPECT_EQ(custom[0].mj[s].state, 3);
        EXPECT_EQ(custom[0].mj[s].value, 0x11);
        EXPECT_EQ(ResIdOf(Img(custom[0].mj[s].img)), FaceId(0, 0x11));
    }
    // The concealed kong of the right seat shows four lying backs, the fourth on the middle one.
    for (int s = 2; s <= 4; ++s)
        EXPECT_EQ(ResIdOf(Img(custom[3].mj[s].img)), PicId(116)) << s;
    // The right seat's discard is in its row record.
    ASSERT_EQ(OutRowCount, 1);
    EXPECT_EQ(OutRowImg[0], lastOutImg);
    // The winner's name is red on the sheet, the others green.
    EXPECT_EQ(WinSeat, 2);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(TextColour(Score::instance().ID[k]), k == 2 ? QColor(255, 0, 0) : QColor(0, 255, 0)) << k;
    EXPECT_TRUE(Sent().empty()) << "a spectator answers nothing";
}

// Frames that arrive while the spectator's client pauses wait in the ring and are shown in their order.
class WatchTickTest : public SocketTableTest {};

TEST_F(WatchTickTest, DiscardsArrivingTogetherAreShownOneAfterTheOtherInOrder) {
    WatchMode = -1;
    WatchDealt = -1;
    custom[0].name.clear();
    for (int k = 0; k < 4; ++k)
        custom[k].seat = static_cast<uint8_t>(1 << ((4 - k) % 4)); // the watched player at bit 1
    Feed(FrameBuild(41, 1, {3, 4, 0x29, 0x28}));
    Feed(FrameBuild(4, 1, {3, 4, 0, 0}));
    for (int i = 0; i < 3; ++i)
        Feed(FrameBuild(1, 2, {0, 0, 0, 0})); // the seat on the right (bit 2) holds twelve
    const SeatRec& right = custom[3];
    std::vector<int> pictures;
    for (int k = 0; k < 3; ++k)
        pictures.push_back(right.mj[right.First + right.sum - 1 - k].img);
    const int16_t x0 = right.OutX, y0 = right.OutY;
    const int64_t paused = Clock::FakePausedMs();

    std::vector<Frame> chunk;
    for (int16_t tile : {0x21, 0x42, 0x83})
        chunk.push_back(FrameBuild(2, 2, {0, 0, 0, tile}));
    sock().FakeReceive(FrameBuilder::Bytes(chunk));
    for (int i = 0; i < 40 && RecvRead != RecvWrite; ++i)
        tick();
    ASSERT_EQ(RecvRead, RecvWrite);
    EXPECT_EQ(Clock::FakePausedMs() - paused, 3000) << "one second in the middle for each";
    EXPECT_EQ(right.sum, 9);
    // Laid in arrival order: up the right seat's row, each with its own face.
    ASSERT_EQ(OutRowCount, 3);
    const int faces[3] = {0x21, 0x42, 0x83};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(OutRowImg[k], pictures[static_cast<size_t>(k)]) << k;
        EXPECT_EQ(ResIdOf(F().MJ_Image[pictures[static_cast<size_t>(k)]]),
                  TilePicIds[static_cast<size_t>(TilePicIndex(3, faces[k]))].toInt())
            << k;
    }
    EXPECT_EQ(F().MJ_Image[pictures[0]]->pos(), QPoint(x0, y0));
    EXPECT_TRUE(sock().TakeFakeSent().isEmpty());
}
