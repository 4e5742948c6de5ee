// The claim broadcast of every kind for the local and the other seats: seat records, meld pictures,
// bubbles and voices, and frames that do not fit the table.
#include "claims/Score.h"
#include "claims/TableFixture.h"
#include "link/SmallRoutines.h"
#include "ui/table/TablePass.h"

#include <QLabel>
#include <cmath>

namespace {

// Feeds claim broadcasts to the table and compares the outcome with worked-out slots, pixels and
// pictures. A test lays out a seat with SetHand and SetDiscard, for the local seat 0 often sends
// the player's own choice first, then calls Claim. The results are read from the seat record in
// custom and from the tile images. The two are linked by number: an mj slot names its image, so a
// hand laid out from image 20 can be followed into the meld. The last tests hand in frames that
// must be refused and check that the records stay as they were.
class ClaimBroadcast : public TableFixture {
  protected:
    // The high nibble of the code picks a run of 9 pictures and the low nibble, counted from 1, a
    // place in it; each view has 36 pictures. View 2 with code 0x45 gives 72 + SeatIdx(4) * 9 + 4.
    static int Face(int view, int code) {
        return view * 36 + SeatIdx((code >> 4) & 15) * 9 + (code & 15) - 1;
    }
    static QRect Geo(int img) { return Img(img)->geometry(); }
};

// ---- Bubbles and voices ----

TEST_F(ClaimBroadcast, AnotherSeatsPungShowsItsBubbleAndPlaysItsVoice) {
    SetHand(2, {0x23, 0x23, 0x45, 0x46}, 20);
    SetDiscard(0x23, 60);
    SoundOn = -1;
    // The expected file name is put together from these four fields in order, 00, 10, 1 and 3,
    // followed by 02 for the pung. The file is created beforehand so that there is something to
    // play.
    Detail[2].voice1 = QStringLiteral("00");
    Detail[2].voice2 = QStringLiteral("10");
    Detail[2].sex = 1;
    Detail[2].voiceSex = 3;
    MakeVoice(QStringLiteral("v00101302.wav"));
    MainForm& f = F();
    // Every bubble starts out visible, so the checks below prove that a claim hides those of the
    // other two seats, not just that it shows its own.
    for (int i = 0; i <= 2; ++i) {
        f.Speak[i]->show();
        f.tsSpeak[i]->show();
    }
    Claim(kClaimPung, 2, {0x23, 0x23, 0x23}, 2);
    EXPECT_FALSE(f.Speak[1]->isHidden());
    EXPECT_EQ(f.Speak[1]->resId(), 485);
    for (int i : {0, 2}) {
        EXPECT_TRUE(f.Speak[i]->isHidden());
        EXPECT_TRUE(f.tsSpeak[i]->isHidden());
    }
    EXPECT_TRUE(SoundDevice::EffectFile().endsWith(QStringLiteral("v00101302.wav")));
    // Flags use -1 for true. The bubble index is the seat less one, because the local seat has no
    // bubble: seat 2 owns Speak[1].
    EXPECT_EQ(BubbleOn, -1);
    EXPECT_EQ(BubbleSeat, 1);
    EXPECT_EQ(BubbleTicks, 0);
}

TEST_F(ClaimBroadcast, BubblesOfTheKongsAndTheWinAndOfClaimsWithoutOne) {
    MainForm& f = F();
    struct Case {
        int16_t kind;
        int rel;
        int picture; // 0: the bubble stays hidden
    };
    // The concealed and the added kong have bubbles of their own.
    const Case cases[] = {{kClaimKong, 1, 185}, {kClaimConcealedKong, 3, 495}, {kClaimAddedKong, 2, 490},
                          {kClaimWin, 3, 499},  {kClaimChow, 1, 183},          {kClaimPass, 2, 0}};
    for (const Case& k : cases) {
        ResetHand();
        for (int i = 0; i <= 2; ++i) {
            f.Speak[i]->hide();
            f.Speak[i]->clearPicture();
        }
        // A value other than 0 proves the restart. A pass restarts the count as well, although it
        // shows no bubble.
        BubbleTicks = 30;
        Claim(k.kind, k.rel, {0, 0, 0}, 0); // the meld itself does not fit: only the bubble is looked at
        // Only the win and the pass are compared here, since neither needs tiles for a meld. The
        // discard kong and the concealed kong follow below with hands of their own, and the added
        // kong is checked in the test where a seat completes its pung.
        if (k.kind == kClaimWin || k.kind == kClaimPass) {
            EXPECT_EQ(f.Speak[k.rel - 1]->isHidden(), k.picture == 0) << k.kind;
            EXPECT_EQ(f.Speak[k.rel - 1]->resId(), k.picture) << k.kind;
            EXPECT_EQ(BubbleTicks, 0) << "the 2 s count restarts";
        }
    }
    // The kongs and the chow with a meld that fits show their bubbles too.
    ResetHand();
    SetHand(1, {0x45, 0x46, 0x47, 0x29}, 20);
    SetDiscard(0x45, 60);
    Claim(kClaimKong, 1, {0x45, 0x45, 0x45}, 0);
    EXPECT_EQ(f.Speak[0]->resId(), 185);
    ResetHand();
    SetHand(3, {0x45, 0x45, 0x45, 0x45, 0x29}, 20);
    Claim(kClaimConcealedKong, 3, {0x45, 0x45, 0x45}, 0);
    EXPECT_EQ(f.Speak[2]->resId(), 495);
}

TEST_F(ClaimBroadcast, TheLocalSeatsClaimShowsNoBubbleAndTwoClaimsKeepOnlyTheLastBubble) {
    MainForm& f = F();
    SetHand(0, {0x23, 0x23, 0x45}, 10);
    SetDiscard(0x23, 60);
    f.Speak[0]->show();
    BubbleSeat = 0;
    // An odd count and a visible bubble of another seat are set up to show that the local claim
    // leaves both alone.
    BubbleTicks = 7;
    Operate::SendPeng(0x23);
    Sent();
    Claim(kClaimPung, 0, {0x23, 0x23, 0x23}, 2);
    EXPECT_FALSE(f.Speak[0]->isHidden());
    EXPECT_EQ(BubbleTicks, 7);

    // Seat 1 wins first and seat 3 right after it. The second claim has to take down the first
    // bubble, so only index 3 - 1 = 2 stays visible.
    Claim(kClaimWin, 1, {0, 0, 0}, 0);
    Claim(kClaimWin, 3, {0, 0, 0}, 0);
    EXPECT_TRUE(f.Speak[0]->isHidden());
    EXPECT_FALSE(f.Speak[2]->isHidden());
    EXPECT_EQ(BubbleSeat, 2);
}

// ---- Chow and pung ----

TEST_F(ClaimBroadcast, AnotherSeatsPungOfTwoHandTiles) {
    SetHand(2, {0x23, 0x23, 0x45, 0x46, 0x47}, 20);
    SetDiscard(0x23, 60);
    // The last argument is the number of hand tiles used, here 2. They leave the hand, 5 - 2 = 3,
    // while the meld takes three slots because the discard gets one too, so First goes from 4 to
    // 7.
    Claim(kClaimPung, 2, {0x23, 0x23, 0x23}, 2);
    const SeatRec& c = custom[2];
    EXPECT_EQ(c.meldTop, 7);
    EXPECT_EQ(c.First, 7);
    EXPECT_EQ(c.sum, 3);
    EXPECT_EQ(KongCount[2], 0);
    const int imgs[3] = {20, 21, 60};
    for (int s = 2; s <= 4; ++s) {
        EXPECT_EQ(c.mj[s].state, 3);
        EXPECT_EQ(c.mj[s].value, 0x23);
        EXPECT_EQ(c.mj[s].img, imgs[s - 2]);
        EXPECT_EQ(Pic(imgs[s - 2]), Face(2, 0x23));
        // This seat's row runs from right to left: slots 2, 3 and 4 lie at x 692, 658 and 624, in
        // the order first hand tile, second hand tile, discard.
        EXPECT_EQ(Geo(imgs[s - 2]), QRect(760 - 34 * s, 40, 34, 40));
    }
    // The first tile left in the hand moves behind its end and stands apart there.
    EXPECT_EQ(Hand(2), (std::vector<int>{0x46, 0x47, 0x45}));
    EXPECT_EQ(c.mj[9].img, 22);
    EXPECT_EQ(Img(22)->x(), 410); // 760 - (9 + 1.3) x 34
}

TEST_F(ClaimBroadcast, AnotherSeatsPungOfCoveredTilesTakesOnlyTheDiscard) {
    SetHand(1, {0x45, 0x46, 0x47}, 20);
    SetDiscard(0x23, 60);
    // The tile set apart is placed relative to the hand's last tile, so that tile is put at a
    // known point first.
    Img(22)->move(150, 200);
    // With 0 hand tiles both partners of the discard are covered ones. The hand keeps its 3 tiles,
    // the meld grows by one slot only, and KongCount records the 2 covered tiles.
    Claim(kClaimPung, 1, {0x23, 0x23, 0x23}, 0);
    const SeatRec& c = custom[1];
    EXPECT_EQ(c.meldTop, 5);
    EXPECT_EQ(c.First, 5);
    EXPECT_EQ(c.sum, 3);
    EXPECT_EQ(KongCount[1], 2);
    EXPECT_EQ(c.mj[2].img, 60);
    EXPECT_EQ(c.mj[2].state, 3);
    EXPECT_EQ(Geo(60), QRect(150 - 10, 120 + 2 * 18, 45, 35));
    // The old first hand tile is now the last, set apart below the one before it.
    EXPECT_EQ(c.mj[7].img, 20);
    EXPECT_EQ(Img(20)->pos(), QPoint(150 - 5, 200 + 29));
}

TEST_F(ClaimBroadcast, AnotherSeatsChowShowsItsThreeTilesInFrameOrderAndWritesNoState) {
    SetHand(3, {0x44, 0x46, 0x29, 0x29}, 20);
    SetDiscard(0x45, 60);
    Claim(kClaimChow, 3, {0x44, 0x46, 0x45}, 2);
    const SeatRec& c = custom[3];
    EXPECT_EQ(Pic(20), Face(3, 0x44));
    EXPECT_EQ(Pic(21), Face(3, 0x46));
    EXPECT_EQ(Pic(60), Face(3, 0x45));
    // A pung marks its slots with state 3, but a chow leaves the state alone, so these still hold
    // the 1 of the hand tiles that stood there. Code that reads the state must not expect a chow
    // to stand out.
    EXPECT_EQ(c.mj[2].state, 1);
    EXPECT_EQ(c.mj[4].state, 1) << "the discard's slot keeps what it had";
    EXPECT_EQ(c.mj[4].img, 60);
    EXPECT_EQ(Geo(20), QRect(880 - 10 - 10, 600 - 2 * 18, 45, 35));
    EXPECT_EQ(c.sum, 2);
}

TEST_F(ClaimBroadcast, LocalPungAndChowCloseTheHand) {
    // Pung with one hand tile (one covered): the tiles before it move one slot, then the whole hand one.
    SetHand(0, {0x81, 0x82, 0x23, 0x45}, 10);
    SetDiscard(0x23, 60);
    KouPaiNum = 1;
    KouTiles[0][0] = 0x23;
    Operate::SendPeng(0x23);
    // Byte 17 of the sent frame is the number of hand tiles used, 1 here because the other partner
    // is covered.
    EXPECT_EQ(Sent()[0][17], 1);
    // The codes carry 0x20 in the high byte, and the tile is in the low byte: 0x2023 is shown with
    // the face of 0x23. The covered partner comes as 0x2000, with no tile in it.
    Claim(kClaimPung, 0, {0x2023, 0x2023, 0x2000}, 1);
    SeatRec& c = custom[0];
    // One hand tile and the discard fill meld slots 1 and 2, so First and meldTop both grow by
    // two, from 4 to 6 and from 3 to 5.
    EXPECT_EQ(c.First, 6);
    EXPECT_EQ(c.sum, 3);
    EXPECT_EQ(c.meldTop, 5);
    EXPECT_EQ(KongCount[0], 1);
    EXPECT_EQ(Hand(0), (std::vector<int>{0x81, 0x82, 0x45}));
    EXPECT_EQ(Geo(12), QRect(60 + 2 * 43, 660 + 29, 45, 60));
    EXPECT_EQ(Pic(60), Face(0, 0x23));
    // This tile goes from slot 4 to 5 as the gap closes and to 6 as the hand makes room for the
    // discard. The tile behind the gap only makes the second move, from 7 to 8.
    EXPECT_EQ(Img(10)->x(), 60 + 6 * 48);
    EXPECT_EQ(Img(13)->x(), 60 + 8 * 48);
    EXPECT_EQ(mjWidth[0], 48);
    EXPECT_EQ(mjHeight[0], 78);

    // Chow whose two hand tiles are adjacent.
    ResetHand();
    SetHand(0, {0x81, 0x44, 0x46, 0x29}, 10);
    SetDiscard(0x45, 60);
    // The options are hand slots, not tile codes: with the hand starting at slot 4, the 0x44 is in
    // slot 5 and the 0x46 in slot 6.
    ChiOptions[0] = 5;
    ChiOptions[1] = 6;
    Operate::SendChi(5, 6);
    Claim(kClaimChow, 0, {0x44, 0x46, 0x45}, 2);
    EXPECT_EQ(custom[0].First, 7);
    EXPECT_EQ(custom[0].sum, 2);
    EXPECT_EQ(custom[0].meldTop, 6);
    EXPECT_EQ(Hand(0), (std::vector<int>{0x81, 0x29}));
    EXPECT_EQ(Geo(11), QRect(60 + 2 * 43, 660, 45, 60)) << "a chow stands on the hand line";
    EXPECT_EQ(Img(10)->x(), 60 + 7 * 48);
    EXPECT_EQ(Img(13)->x(), 60 + 8 * 48);
}

// ---- Kongs on a discard and concealed kongs ----

TEST_F(ClaimBroadcast, AnotherSeatsKongOnADiscard) {
    SetHand(2, {0x45, 0x45, 0x45, 0x29, 0x81}, 20);
    SetDiscard(0x45, 60);
    Claim(kClaimKong, 2, {0x45, 0x45, 0x45}, 0);
    const SeatRec& c = custom[2];
    // Three hand tiles leave, 5 - 3 = 2, and fill the three meld slots. The discard as fourth tile
    // takes no slot, so First moves by three as it does for a pung.
    EXPECT_EQ(c.sum, 2);
    EXPECT_EQ(c.First, 7);
    EXPECT_EQ(c.meldTop, 7);
    for (int s = 2; s <= 4; ++s) {
        EXPECT_EQ(Geo(c.mj[s].img), QRect(760 - 34 * s, 40, 34, 40));
        EXPECT_EQ(Pic(c.mj[s].img), Face(2, 0x45));
    }
    // The fourth tile lies over the middle slot, 3, and is raised by 18 pixels.
    EXPECT_EQ(Geo(60), QRect(760 - 34 * 3, 40 - 18, 34, 40));
    EXPECT_EQ(GangNum, 1);
    // The kong list is indexed by entry and then by seat. Its type is 1 for a kong on a discard, 2
    // for an added one and 3 for a concealed one.
    EXPECT_EQ(GangType[0][2], 1);
    EXPECT_EQ(GangTile[0], 0x45);
    EXPECT_EQ(DrawPending, 0);
    EXPECT_EQ(DrawFromTail, -1);
}

TEST_F(ClaimBroadcast, AnotherSeatsConcealedKongLiesFaceDownWithItsFourthTileUp) {
    SetHand(1, {0x45, 0x45, 0x45, 0x29, 0x45}, 20);
    Claim(kClaimConcealedKong, 1, {0x45, 0x45, 0x45}, 0);
    const SeatRec& c = custom[1];
    // All four tiles come from the hand, 5 - 4 = 1, yet only three slots are used. The fourth
    // tile, image 24, becomes the last tile played and lies on the middle one.
    EXPECT_EQ(c.sum, 1);
    EXPECT_EQ(c.First, 7);
    EXPECT_EQ(c.meldTop, 7);
    for (int s = 2; s <= 4; ++s)
        EXPECT_EQ(Pic(c.mj[s].img), 44);
    EXPECT_EQ(lastOutImg, 24);
    EXPECT_EQ(Pic(24), Face(1, 0x45));
    EXPECT_EQ(Img(24)->pos(), Img(c.mj[3].img)->pos() - QPoint(0, 18));
    // The open fourth tile of another seat is also entered in the discard list, with its image,
    // its code and a flag. The local seat's concealed kong adds no such entry.
    ASSERT_EQ(DiscardCount, 1);
    EXPECT_EQ(DiscardImg[0], 24);
    EXPECT_EQ(DiscardImg2[0], 0x45);
    EXPECT_EQ(DiscardFlag[0], 1);
    EXPECT_EQ(GangType[0][1], 3);
}

TEST_F(ClaimBroadcast, KongsWithThreeAndFourCoveredTiles) {
    SetHand(3, {0x29, 0x81}, 20);
    SetDiscard(0x45, 60);
    // For a kong the last argument counts covered tiles, unlike the pung, where it counts hand
    // tiles. With three covered, only the discard takes a slot, so meldTop goes from 4 to 5 and
    // the hand keeps both tiles.
    Claim(kClaimKong, 3, {0x45, 0x45, 0x45}, 3);
    EXPECT_EQ(custom[3].meldTop, 5);
    EXPECT_EQ(custom[3].sum, 2);
    EXPECT_EQ(KongCount[3], 3);
    EXPECT_EQ(Geo(60), QRect(880 - 10 - 10, 600 - 2 * 18, 45, 35));

    ResetHand();
    SetHand(1, {0x29, 0x81, 0x82}, 20);
    const QPoint before[3] = {Img(20)->pos(), Img(21)->pos(), Img(22)->pos()};
    Claim(kClaimConcealedKong, 1, {0x45, 0x45, 0x45}, 4);
    // With four covered tiles nothing is laid out: hand and meldTop stay as they were, and the
    // kong shows in this flag and in the hand moving up by one step of 18. The last tile moves 13
    // further.
    EXPECT_EQ(KongSeatFlag[1], 1);
    EXPECT_EQ(custom[1].sum, 3);
    EXPECT_EQ(custom[1].meldTop, 4);
    EXPECT_EQ(DiscardCount, 0);
    EXPECT_EQ(Img(20)->pos(), before[0] + QPoint(-5, -18));
    EXPECT_EQ(Img(22)->pos(), before[2] + QPoint(-5, -10 - 18 - 3));
}

TEST_F(ClaimBroadcast, LocalKongOnADiscard) {
    SetHand(0, {0x81, 0x29, 0x29, 0x29, 0x45}, 10);
    SetDiscard(0x29, 60);
    // The first 0x29 is in slot 5. The local choice has to be made before the broadcast comes in,
    // as it names the slot where the kong starts.
    gangPaiValue[0] = 5;
    Operate::SendMingGang(5);
    Sent();
    Claim(kClaimKong, 0, {0x2029, 0x2029, 0x2029}, 0);
    const SeatRec& c = custom[0];
    EXPECT_EQ(c.First, 7);
    EXPECT_EQ(c.sum, 2);
    EXPECT_EQ(c.meldTop, 6);
    EXPECT_EQ(Hand(0), (std::vector<int>{0x81, 0x45}));
    for (int s = 1; s <= 3; ++s)
        EXPECT_EQ(Geo(c.mj[s].img), QRect(60 + (s + 1) * 43, 689, 45, 60));
    EXPECT_EQ(Geo(60), QRect(60 + 3 * 43, 671, 45, 60));
    EXPECT_EQ(Img(10)->x(), 60 + 7 * 48) << "the tile before the kong moves up three slots";
    EXPECT_EQ(Img(14)->x(), 60 + 8 * 48);
    EXPECT_EQ(GangType[0][0], 1);
}

TEST_F(ClaimBroadcast, LocalConcealedKongInTheMiddleOfTheHand) {
    SetHand(0, {0x81, 0x45, 0x45, 0x45, 0x45, 0x29, 0x19}, 10);
    // SendBuGang goes with the concealed kong and SendAnGang with the added one, so go by these
    // calls when you pick a sender. Slot 5 is where the four equal tiles begin.
    gangPaiValue[0] = 5;
    Operate::SendBuGang(5);
    Sent();
    Claim(kClaimConcealedKong, 0, {0x2045, 0x2045, 0x2045}, 0);
    const SeatRec& c = custom[0];
    EXPECT_EQ(c.First, 7);
    EXPECT_EQ(c.sum, 3);
    EXPECT_EQ(c.meldTop, 6);
    EXPECT_EQ(Hand(0), (std::vector<int>{0x81, 0x29, 0x19}));
    for (int s = 1; s <= 3; ++s)
        EXPECT_EQ(Pic(c.mj[s].img), 8);
    EXPECT_EQ(lastOutImg, 14);
    EXPECT_EQ(Pic(14), Face(0, 0x45));
    // The fourth tile is raised by 20 here, 689 - 669, and not by the 18 used for a kong on a
    // discard.
    EXPECT_EQ(Geo(14), QRect(60 + 3 * 43, 669, 45, 60));
    // The tile before the kong goes from slot 4 to 7, and the two behind it go from 9 and 10 to 8
    // and 9, which leaves the hand without a gap.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(Img(c.mj[7 + k].img)->pos(), QPoint(60 + (7 + k) * 48, 660));
    EXPECT_EQ(GangType[0][0], 3);
    EXPECT_EQ(DiscardCount, 0);
}

TEST_F(ClaimBroadcast, ASmallTableScalesTheMeldAndTheHand) {
    // The meld step is the rounded tile width less two scaled pixels: 45 - 2 = 43 at full size, 35
    // - 2 * 0.78125 = 33.4375 here. Positions are rounded only at the end, so the meld tiles land
    // at x 127, 160 and 194.
    ScaleX = ScaleY = 0.78125f;
    SetHand(0, {0x81, 0x45, 0x45, 0x45, 0x45, 0x29, 0x19}, 10);
    gangPaiValue[0] = 5;
    Operate::SendBuGang(5);
    Sent();
    Claim(kClaimConcealedKong, 0, {0x2045, 0x2045, 0x2045}, 0);
    // Meld tiles 35 x 47 at a step of 33.4375; concealed tiles 38 x 61 (37.5 rounds to the even 38).
    for (int s = 1; s <= 3; ++s)
        EXPECT_EQ(Geo(custom[0].mj[s].img),
                  QRect(static_cast<int>(std::nearbyint(60 + (s + 1) * 33.4375)),
                        static_cast<int>(std::nearbyint(660 + 29 * 0.78125)), 35, 47));
    // The hand steps by the already rounded width of 38, so its tiles touch without any rounding
    // per tile.
    EXPECT_EQ(Geo(custom[0].mj[7].img), QRect(60 + 7 * 38, 660, 38, 61));
    EXPECT_EQ(mjWidth[0], 38);
    EXPECT_EQ(mjHeight[0], 61);
}

TEST_F(ClaimBroadcast, LocalConcealedKongOfFourCoveredTilesShiftsTheHandLeft) {
    SetHand(0, {0x81, 0x82}, 10);
    KouPaiNum = 1;
    for (int q = 0; q < 4; ++q)
        KouTiles[0][q] = 0x26;
    // For covered tiles the argument is the tile code itself, since they have no hand slot.
    Operate::SendBuGang(0x26);
    Sent();
    gangPaiValue[0] = 0x26;
    Claim(kClaimConcealedKong, 0, {0x2026, 0x2026, 0x2026}, 4);
    EXPECT_EQ(KongCount[0], 4);
    EXPECT_EQ(custom[0].sum, 2);
    // No meld slot is filled, and the hand moves back from slots 4 and 5 to 3 and 4.
    EXPECT_EQ(Img(10)->pos(), QPoint(60 + 3 * 48, 660));
    EXPECT_EQ(Img(11)->pos(), QPoint(60 + 4 * 48, 660));
}

// ---- Kong added to a pung ----

TEST_F(ClaimBroadcast, AnotherSeatAddsTheFourthTileToItsPung) {
    SeatRec& c = custom[2];
    for (int s = 2; s <= 4; ++s)
        c.mj[s] = {3, 0x45, static_cast<int16_t>(30 + s)};
    // First is set before SetHand, because the hand is laid out from that slot on. Slots 2 to 4
    // hold the finished pung, and the hand begins at 7.
    c.meldTop = 7;
    c.First = 7;
    SetHand(2, {0x29, 0x81, 0x45}, 20);
    Claim(kClaimAddedKong, 2, {0, 0, 0x45}, 0);
    EXPECT_EQ(c.sum, 2);
    // The added tile is noted in slot 5, right behind the pung, while its image is laid over the
    // pung's middle slot, 3.
    EXPECT_EQ(c.mj[5].img, 22);
    EXPECT_EQ(lastOutImg, 22);
    EXPECT_EQ(lastOutMJ, 0x45);
    EXPECT_EQ(Geo(22), QRect(760 - 3 * 34, 40 - 18, 34, 40)) << "on the pung's middle tile";
    EXPECT_EQ(Pic(22), Face(2, 0x45));
    EXPECT_FALSE(Img(22)->isHidden());
    EXPECT_EQ(GangType[0][2], 2);
    EXPECT_EQ(DrawPending, 0);
    EXPECT_EQ(F().Speak[1]->resId(), 490) << "the added kong's own bubble";
}

TEST_F(ClaimBroadcast, LocalAddedKong) {
    SeatRec& c = custom[0];
    for (int s = 1; s <= 3; ++s) {
        c.mj[s] = {3, 0x45, static_cast<int16_t>(30 + s)};
        // The images of the pung need real positions, since the fourth tile is placed from the
        // middle one: 689 - 18 = 671.
        Img(30 + s)->setGeometry(60 + (s + 1) * 43, 689, 45, 60);
    }
    c.meldTop = 6;
    c.First = 7;
    SetHand(0, {0x29, 0x45, 0x81}, 10);
    gangPaiValue[0] = 8;
    // With 0 the choice is a hand slot: the 0x45 is in slot 8. With -1, as in the next test, it is
    // a tile code.
    gangByValue = 0;
    Operate::SendAnGang(8);
    Sent();
    Claim(kClaimAddedKong, 0, {0, 0, 0x2045}, 0);
    EXPECT_EQ(c.sum, 2);
    EXPECT_EQ(Hand(0), (std::vector<int>{0x29, 0x81}));
    EXPECT_EQ(Img(12)->x(), 60 + 8 * 48);
    EXPECT_EQ(Img(11)->pos(), QPoint(60 + 3 * 43, 671)) << "18 above the pung's middle tile";
    EXPECT_EQ(Pic(11), Face(0, 0x45));
    EXPECT_EQ(GangType[0][0], 2);
    // A seat that robs the kong wins on this tile: the reveal lays it beside that seat's hand.
    EXPECT_EQ(lastOutMJ, 0x2045);
    EXPECT_EQ(lastOutImg, 11);
}

TEST_F(ClaimBroadcast, ALocalAddedKongWithACoveredTileCountsForTheHandSize) {
    SeatRec& c = custom[0];
    for (int s = 1; s <= 3; ++s)
        c.mj[s] = {3, 0x17, static_cast<int16_t>(30 + s)};
    c.meldTop = 6;
    c.First = 11;
    KouPaiNum = 1;
    KouTiles[0][3] = 0x17;
    SetHand(0, {0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87}, 10); // 7 + 4 covered: must discard
    ASSERT_TRUE(TablePass::MustDiscard());
    gangByValue = -1;
    Operate::SendAnGang(0x17);
    EXPECT_EQ(Sent()[0][17], 1);
    Claim(kClaimAddedKong, 0, {0, 0, 0x2017}, 1);
    // The tile came from the covered ones, so sum stays 7. KongCount must take it off the hand
    // size: 7 + 4 - 1 = 10, and the draw makes 11 again. Without it the size would be 12 and no
    // discard would be due.
    EXPECT_EQ(KongCount[0], 1);
    // The replacement draw brings the hand back to a discard-sized one.
    c.mj[c.First + c.sum] = {1, 0x88, 20};
    ++c.sum;
    EXPECT_TRUE(TablePass::MustDiscard());
}

// ---- Win ----

TEST_F(ClaimBroadcast, TheFirstWinMarksTheWinnerAndAWinOnTheDiscardJoinsTheHand) {
    SetHand(0, {0x81, 0x81, 0x82, 0x82, 0x83, 0x83, 0x84, 0x84, 0x85, 0x85, 0x86, 0x86, 0x87}, 10);
    SetDiscard(0x87, 60);
    Claim(kClaimWin, 0, {0, 0, 0}, 0);
    EXPECT_EQ(WinSeat, 0);
    // The 13 tiles fill slots 4 to 16, so the winning discard stands in the next one, 17, at the
    // size of a hand tile.
    EXPECT_EQ(Geo(60), QRect(60 + 16 * 48 + 48, 660, 48, 78));
    EXPECT_EQ(Pic(60), Face(0, 0x87));
    EXPECT_EQ(custom[0].sum, 13) << "the seat record is not changed";
    Score& sc = Score::instance();
    EXPECT_EQ(sc.ID[0]->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(sc.ID[1]->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    // A second winner on the same discard changes neither WinSeat nor the name colours: only the
    // first winner turns blue.
    Claim(kClaimWin, 2, {0, 0, 0}, 0);
    EXPECT_EQ(WinSeat, 0);
    EXPECT_EQ(sc.ID[2]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

TEST_F(ClaimBroadcast, ASelfDrawnWinMovesNothing) {
    // A hand of 14 tiles already holds the winning tile, so the discard on the table is left
    // alone. With 13 it would be added to the hand.
    SetHand(0, {0x81, 0x81, 0x82, 0x82, 0x83, 0x83, 0x84, 0x84, 0x85, 0x85, 0x86, 0x86, 0x87, 0x87}, 10);
    SetDiscard(0x29, 60);
    const QRect before = Geo(60);
    Claim(kClaimWin, 0, {0, 0, 0}, 0);
    EXPECT_EQ(WinSeat, 0);
    EXPECT_EQ(Geo(60), before);
}

// ---- Frames that do not fit ----

TEST_F(ClaimBroadcast, ASeatBitThatNamesNoSeatIsDropped) {
    SetHand(1, {0x23, 0x23, 0x45}, 20);
    SetDiscard(0x23, 60);
    // A valid value has exactly one of the four lowest bits set. 0 has none, 3 and 0x81 have two,
    // and 16 lies above the last seat; 0x81 is dropped although it contains the bit 1.
    for (uint8_t bit : {0, 3, 16, 0x81}) {
        int16_t t[3] = {0x23, 0x23, 0x23};
        Operate::ChiPengGangHu(kClaimPung, bit, t, 2);
    }
    EXPECT_EQ(custom[1].sum, 3);
    EXPECT_EQ(BubbleOn, 0);
    EXPECT_TRUE(F().Speak[0]->isHidden());
}

TEST_F(ClaimBroadcast, AClaimWhoseSlotsOrPicturesDoNotFitChangesNothing) {
    // A meld area already full.
    SetHand(1, {0x23, 0x23, 0x45}, 20);
    SetDiscard(0x23, 60);
    // The meld area ends here, so three more slots do not fit. The claim is refused before the
    // bubble appears, which is why that is checked too.
    custom[1].meldTop = 21;
    const SeatRec before = custom[1];
    const QRect geo = Geo(20);
    Claim(kClaimPung, 1, {0x23, 0x23, 0x23}, 2);
    EXPECT_EQ(custom[1].meldTop, 21);
    EXPECT_EQ(custom[1].sum, before.sum);
    EXPECT_EQ(custom[1].mj[4].value, before.mj[4].value);
    EXPECT_EQ(Geo(20), geo);
    EXPECT_EQ(BubbleOn, 0);
    EXPECT_TRUE(F().Speak[0]->isHidden());

    // A kong on a discard with no discard on the table; a record of kongs already full.
    ResetHand();
    SetHand(2, {0x45, 0x45, 0x45, 0x29}, 20);
    Claim(kClaimKong, 2, {0x45, 0x45, 0x45}, 0);
    EXPECT_EQ(custom[2].sum, 4);
    EXPECT_EQ(GangNum, 0);
    SetDiscard(0x45, 60);
    // The discard is there now, so only the full list can stop the kong. It must be refused before
    // tiles move or DrawPending changes, or the table would be left half updated.
    GangNum = 16;
    Claim(kClaimKong, 2, {0x45, 0x45, 0x45}, 0);
    EXPECT_EQ(custom[2].sum, 4);
    EXPECT_EQ(DrawPending, -1);
}

} // namespace
