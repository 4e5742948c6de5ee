// A watching client: the four buffered detail frames seat the players around the watched one, and a player
// who leaves ends the watching.
#include "SeatsFixture.h"

namespace {

Frame LeaveFrame(const char* name) {
    FrameBuild b(21, 0);
    for (int i = 0; name[i]; ++i)
        b.at(16 + i, {name[i]});
    return b.f;
}

} // namespace

class WatchSeatsTest : public SeatsTest {
  protected:
    void SetUp() override {
        SeatsTest::SetUp();
        WatchMode = -1;
        custom[0].name.clear();
        Detail[0].userNo = 77;
    }
    void FourFrames(int watchedBit) {
        const char* users[4] = {"One", "Two", "Four", "Eight"};
        const char* uids[4] = {"u1", "u2", "u4", "u8"};
        for (int i = 0; i < 4; ++i) {
            const int bit = 1 << i;
            Player p{.seat = bit == watchedBit ? bit | 0x10 : bit,
                     .user = users[i],
                     .face = "w2",
                     .sex = 0,
                     .gold = 100u + static_cast<unsigned>(i),
                     .uid = uids[i],
                     .userNo = bit == watchedBit ? 77u : 5u};
            Feed(DetailFrame(p));
            if (i < 3) {
                for (int k = 0; k < 4; ++k)
                    ASSERT_TRUE(Caption(F().Nid[k]).isEmpty()) << "frame " << i;
            }
        }
    }
};

TEST_F(WatchSeatsTest, TheFourthFrameSeatsEveryoneAroundTheWatchedPlayer) {
    DealerBit = 2;
    DealerDice[0] = 7;
    DealerDice[1] = 5;
    FourFrames(4);
    MainForm& f = F();
    EXPECT_EQ(custom[0].seat, 4);
    EXPECT_EQ(WatchFrames[2][6], 4); // the slot keeps the masked seat
    EXPECT_EQ(custom[0].name, QStringLiteral("u4"));
    EXPECT_EQ(Caption(f.Nid[0]), QStringLiteral("[] Four"));
    EXPECT_EQ(Caption(f.Nid[3]), QStringLiteral("[] Eight"));
    EXPECT_EQ(Caption(f.Nid[2]), QStringLiteral("[] One"));
    EXPECT_EQ(Caption(f.Nid[1]), QStringLiteral("[] Two"));
    EXPECT_EQ(custom[1].seat, 2);
    EXPECT_EQ(Caption(f.Cash[3]), QStringLiteral("103金币"));
    EXPECT_EQ(ResIdOf(f.Tou[2]), AvatarId(11));
    EXPECT_EQ(ResIdOf(Score::instance().Tou[1]), AvatarId(11));
    EXPECT_EQ(Caption(Hero::instance().ID[2]), QStringLiteral("One"));
    // The settlement sheet's columns are named and pictured as the seats.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(ScoreIcons[k].name, Detail[k].username) << k;
        EXPECT_EQ(ScoreIcons[k].PicIndex, QStringLiteral("11")) << k;
    }
    // Dealer at relative seat 1 with dice 7 and 5: side 3, head 126.
    EXPECT_EQ(custom[1].dealer, -1);
    EXPECT_EQ(WallHead, 126);
    EXPECT_EQ(WallTail, 124);
}

TEST_F(WatchSeatsTest, WatchedPlayerAtBitEight) {
    FourFrames(8);
    EXPECT_EQ(custom[3].seat, 1);
    EXPECT_EQ(custom[2].seat, 2);
    EXPECT_EQ(custom[1].seat, 4);
}

TEST_F(WatchSeatsTest, NoFrameOfTheWatchedPlayerLeavesTheSeatsUnchanged) {
    Detail[0].userNo = 99;
    FourFrames(4);
    EXPECT_EQ(custom[0].seat, 0);
    EXPECT_TRUE(custom[0].name.isEmpty());
}

TEST_F(WatchSeatsTest, APlayerWhoLeavesEndsTheWatching) {
    FourFrames(4);
    EXPECT_THROW(Feed(LeaveFrame("u8")), Process::Ended);
    // The seat was emptied first; then the notice and the end.
    EXPECT_TRUE(Caption(F().Nid[3]).isEmpty());
    ASSERT_EQ(MsgBox::Recorded().size(), 1u);
    EXPECT_EQ(MsgBox::Recorded()[0].text, QStringLiteral("有用户退出，旁观结束！"));
    for (const SeatRec& c : custom)
        EXPECT_EQ(c.seat, 0);
}
