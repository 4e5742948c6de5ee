// A hand played with the mouse: the local player pungs, makes the three kinds of kong with their
// replacement draws from the wall's tail, and wins on a discard.
#include "table/Operate.h"
#include "ui/table/InputFixture.h"

namespace {

class ScriptedHand : public InputFixture {
  protected:
    // The server's confirmation of the local claim just sent.
    static void Confirm(const Frame& sent) {
        int16_t tiles[3] = {static_cast<int16_t>(V(sent, 1)), static_cast<int16_t>(V(sent, 2)),
                            static_cast<int16_t>(V(sent, 3))};
        Operate::ChiPengGangHu(static_cast<int16_t>(Kind(sent)), custom[0].seat, tiles, sent[17]);
    }
    static Frame ClickOnly(QWidget* w) {
        Click(w);
        const auto frames = Sent();
        EXPECT_EQ(frames.size(), 1u);
        return frames.empty() ? Frame{} : frames[0];
    }
    // A replacement (or ordinary) draw of tile for the local seat; returns the image it came on.
    static int Draw(int tile) {
        int16_t v[4] = {0, 0, 0, static_cast<int16_t>(tile)};
        Operate::MoPai(custom[0].seat, 1, v);
        return custom[0].mj[custom[0].First + custom[0].sum - 1].img;
    }
    static int HandImg(int code) {
        for (int k = custom[0].First; k < custom[0].First + custom[0].sum; ++k)
            if (custom[0].mj[k].value == code) return custom[0].mj[k].img;
        return -1;
    }
    static void DiscardWithTheMouse(int code) {
        Prompt(kClaimPass);
        ASSERT_TRUE(MayDiscard);
        Click(Img(HandImg(code)));
        const auto frames = Sent();
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(Kind(frames[0]), 1);
        EXPECT_EQ(V(frames[1], 3), 0x4000 | code);
        Operate::DaPai(custom[0].seat, static_cast<int16_t>(code), lastOutImg);
    }
};

TEST_F(ScriptedHand, PungThreeKongsAndAWinOnADiscard) {
    WallHead = 40;
    WallTail = 120;
    for (int p = 100; p <= 135; ++p)
        Img(p)->show();
    SetHand(0, {0x23, 0x23, 0x29, 0x29, 0x29, 0x45, 0x45, 0x45, 0x45, 0x81, 0x82, 0x83, 0x17}, 10);
    SeatRec& c = custom[0];

    // Seat 3 discards 2 条: pung.
    SetDiscard(0x23, 60);
    Prompt(kClaimPung | kClaimPass);
    Frame sent = ClickOnly(F().Operation[1]);
    EXPECT_EQ(Kind(sent), 8);
    Confirm(sent);
    EXPECT_EQ(c.sum, 11);
    EXPECT_EQ(Values(0, 1, 3), (std::vector<int>{0x23, 0x23, 0x23}));
    DiscardWithTheMouse(0x17);
    EXPECT_EQ(c.sum, 10);

    // Seat 1 discards 9 条: kong on the discard, then the replacement draw from the tail.
    SetDiscard(0x29, 61);
    Prompt(kClaimKong | kClaimPass);
    sent = ClickOnly(F().Operation[2]);
    EXPECT_EQ(Kind(sent), 16);
    Confirm(sent);
    EXPECT_EQ(c.sum, 7);
    EXPECT_EQ(GangType[0][0], 1);
    EXPECT_EQ(DrawPending, 0);
    EXPECT_EQ(Img(61)->y(), 660 + 11) << "the discard lies on the kong";
    EXPECT_EQ(Draw(0x46), 120) << "replacement draw from the wall's tail";
    EXPECT_EQ(DrawPending, -1);

    // Own turn: concealed kong of 5 万, replacement draw of the pung's fourth tile.
    Prompt(kClaimConcealedKong | kClaimPass);
    sent = ClickOnly(F().Operation[2]);
    EXPECT_EQ(Kind(sent), 32);
    Confirm(sent);
    EXPECT_EQ(c.sum, 4);
    EXPECT_EQ(GangType[1][0], 3);
    const int tail = WallTail;
    EXPECT_EQ(Draw(0x23), tail);

    // Own turn: the drawn tile goes onto the pung.
    Prompt(kClaimAddedKong | kClaimPass);
    sent = ClickOnly(F().Operation[2]);
    EXPECT_EQ(Kind(sent), 64);
    EXPECT_EQ(V(sent, 3), 0x2023);
    Confirm(sent);
    EXPECT_EQ(c.sum, 4);
    EXPECT_EQ(GangType[2][0], 2);
    EXPECT_EQ(Img(tail)->y(), 660 + 29 - 18) << "the fourth tile lies on the pung";
    Draw(0x47);
    DiscardWithTheMouse(0x47);
    EXPECT_EQ(Hand(0), (std::vector<int>{0x81, 0x82, 0x83, 0x46}));

    // Seat 2 discards 6 万: win; the discard joins the hand.
    SetDiscard(0x46, 62);
    Prompt(kClaimWin | kClaimPass);
    sent = ClickOnly(F().Operation[3]);
    EXPECT_EQ(Kind(sent), 128);
    Confirm(sent);
    EXPECT_EQ(WinSeat, 0);
    const int last = c.mj[c.First + c.sum - 1].img;
    EXPECT_EQ(Img(62)->geometry(), QRect(Img(last)->x() + 48, 660, 48, 78));
    EXPECT_EQ(GangNum, 3);
}

} // namespace
