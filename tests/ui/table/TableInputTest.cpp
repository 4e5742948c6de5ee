// The local player's mouse on the table: hover, discard, right-click pass, claim, choice and koupai buttons,
// and the answer given when the countdown runs out.
#include "ai/AI.h"
#include "claims/Score.h"
#include "link/frmExit.h"
#include "ui/table/InputFixture.h"

#include <QLabel>

namespace {

class TableInput : public InputFixture {};

TEST_F(TableInput, HoverRaisesOneHandTileAtATime) {
    // SetHand lays the tiles on consecutive pictures from 10 up, so picture 11 carries 0x82. A
    // resting hand tile has y 660 and a raised one 650.
    SetHand(0, {0x81, 0x82, 0x83}, 10);
    Hover(Img(11));
    EXPECT_EQ(Img(11)->y(), 650);
    EXPECT_EQ(Img(11)->cursor().shape(), Qt::PointingHandCursor);
    Hover(Img(12));
    EXPECT_EQ(Img(11)->y(), 660);
    EXPECT_EQ(Img(12)->y(), 650);
    // A second hover over the tile already raised must not lift it another 10 pixels.
    Hover(Img(12));
    EXPECT_EQ(Img(12)->y(), 650);
    // Not a hand tile, watch mode, or between hands: nothing rises and the pointer is the arrow.
    SetDiscard(0x29, 60);
    Hover(Img(60));
    EXPECT_EQ(Img(60)->cursor().shape(), Qt::ArrowCursor);
    WatchMode = -1;
    // Picture 10 has not been raised so far, so y 660 means that watch mode kept it down, not that
    // a later hover lowered it.
    Hover(Img(10));
    EXPECT_EQ(Img(10)->y(), 660);
    WatchMode = 0;
    AnNiuOff[2] = 0;
    Hover(Img(10));
    EXPECT_EQ(Img(10)->y(), 660);
    EXPECT_EQ(Img(10)->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(TableInput, HoverOverATileRestoresTheKoupaiButtons) {
    MainForm& f = F();
    f.imgKoupai[0]->show();
    f.imgKoupai[1]->show();
    // The hover swaps picture 138 for 139 and sets KoupaiHover to -1; moving on to a hand tile has
    // to undo both.
    Hover(f.imgKoupai[1]);
    EXPECT_EQ(f.imgKoupai[1]->resId(), 139);
    EXPECT_EQ(f.KoupaiHover[1], -1);
    SetHand(0, {0x81}, 10);
    Hover(Img(10));
    EXPECT_EQ(f.imgKoupai[1]->resId(), 138);
    EXPECT_EQ(f.KoupaiHover[1], 0);
}

TEST_F(TableInput, ADiscardClickPassesFirstThenDiscardsAndClosesTheHand) {
    SetHand(0, {0x81, 0x45, 0x23, 0x82, 0x29}, 10);
    // A kong is on offer, so the click on a tile must first decline it: the pass (command 7) goes
    // out ahead of the discard (command 2).
    Prompt(kClaimPass | kClaimAddedKong);
    OpByte = 9;
    Click(Img(11));
    const auto frames = Sent();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], Expected(7, {1, 0, 0, 0}));
    // 0x4045 is the tile code 0x45 with bit 14 set; isMyClickMJ, checked below, keeps the bare
    // 0x45.
    EXPECT_EQ(frames[1], Expected(2, {0, 0, 0, 0x4045}));
    EXPECT_EQ(ClaimPhase, 2);
    EXPECT_EQ(MayDiscard, 0);
    EXPECT_FALSE(CountdownOn);
    EXPECT_TRUE(F().Number->isHidden());
    for (int i = 0; i <= 4; ++i)
        EXPECT_TRUE(F().Operation[i]->isHidden());
    // Face up in the middle, behind everything, at the discard size.
    EXPECT_EQ(Pic(11), 18 + 4);
    EXPECT_EQ(Img(11)->size(), QSize(36, 50));
    // The offset is worked out from the hand tile's 48 by 78, not from the 36 by 50 the picture
    // has just shrunk to.
    EXPECT_EQ(Img(11)->pos(), QPoint((F().Pic1->width() - 48) / 2, (F().Pic1->height() - 78) / 2));
    EXPECT_EQ(lastOutImg, 11);
    EXPECT_EQ(isMyClickMJ, 0x45);
    // The hand closed up and sorted; the count waits for the server.
    EXPECT_EQ(custom[0].sum, 5);
    // The hand begins at slot 4, so the clicked 0x45 stood in slot 5. The four tiles left fill
    // slots 4 to 7, with the 0x8_ codes sorted ahead of the 0x2_ ones.
    EXPECT_EQ(Values(0, 4, 7), (std::vector<int>{0x81, 0x82, 0x23, 0x29}));
    // Sorting moves values, not pictures: closing the gap brings picture 12 with its 0x23 into
    // slot 5, and the sort then gives that slot 0x82. The x follows the slot, 60 + 5 * 48 = 300.
    EXPECT_EQ(custom[0].mj[5].img, 12);
    EXPECT_EQ(Img(12)->x(), 60 + 5 * 48);
}

TEST_F(TableInput, DiscardClicksThatMustChangeNothing) {
    SetHand(0, {0x81, 0x45, 0x23, 0x82, 0x29}, 10);
    const QRect before = Img(11)->geometry();
    struct Case {
        const char* what;
        int claimPhase;
        int16_t watch;
        int16_t loggedIn;
        int extraTile; // 1 makes the hand not discard-sized
    };
    // Each row breaks a single condition and leaves the other three as a valid discard needs them,
    // so a frame sent here points at the one check that failed.
    const Case cases[] = {{"the time ran out", 3, 0, -1, 0},
                          {"watching", 0, -1, -1, 0},
                          {"not logged in", 0, 0, 0, 0},
                          {"the hand need not discard", 0, 0, -1, 1}};
    for (const Case& k : cases) {
        Prompt(kClaimPass);
        // MayDiscard is forced on after the prompt so that it cannot be what stops the click; the
        // case's own condition has to.
        MayDiscard = -1;
        ClaimPhase = static_cast<int16_t>(k.claimPhase);
        WatchMode = k.watch;
        LoggedIn = k.loggedIn;
        // The count alone goes to 6; no sixth tile is laid, and the clicked picture stays a valid
        // hand tile.
        custom[0].sum = static_cast<int16_t>(5 + k.extraTile);
        Click(Img(11));
        EXPECT_TRUE(Sent().empty()) << k.what;
        EXPECT_EQ(Img(11)->geometry(), before) << k.what;
        EXPECT_EQ(custom[0].mj[5].value, 0x45) << k.what;
        EXPECT_FALSE(F().Operation[4]->isHidden()) << k.what;
    }
}

TEST_F(TableInput, AnsweredPromptsAndRightClicksOnHandTiles) {
    SetHand(0, {0x81, 0x45, 0x23, 0x82, 0x29}, 10);
    Prompt(kClaimPass);
    // With the prompt marked as answered no pass goes ahead of the discard, and a right click on
    // an own hand tile throws it just as a left click would.
    opSent = -1;
    Click(Img(14), Qt::RightButton);
    const auto frames = Sent();
    ASSERT_EQ(frames.size(), 1u) << "only the discard";
    EXPECT_EQ(frames[0][3], 2);
    EXPECT_EQ(V(frames[0], 3), 0x4029);
}

TEST_F(TableInput, ARightClickOnAnotherTileOrTheTablePasses) {
    SetHand(0, {0x81, 0x45, 0x23, 0x82}, 10); // not discard-sized: another seat's discard is on offer
    SetDiscard(0x23, 60);
    Prompt(kClaimPung | kClaimPass);
    Click(Img(60));
    EXPECT_TRUE(Sent().empty()) << "a left click passes nothing";
    Click(Img(60), Qt::RightButton);
    auto frames = Sent();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Kind(frames[0]), 1);
    EXPECT_FALSE(CountdownOn);
    EXPECT_TRUE(F().Operation[1]->isHidden());

    Prompt(kClaimPung | kClaimPass);
    // The bare table takes a right click as a pass too, not just the tiles lying on it.
    Send(F().Pic1, QEvent::MouseButtonPress, Qt::RightButton, {3, 3});
    Send(F().Pic1, QEvent::MouseButtonRelease, Qt::RightButton, {3, 3});
    frames = Sent();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Kind(frames[0]), 1);
    EXPECT_EQ(ClaimPhase, 1);
    // The prompt has had its answer, so one more release must not send a second pass.
    Send(F().Pic1, QEvent::MouseButtonRelease, Qt::RightButton, {3, 3});
    EXPECT_TRUE(Sent().empty());
}

TEST_F(TableInput, ClaimButtonsAnswerOnceAndOnlyWhenOffered) {
    SetHand(0, {0x81, 0x23, 0x23, 0x82}, 10);
    SetDiscard(0x23, 60);
    Prompt(kClaimPung | kClaimPass);
    Click(F().Operation[0]); // chow was not offered
    EXPECT_TRUE(Sent().empty());
    Click(F().Operation[1]);
    auto frames = Sent();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Kind(frames[0]), 8);
    EXPECT_EQ(frames[0][17], 2);
    EXPECT_EQ(ClaimPhase, 1);
    for (int i = 0; i <= 4; ++i) {
        EXPECT_TRUE(F().Operation[i]->isHidden());
        // The buttons' normal pictures are three ids apart, from 141 for chow to 153 for pass; an
        // answer has to put them back for the next prompt.
        EXPECT_EQ(F().Operation[i]->resId(), 141 + 3 * i);
    }
    Click(F().Operation[1]);
    Click(F().Operation[4]);
    EXPECT_TRUE(Sent().empty());

    // The pass button on the own turn leaves the countdown running: the hand still has to discard.
    ResetHand();
    // Five tiles make this the own turn, whereas the four above were answering another seat's
    // discard.
    SetHand(0, {0x81, 0x23, 0x23, 0x82, 0x83}, 10);
    Prompt(kClaimWin | kClaimPass);
    Click(F().Operation[4]);
    frames = Sent();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Kind(frames[0]), 1);
    EXPECT_TRUE(CountdownOn);

    // Watching: no button sends anything.
    ResetHand();
    Prompt(kClaimWin | kClaimPass);
    WatchMode = -1;
    Click(F().Operation[3]);
    Click(F().Operation[4]);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(TableInput, ChowAndKongChoicesAreClickedOnTheirPictures) {
    // Around 0x45 this hand can make three chows: 43-44, 44-46 and 46-47. With several to choose
    // from, the chow button sends nothing and shows the pairs on the six Chi pictures.
    SetHand(0, {0x43, 0x44, 0x46, 0x47, 0x81}, 10);
    SetDiscard(0x45, 60);
    Prompt(kClaimChow | kClaimPass);
    Click(F().Operation[0]);
    EXPECT_TRUE(Sent().empty());
    ASSERT_FALSE(F().Chi[3]->isHidden());
    // Picture 3 belongs to the second pair (pictures 2 and 3), so the click picks 0x44 and 0x46;
    // either picture of a pair stands for the whole pair.
    Click(F().Chi[3]);
    auto frames = Sent();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Kind(frames[0]), 4);
    EXPECT_EQ(V(frames[0], 1), 0x2044);
    EXPECT_EQ(V(frames[0], 2), 0x2046);
    // ChiOptions holds hand slots, not tile codes. Sorted from slot 4 the hand is 81, 43, 44, 46,
    // 47, which puts 0x44 in slot 6 and 0x46 in slot 7.
    EXPECT_EQ(ChiOptions[0], 6) << "the sorted hand starts with the 1 筒";
    EXPECT_EQ(ChiOptions[1], 7);
    for (int i = 0; i <= 5; ++i)
        EXPECT_TRUE(F().Chi[i]->isHidden());

    // A kong list mixing a hand slot and a covered tile code sends each as what it is.
    ResetHand();
    SeatRec& c = custom[0];
    // Two pungs, 0x45 and 0x17, fill slots 1 to 6. The fourth 0x45 will be in the hand and the
    // fourth 0x17 among the covered tiles, which gives the two added kongs on offer.
    for (int s = 1; s <= 3; ++s)
        c.mj[s] = {3, 0x45, static_cast<int16_t>(30 + s)};
    for (int s = 4; s <= 6; ++s)
        c.mj[s] = {3, 0x17, static_cast<int16_t>(30 + s)};
    c.meldTop = 9;
    c.First = 14;
    KouPaiNum = 1;
    KouTiles[0][9] = 0x17;
    SetHand(0, {0x45, 0x81, 0x82, 0x83}, 10);
    Prompt(kClaimAddedKong | kClaimPass);
    Click(F().Operation[2]);
    EXPECT_TRUE(Sent().empty());
    ASSERT_EQ(gangOptionCount, 2);
    Click(F().Gang[1]);
    frames = Sent();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Kind(frames[0]), 64);
    EXPECT_EQ(V(frames[0], 3), 0x2017);
    EXPECT_EQ(frames[0][17], 1);
    // The chosen entry was a covered tile, so gangPaiValue carries its code instead of a hand
    // slot, and gangByValue at -1 tells the two apart.
    EXPECT_EQ(gangPaiValue[0], 0x17);
    EXPECT_EQ(gangByValue, -1);
}

TEST_F(TableInput, KoupaiButtonsAnswerTheOffer) {
    MainForm& f = F();
    SetHand(0, {0x81, 0x82, 0x83, 0x84, 0x85}, 10);
    f.imgKoupai[0]->show();
    f.imgKoupai[1]->show();
    // The offer and the end-of-hand flag start out set so that the click can be seen to clear
    // both.
    KouOffered = -1;
    HandEndOn = true;
    Click(f.imgKoupai[0]);
    const auto frames = Sent();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][3], 8);
    EXPECT_EQ(V(frames[0], 3), 1);
    EXPECT_EQ(KouPaiNum, 1);
    EXPECT_EQ(KouPaiCount[0], 1);
    EXPECT_EQ(KouPaiDone, -1);
    EXPECT_TRUE(f.imgKoupai[0]->isHidden());
    EXPECT_FALSE(HandEndOn);
    EXPECT_EQ(KouOffered, 0);
}

TEST_F(TableInput, TheTimeOutPassesAndDiscardsTheLastConcealedTile) {
    // The last tile carries an extra bit 12, which must not reach the server: 0x1029 cut to its
    // low 12 bits is 0x029, and bit 14 makes it 0x4029.
    SetHand(0, {0x81, 0x45, 0x23, 0x82, 0x1029}, 10);
    Prompt(kClaimAddedKong | kClaimPass);
    F().Gang[0]->show();
    // Phase 3 is the state in which a click on a tile is refused; the automatic answer still has
    // to go out in it.
    ClaimPhase = 3;
    AI::TimeoutAction();
    auto frames = Sent();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(Kind(frames[0]), 1);
    EXPECT_EQ(frames[1][3], 2);
    EXPECT_EQ(V(frames[1], 3), 0x4029) << "bits 0 to 11 kept, bit 14 set";
    EXPECT_EQ(isMyClickMJ, 0x29);
    EXPECT_EQ(lastOutImg, 14);
    EXPECT_EQ(Img(14)->size(), QSize(36, 50));
    EXPECT_EQ(Img(14)->pos(), QPoint((F().Pic1->width() - 48) / 2, (F().Pic1->height() - 78) / 2));
    EXPECT_EQ(custom[0].sum, 5) << "the hand waits for the server";
    EXPECT_TRUE(F().Gang[0]->isHidden());
    for (int i = 0; i <= 4; ++i)
        EXPECT_TRUE(F().Operation[i]->isHidden());

    // Another seat's discard was on offer: only the pass; an answered prompt: nothing at all.
    ResetHand();
    SetHand(0, {0x81, 0x45, 0x23, 0x82}, 10);
    Prompt(kClaimPung | kClaimPass);
    AI::TimeoutAction();
    frames = Sent();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Kind(frames[0]), 1);
    AI::TimeoutAction();
    EXPECT_TRUE(Sent().empty());

    // Covered tiles count: two groups and three concealed tiles must discard.
    ResetHand();
    KouPaiNum = 2;
    SetHand(0, {0x81, 0x45, 0x23}, 10);
    Prompt(kClaimPass);
    AI::TimeoutAction();
    // Two frames are the pass and the discard; a hand that need not discard would send the pass
    // alone.
    EXPECT_EQ(Sent().size(), 2u);
}

// A hand the server's frames left with no tile to throw, though its size asks for a discard: the time-out
// answers with the pass alone, throws nothing from the melds or off the table, and the client goes on.
TEST_F(TableInput, TheTimeOutWithNothingToThrowPassesOnly) {
    const struct {
        const char* what;
        void (*lay)();
    } cases[] = {
        {"an empty hand beside a pung, one covered tile in a kong",
         [] {
             for (int k = 1; k <= 3; ++k)
                 custom[0].mj[k] = {3, 0x81, static_cast<int16_t>(20 + k)};
             custom[0].meldTop = 6;
             // With no tiles, First + sum - 1 points to the slot before the hand, so taking the
             // last tile blindly would reach outside it.
             custom[0].sum = 0;
             KongCount[0] = 1;
         }},
        {"the last tile on no picture",
         [] {
             SetHand(0, {0x81, 0x45, 0x23, 0x82, 0x29}, 10);
             // First + 4 is the last of the five tiles, the one the time-out would throw; -1
             // leaves it without a picture to move.
             custom[0].mj[custom[0].First + 4].img = -1;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetHand();
        c.lay();
        // Without this the test would prove nothing, since a hand that need not discard sends just
        // the pass anyway.
        ASSERT_TRUE(TablePass::MustDiscard());
        Prompt(kClaimPass);
        EXPECT_NO_THROW(AI::TimeoutAction());
        const auto frames = Sent();
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(Kind(frames[0]), 1);
    }
}

TEST_F(TableInput, AfterAWinClicksRevealTheConcealedKongsFourthTileAndTheDisclosedWallTiles) {
    DiscardImg[0] = 70;
    DiscardImg2[0] = 0x45;
    DiscardFlag[0] = 2;
    DiscardCount = 1;
    // Entry n has its place at x = 400 + 45 * n. Picture 40 is entry 2 and lands at 490 although
    // it is clicked first; picture 100 is entry 0 and lands at 400.
    KouWallNum = 3;
    KouWallCnt[0] = 0x81;
    KouWallCnt[1] = 0x82;
    KouWallCnt[2] = 0x29;
    KouWallPos[0] = 100;
    KouWallPos[1] = 101;
    KouWallPos[2] = 40;
    WallTail = 100;
    WallHead = 42;
    Img(70)->show();
    Click(Img(70));
    EXPECT_NE(Pic(70), 72 + 18 + 4) << "nothing before the win";
    WinSeat = 1;
    Click(Img(70));
    // 18 + 4 is the picture index of 0x45, as for the thrown tile in the discard test, here moved
    // up by 72. The entry is then set to -1, so it is used up.
    EXPECT_EQ(Pic(70), 72 + 18 + 4);
    EXPECT_EQ(DiscardImg[0], -1);
    // The wall tiles form one row in the order of their entries, whatever order they are clicked in.
    Click(Img(40));
    EXPECT_EQ(Img(40)->geometry(), QRect(490, 340, 45, 60));
    EXPECT_EQ(Pic(40), 9 + 8);
    Click(Img(100));
    EXPECT_EQ(Img(100)->geometry(), QRect(400, 340, 45, 60));
    EXPECT_EQ(KouWallPos[0], -1);
    // The picture is moved away first so that a second click placing it again would show.
    Img(100)->move(0, 0);
    Click(Img(100));
    EXPECT_EQ(Img(100)->pos(), QPoint(0, 0)) << "a second click does nothing";
}

TEST_F(TableInput, TheTimeOutSendsNothingForAWatchedPlayer) {
    SetHand(0, {0x81, 0x45, 0x23, 0x82, 0x29}, 10);
    Prompt(kClaimPass);
    WatchMode = -1;
    AI::TimeoutAction();
    EXPECT_TRUE(Sent().empty());
    // The prompt is still cleared from the screen, even though no answer goes out.
    EXPECT_TRUE(F().Operation[4]->isHidden());
}

} // namespace

TEST_F(TableInput, ToolbarClicksReachTheirActions) {
    MainForm& f = F();
    f.ConnectTableInput();
    // Qt delivers no mouse clicks to a disabled widget, so the button is enabled and shown before
    // it is clicked.
    f.AnNiu[6]->setEnabled(true);
    f.AnNiu[6]->show();
    Click(f.AnNiu[6]);
    EXPECT_TRUE(Hero::instance().isVisible());
    Click(f.AnNiu[6]);
    EXPECT_FALSE(Hero::instance().isVisible());
    f.AnNiu[8]->setEnabled(true);
    f.AnNiu[8]->show();
    Click(f.AnNiu[8], Qt::RightButton);
    EXPECT_FALSE(frmExit::Visible());
    Click(f.AnNiu[8]);
    EXPECT_TRUE(frmExit::Visible());
    // The exit form is closed here so that it does not stay open into the next test.
    frmExit::Unload();
}
