// The claim senders: the meld slots they fill and the frames they queue, byte for byte.
#include "claims/TableFixture.h"

namespace {

class ClaimSenders : public TableFixture {
  protected:
    void SetUp() override {
        TableFixture::SetUp();
        OpByte = 0x5A;
        EchoToken[0] = 0x12;
        EchoToken[1] = 0x34;
    }
    // Tests call this helper twice with no reset in between and want one frame each time, so
    // Sent() has to hand over only what was queued since its last call. A failed ASSERT here
    // leaves the helper, not the calling test.
    static void ExpectOneFrame(const Frame& want) {
        const auto frames = Sent();
        ASSERT_EQ(frames.size(), 1u);
        for (int i = 0; i < kFrameSize; ++i)
            EXPECT_EQ(frames[0][i], want[i]) << "byte " << i;
    }
};

TEST_F(ClaimSenders, ChowCopiesTheTwoHandTilesAndTheDiscard) {
    SetHand(0, {0x81, 0x44, 0x46, 0x47, 0x48}, 10);
    SetDiscard(0x45, 60);
    OpByte = 3;
    // The hand starts at slot 4, so slots 5 and 6 hold 0x44 and 0x46, with pictures 11 and 12. In
    // the frame each code is raised by 0x2000 and the discard comes last.
    Operate::SendChi(5, 6);
    ExpectOneFrame(Expected(7, {4, 0x2044, 0x2046, 0x2045}, 0));
    const SeatRec& c = custom[0];
    EXPECT_EQ(c.mj[1].value, 0x44);
    EXPECT_EQ(c.mj[1].img, 11);
    EXPECT_EQ(c.mj[2].value, 0x46);
    EXPECT_EQ(c.mj[3].value, 0x45);
    EXPECT_EQ(c.mj[3].img, 60);
    for (int s = 1; s <= 3; ++s)
        EXPECT_EQ(c.mj[s].state, 2);
    EXPECT_EQ(opSent, -1);
    EXPECT_EQ(c.First, 4) << "the confirmed display moves the counters, not the sender";
    EXPECT_EQ(c.sum, 5);
}

TEST_F(ClaimSenders, PungTakesFewerHandTilesForEachCoveredCopy) {
    struct Case {
        int covered;
        int byte17;
        std::vector<int> meldValues; // slots 1..3 after the send
    };
    // Two hand tiles less the covered copies go in first, and the discard takes the next slot.
    // With one covered, slot 1 gets a hand tile, slot 2 the discard and slot 3 stays 0, so byte 17
    // is 2 - 1 = 1.
    const Case cases[] = {{0, 2, {0x23, 0x23, 0x23}}, {1, 1, {0x23, 0x23, 0}}, {2, 0, {0x23, 0, 0}}};
    for (const Case& k : cases) {
        ResetHand();
        SetHand(0, {0x81, 0x23, 0x23, 0x29}, 10);
        SetDiscard(0x23, 60);
        KouPaiNum = k.covered > 0 ? 1 : 0;
        for (int q = 0; q < k.covered; ++q)
            KouTiles[0][q] = 0x23;
        Operate::SendPeng(0x23);
        const int v = 0x2023;
        // A slot left at 0 still goes out with the 0x2000 mark.
        ExpectOneFrame(Expected(
            7, {8, k.meldValues[0] ? v : 0x2000, k.meldValues[1] ? v : 0x2000, k.meldValues[2] ? v : 0x2000},
            k.byte17));
        EXPECT_EQ(Values(0, 1, 3), k.meldValues) << "covered " << k.covered;
        const int withDiscard = 3 - k.covered; // the slot holding the discard's picture
        EXPECT_EQ(custom[0].mj[withDiscard].img, 60);
        EXPECT_EQ(KouUse, 0) << "consumed by the frame";
    }
}

TEST_F(ClaimSenders, KongOnTheDiscardWithThreeCoveredTilesWritesOnlyTheTopSlot) {
    SetHand(0, {0x81, 0x82}, 10);
    SetDiscard(0x17, 60);
    KouPaiNum = 1;
    KouTiles[0][0] = KouTiles[0][1] = KouTiles[0][2] = 0x17;
    Operate::SendMingGang(21);
    // The frame names the tile three times although only slot 3 is written; the last argument, 3,
    // matches the covered count, as gangKouNum does.
    ExpectOneFrame(Expected(7, {16, 0x2017, 0x2017, 0x2017}, 3));
    EXPECT_EQ(custom[0].mj[3].value, 0x17);
    EXPECT_EQ(custom[0].mj[3].state, 4);
    EXPECT_EQ(custom[0].mj[1].state, 0);
    EXPECT_EQ(gangKouNum, 3);
}

TEST_F(ClaimSenders, ConcealedKongFromTheHandAndFromCoveredTiles) {
    SetHand(0, {0x81, 0x82, 0x83, 0x45, 0x45, 0x45, 0x45, 0x29}, 10);
    // Slot 7 is the first of the four 0x45 tiles, which fill slots 7 to 10.
    Operate::SendBuGang(7);
    ExpectOneFrame(Expected(7, {32, 0x2045, 0x2045, 0x2045}, 0));
    for (int s = 1; s <= 3; ++s) {
        EXPECT_EQ(custom[0].mj[s].value, 0x45);
        EXPECT_EQ(custom[0].mj[s].state, 5);
    }

    ResetHand();
    SetHand(0, {0x81, 0x82}, 10);
    KouPaiNum = 1;
    for (int q = 0; q < 4; ++q)
        KouTiles[0][q] = 0x36 - 0x10; // four covered 6 条
    // With all four copies covered the argument is the tile code, since no hand slot holds one.
    Operate::SendBuGang(0x26);
    ExpectOneFrame(Expected(7, {32, 0x2026, 0x2026, 0x2026}, 4));
    EXPECT_EQ(custom[0].mj[1].state, 0) << "nothing copied";
    EXPECT_EQ(BuGangSlot[0], 0x26);
}

TEST_F(ClaimSenders, AddedKongByHandSlotOrByCoveredTileCode) {
    SetHand(0, {0x81, 0x45, 0x29}, 10);
    custom[0].meldTop = 6;
    Operate::SendAnGang(5);
    ExpectOneFrame(Expected(7, {64, 0, 0, 0x2045}, 0));
    EXPECT_EQ(custom[0].mj[4].state, 6);
    EXPECT_EQ(custom[0].mj[4].value, 0x45);
    EXPECT_EQ(custom[0].mj[4].img, 11);

    // With gangByValue set the argument is a tile code and not a slot; 0x13 is not in the hand.
    gangByValue = -1;
    Operate::SendAnGang(0x13);
    ExpectOneFrame(Expected(7, {64, 0, 0, 0x2013}, 1));
    EXPECT_EQ(custom[0].mj[4].value, 0x13);
}

TEST_F(ClaimSenders, WinCarriesOnlyItsKindAndLeavesThePromptOpen) {
    KouUse = 0;
    Operate::SendHu();
    ExpectOneFrame(Expected(7, {128, 0, 0, 0}, 0));
    EXPECT_EQ(opSent, 0);
}

TEST_F(ClaimSenders, ArgumentsThatNameNoHandTileSendNothing) {
    // Three tiles fill slots 4 to 6, so a kong from slot 6 would need slots 7 to 9 as well, and
    // slot 20 lies outside.
    SetHand(0, {0x81, 0x82, 0x83}, 10);
    SetDiscard(0x45, 60);
    Operate::SendChi(2, 5);    // slot 2 is no hand slot
    Operate::SendPeng(0x45);   // no 5 万 in the hand
    Operate::SendMingGang(21); // 21 without covered tiles
    Operate::SendBuGang(6);    // runs past the hand
    Operate::SendAnGang(20);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(opSent, 0);
}

TEST_F(ClaimSenders, WatchModeSendsNothing) {
    WatchMode = -1;
    // This hand and discard make a valid pung, so watch mode alone holds the claim back.
    SetHand(0, {0x81, 0x45, 0x45}, 10);
    SetDiscard(0x45, 60);
    Operate::SendPeng(0x45);
    Operate::SendHu();
    EXPECT_TRUE(Sent().empty());
}

} // namespace
