/*
 * Plays the server frames of a hand into the dispatcher and checks the globals, table widgets and
 * queued client frames they leave behind. A frame goes from FrameBuild through Feed into Msg and
 * Rinfo and on to MsgDecode; answers are drained from the send ring with Sent. The frames of one
 * test share that state, so their order matters: a prompt has to be open before a draw or a claim
 * can be seen to close it. Many of the flags hold -1 for on and 0 for off.
 */
#include "DispatchFixture.h"

namespace {
// ResOperation holds three picture ids per button, the plain one first and the offered one second,
// so Op(2, true) reads entry 7.
int Op(int k, bool offered) {
    return ResOperation[static_cast<size_t>(3 * k + (offered ? 1 : 0))].toInt();
}
} // namespace

class HandFlowTest : public DispatchTest {
  protected:
    void SetUp() override {
        DispatchTest::SetUp();
        Seat(1);       // local 1; relative seats 1, 2, 3 are bits 8, 4, 2
        LoggedIn = -1; // prompts come to a logged-in client
        for (int i = 0; i <= 4; ++i)
            F().Operation[i]->setEnabled(false); // as the table's reset leaves them
    }
    // Local prompt with option bits and countdown seconds.
    void Prompt(int seatBit, int ops, int seconds, int opByte = 0) {
        // The options travel in value 0, the operation byte in byte 7 and the seconds in byte 100.
        Feed(FrameBuild(6, seatBit, {ops}).op(opByte).at(100, {seconds}));
    }
};

// In each row the tail ends up two places below the head, as in 96 and 94. The dealer flags are
// cleared between rows so that only the frame just fed can have set one.
TEST_F(HandFlowTest, NewHandWallStartFromDealerAndDice) {
    const struct {
        int dealerBit;
        int dice[4];
        int head, tail;
    } cases[] = {{1, {3, 4, 2, 5}, 96, 94}, {4, {6, 6, 6, 6}, 14, 12}, {8, {1, 1, 1, 1}, 8, 6}};
    for (auto c : cases) {
        for (auto& r : custom)
            r.dealer = 0;
        Feed(FrameBuild(4, c.dealerBit, {c.dice[0], c.dice[1], c.dice[2], c.dice[3]}));
        EXPECT_EQ(WallHead, c.head) << c.dealerBit;
        EXPECT_EQ(WallTail, c.tail) << c.dealerBit;
        EXPECT_EQ(custom[RelSeat(static_cast<uint8_t>(c.dealerBit))].dealer, -1);
    }
    EXPECT_EQ(JuNum, 3);
    EXPECT_EQ(InGame, -1);
    EXPECT_EQ(HandSeen, 1);
    EXPECT_TRUE(Shown(F().Host) && Shown(F().ZhiNan) && Shown(F().Zhuang));
}

TEST_F(HandFlowTest, NewHandCorrectsZeroDiceAndShowsDoubling) {
    Feed(FrameBuild(4, 1, {0, 4, 2, 5}).at(18, {1}));
    EXPECT_EQ(Rinfo.Value[0], 1); // corrected in the header
    EXPECT_EQ(DiceDouble, 1);
    EXPECT_EQ(F().lblDifen->text(), QStringLiteral("7"));
    EXPECT_TRUE(Shown(F().lblDifen) && Shown(F().imgBeishu));
    // Pictures 601 and 604 go with dice 1 and 4, so the corrected first die picks the picture, not
    // the 0 that was sent.
    EXPECT_EQ(ResIdOf(F().imgsezi[0]), 601);
    EXPECT_EQ(ResIdOf(F().imgsezi[1]), 604);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Shown(F().lbfont[i]));

    Feed(FrameBuild(4, 1, {3, 4, 2, 5}));
    EXPECT_EQ(DiceDouble, 0);
    EXPECT_FALSE(Shown(F().lblDifen) || Shown(F().imgBeishu) || Shown(F().imgsezi[0]) ||
                 Shown(F().imgsezi[1]));
}

// The 9 is the third die, yet nothing else in the frame is applied either: hand count, wall head
// and game flag keep their values.
TEST_F(HandFlowTest, NewHandWithADieThatDoesNotFitIsDropped) {
    WallHead = 50;
    Feed(FrameBuild(4, 1, {3, 4, 9, 5}).at(18, {1}));
    EXPECT_EQ(JuNum, 0);
    EXPECT_EQ(WallHead, 50);
    EXPECT_EQ(InGame, 0);
}

// Seat byte 3 has two bits set and so matches no single seat. The end of the program reaches the
// test as a thrown Process::Ended, with the message already recorded.
TEST_F(HandFlowTest, NewHandWithoutTheDealerAtTheTableEnds) {
    EXPECT_THROW(Feed(FrameBuild(4, 3, {1, 1, 1, 1})), Process::Ended);
    ASSERT_EQ(MsgBox::Recorded().size(), 1u);
    EXPECT_EQ(MsgBox::Recorded()[0].text, QStringLiteral("有玩家退出，游戏结束！"));
}

TEST_F(HandFlowTest, NewHandLetsHeldPropsFramesOutOnce) {
    PendingSend1[3] = 45;
    PendingSend1[9] = 7;
    PendingSend2[3] = 45;
    HoldSend2 = -1; // still holding: stays
    // The released frame carries the local seat in byte 6 and the echo bytes of the frame that
    // starts the hand, 9 and 8, in bytes 260 and 261.
    Feed(FrameBuild(4, 1, {1, 1, 1, 1}).echo(9, 8));
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][3], 45);
    EXPECT_EQ(sent[0][6], 1);
    EXPECT_EQ(sent[0][9], 7);
    EXPECT_EQ(sent[0][260], 9);
    EXPECT_EQ(sent[0][261], 8);
    // A command byte of 0 marks the slot as empty, which is why the second new hand sends nothing.
    EXPECT_EQ(PendingSend1[3], 0);
    EXPECT_EQ(PendingSend2[3], 45);
    EXPECT_EQ(HoldSend2, -1);
    Feed(FrameBuild(4, 1, {1, 1, 1, 1}));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(HandFlowTest, WildTileAndCountdown) {
    Feed(FrameBuild(41, 8, {3, 4, 0x15, 0x23}));
    EXPECT_EQ(F().Zhuang->text(), QStringLiteral("东"));
    EXPECT_EQ(JokerCard, 0x15);
    EXPECT_EQ(JokerExtra, 0x23);
    EXPECT_EQ(DealerBit, 8);
    EXPECT_EQ(DealerDice[0], 3);
    EXPECT_EQ(HandStarted, -1);
    for (int i = 0; i <= 2; ++i) {
        EXPECT_EQ(AnNiuOff[i], -1);
        EXPECT_FALSE(F().AnNiu[i]->isEnabled());
        // Locked, each button shows its normal picture: no hover rim.
        EXPECT_EQ(ResIdOf(F().AnNiu[i]), ResAnNiu[static_cast<size_t>(i == 2 ? 6 : 2 * i)].toInt());
    }
    Feed(FrameBuild(41, 1, {3, 4, 0x15, 0x23}));
    EXPECT_EQ(F().Zhuang->text(), QStringLiteral("北"));
    Feed(FrameBuild(14));
    // Without a wild tile JokerCard is 100 but JokerExtra is 0, so the two need different checks
    // for "none".
    EXPECT_EQ(JokerCard, 100);
    EXPECT_EQ(JokerExtra, 0);

    Feed(FrameBuild(13, 1, {1}));
    EXPECT_EQ(CountdownAnim, 0);
    Feed(FrameBuild(13, 1, {2}));
    EXPECT_EQ(CountdownAnim, -1);
    EXPECT_TRUE(Shown(F().Picture_ani[0]));
    EXPECT_TRUE(F().Timer_ani->Enabled());
    EXPECT_EQ(F().Timer_ani->Interval(), 1500);
    EXPECT_EQ(F().Timer_ani->property("Tag").toString(), QStringLiteral("0"));
}

TEST_F(HandFlowTest, DealAndDraw) {
    DrawFromTail = -1;
    QiangGangSeat = 2;
    Feed(FrameBuild(1, 1, {0x11, 0x12, 0x13, 0x14}));
    EXPECT_EQ(DrawFromTail, 0);
    EXPECT_EQ(QiangGangSeat, -1);
    EXPECT_EQ(custom[0].sum, 4);

    // Both the koupai offer and an ordinary prompt are open when another seat draws; the draw must
    // withdraw both without queuing an answer.
    KouOffered = -1;
    HandEndOn = true;
    Prompt(1, 8, 10);
    Feed(FrameBuild(5, 8, {0x25}));
    EXPECT_EQ(KouOffered, 0);
    EXPECT_FALSE(HandEndOn);
    EXPECT_FALSE(CountdownOn);
    EXPECT_EQ(MayDiscard, 0);
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(Shown(F().Operation[i]));
    EXPECT_FALSE(Shown(F().Time_Img) || Shown(F().Number));
    EXPECT_TRUE(Sent().empty()); // a lapsed koupai offer is not refused
}

TEST_F(HandFlowTest, DiscardBubbleAndSeenTiles) {
    Feed(FrameBuild(2, 0x18, {3, 0, 0, 0x23})); // seat byte masked to 8: relative seat 1
    EXPECT_EQ(Rinfo.seat, 8);
    EXPECT_TRUE(Shown(F().tsSpeak[0]));
    EXPECT_EQ(ResIdOf(F().tsSpeak[0]), 418);
    EXPECT_EQ(BubbleOn, -1);
    EXPECT_EQ(BubbleSeat, 0);
    // Tiles 0x1n, 0x2n, 0x4n and 0x8n count in rows 0 to 3 under their number n, so 0x23 lands in
    // row 1, column 3.
    EXPECT_EQ(SeenTiles[1][3], 1);

    Feed(FrameBuild(2, 1, {3, 0, 0, 0x23})); // own discard: no bubble, still counted
    EXPECT_FALSE(Shown(F().tsSpeak[2]));
    EXPECT_EQ(SeenTiles[1][3], 2);
    Feed(FrameBuild(2, 4, {0, 0, 0, 0x15})); // honours are not counted by discards
    Feed(FrameBuild(2, 4, {0, 0, 0, 0}));
    EXPECT_EQ(SeenTiles[0][5], 0);

    // A tile number that is no tile: nothing of the frame is applied.
    custom[0].sum = 13;
    Prompt(1, 8, 10);
    Feed(FrameBuild(2, 4, {0, 0, 0, 0x2C}));
    EXPECT_TRUE(CountdownOn);
    EXPECT_TRUE(Shown(F().Operation[1]));

    WatchMode = -1;
    Feed(FrameBuild(2, 8, {3, 0, 0, 0x24}));
    EXPECT_EQ(SeenTiles[1][4], 0);
}

TEST_F(HandFlowTest, LocalPromptShowsButtonsAndCountdown) {
    custom[0].sum = 13;
    Prompt(1, 0, 12, 0x55);
    EXPECT_EQ(OpByte, 0x55);
    // Without any option the four buttons still come up, but disabled and with their plain
    // pictures.
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(Shown(F().Operation[i])) << i;
        EXPECT_FALSE(F().Operation[i]->isEnabled()) << i;
        EXPECT_EQ(ResIdOf(F().Operation[i]), Op(i, false));
    }
    EXPECT_FALSE(Shown(F().Operation[0]));
    EXPECT_EQ(MayDiscard, 0); // 13 tiles: (13 - 2) Mod 3 = 2
    EXPECT_EQ(MyTurn, -1);
    EXPECT_TRUE(CountdownOn);
    EXPECT_EQ(F().Number->text(), QStringLiteral("12"));
    EXPECT_TRUE(Shown(F().Number) && Shown(F().Time_Img));
    EXPECT_EQ(F().Time_Img->pos(), QPoint(F().Imgwealth->x(), F().Imgwealth->y() + 200));
    EXPECT_TRUE(Sent().empty());

    custom[0].sum = 14;
    Prompt(1, 2 | 112 | 4 | 1, 1); // bit 1 ignored; all three kong bits; chow; pass
    // With 14 tiles (14 - 2) Mod 3 is 0, so a discard is allowed.
    EXPECT_EQ(MayDiscard, -1);
    EXPECT_EQ(gangMask, 2 | 112 | 4 | 1);
    EXPECT_TRUE(F().Operation[2]->isEnabled());
    EXPECT_EQ(ResIdOf(F().Operation[2]), Op(2, true));
    EXPECT_EQ(ResIdOf(F().Operation[4]), Op(4, true));
    EXPECT_EQ(OpFlags[0], 2);
    EXPECT_TRUE(F().Operation[0]->isEnabled());
    EXPECT_FALSE(Shown(F().Operation[0])); // chow is offered but never shown here
    EXPECT_EQ(OpFlags[1], 0);
    EXPECT_EQ(F().Number->text(), QStringLiteral("8")); // below 2 seconds: 8
}

// With no tiles in hand the client answers some prompts itself. Option 1 alone brings a pass and
// then an empty discard, 1 + 8 only the pass, while 1 + 16 or 128 leaves the choice to the player
// and keeps the countdown running.
TEST_F(HandFlowTest, EmptyHandPromptIsAnsweredByTheClient) {
    const struct {
        int ops;
        bool discard;
        bool shows;
    } cases[] = {{1, true, false}, {1 | 8, false, false}, {1 | 16, false, true}, {128, false, true}};
    for (auto c : cases) {
        custom[0].sum = 0;
        KongCount[0] = 0;
        Prompt(1, c.ops, 10, 0x21);
        const auto sent = Sent();
        if (c.shows) {
            EXPECT_TRUE(sent.empty()) << c.ops;
            EXPECT_TRUE(CountdownOn) << c.ops;
            EXPECT_TRUE(Shown(F().Operation[4])) << c.ops;
            continue;
        }
        ASSERT_EQ(sent.size(), c.discard ? 2u : 1u) << c.ops;
        // Pass: command 7, own seat, Value(0) = 1, the prompt's operation byte.
        Frame pass{};
        pass[3] = 7;
        pass[6] = 1;
        pass[7] = 0x21;
        pass[9] = 1;
        // Whole frames are compared, so a stray byte anywhere, the echo bytes included, fails the
        // test.
        EXPECT_EQ(sent[0], pass);
        if (c.discard) {
            Frame empty{};
            empty[3] = 2;
            empty[6] = 1;
            empty[7] = 0x21;
            EXPECT_EQ(sent[1], empty);
            EXPECT_EQ(KongCount[0], 1);
        }
        EXPECT_EQ(opSent, -1);
        EXPECT_EQ(OpFlags[1], 0);
        EXPECT_FALSE(CountdownOn);
        for (int i = 0; i <= 4; ++i) {
            EXPECT_FALSE(Shown(F().Operation[i]));
            EXPECT_FALSE(F().Operation[i]->isEnabled());
        }
    }
}

TEST_F(HandFlowTest, PromptOfAnotherSeatPlacesItsClock) {
    Prompt(8, 255, 0); // relative seat 1; seconds as sent, no lower limit
    // Command 6 overwrites the header's seat bit 8 with the relative seat 1, while a discard
    // leaves the bit in place.
    EXPECT_EQ(Rinfo.seat, 1);
    EXPECT_EQ(MyTurn, 0);
    EXPECT_EQ(F().Number->text(), QStringLiteral("0"));
    EXPECT_EQ(F().Time_Img->pos(), QPoint(F().Host->x(), F().Host->y() + F().Host->height() + 20));
    for (int i = 0; i <= 4; ++i)
        EXPECT_FALSE(F().Operation[i]->isEnabled());
    Prompt(2, 0, 9); // relative seat 3
    EXPECT_EQ(F().Time_Img->pos(), QPoint(F().Orvik->x(), F().Orvik->y() + F().Orvik->height()));
    EXPECT_TRUE(Sent().empty());

    BossKey = -1;
    Prompt(4, 0, 9);
    EXPECT_EQ(F().Number->text(), QStringLiteral("1"));
}

TEST_F(HandFlowTest, WatchedPlayerIsNeverAnsweredFor) {
    WatchMode = -1;
    custom[0].sum = 0;
    Prompt(1, 1 | 8 | 128, 10);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(MyTurn, 0); // the time-out action does not run for him
    for (int i = 0; i <= 4; ++i) {
        EXPECT_FALSE(F().Operation[i]->isEnabled());
        EXPECT_FALSE(Shown(F().Operation[i]));
    }
    EXPECT_EQ(MayDiscard, 0);
    // For a watcher the clock is still shown, although the buttons, the discard and the time-out
    // action stay off.
    EXPECT_TRUE(Shown(F().Time_Img));
}

TEST_F(HandFlowTest, ClaimCountsTheTilesItShows) {
    const struct {
        int kind, t1, t2, t3;
        int suit, num, add;
    } cases[] = {{8, 0x23, 0x23, 0x23, 1, 3, 2},  {4, 0x41, 0x42, 0x43, 2, 1, 1},
                 {64, 0, 0, 0x87, 3, 7, 1},       {16, 0x15, 0x15, 0x15, 0, 5, 3},
                 {32, 0x29, 0x29, 0x29, 1, 9, 0}, {128, 0x29, 0, 0, 1, 9, 0}};
    for (auto c : cases) {
        // The counts add up over the rows and the last two rows share tile 0x29, so each row is
        // judged by its increase. Kind 8 adds two of its three tiles, since a discard such as 0x23
        // was counted when thrown; kind 64 adds the one tile in value 3.
        const int before = SeenTiles[c.suit][c.num];
        Feed(FrameBuild(7, 4, {c.kind, c.t1, c.t2, c.t3}));
        EXPECT_EQ(SeenTiles[c.suit][c.num] - before, c.add) << c.kind;
    }
    EXPECT_EQ(SeenTiles[0][1], 0); // concealed kong's zeros count nowhere
    EXPECT_EQ(SeenTiles[2][2], 1); // chow: second tile counted too

    Prompt(8, 0, 5);
    Feed(FrameBuild(7, 8, {8, 0x2F, 0x2F, 0x2F})); // no tile: dropped, the prompt stays
    EXPECT_TRUE(CountdownOn);
    Feed(FrameBuild(7, 8, {8, 0x31, 0x31, 0x31}));
    EXPECT_FALSE(CountdownOn);

    WatchMode = -1;
    Feed(FrameBuild(7, 8, {8, 0x33, 0x33, 0x33}));
    EXPECT_EQ(SeenTiles[1][3], 2); // unchanged from the first case
}

TEST_F(HandFlowTest, WatchedTableDealsThroughTheSpectatorDisplay) {
    WatchMode = -1;
    Feed(FrameBuild(4, 1, {1, 1, 1, 1})); // the watched player deals: wall from 110
    EXPECT_EQ(HandStarted, -1);
    Feed(FrameBuild(1, 1, {0x11, 0x12, 0x13, 0x14}));
    EXPECT_EQ(custom[0].sum, 4);
    // Four tiles laid from 110 on take places 110 to 113, which moves the head to 114. The hand
    // begins at slot 4, where its first tile 0x11 is found.
    EXPECT_EQ(WallHead, 114);
    EXPECT_EQ(custom[0].mj[4].value, 0x11);
    EXPECT_EQ(ResIdOf(F().MJ_Image[110]), TilePicIds[7].toInt()); // a standing back, never the face
    Feed(FrameBuild(5, 8, {0, 0, 0, 0}));
    // A drawn value of 0 still adds a tile to the seat's hand.
    EXPECT_EQ(custom[1].sum, 1);
}
