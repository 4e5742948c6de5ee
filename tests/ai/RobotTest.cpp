// The robot turn on a laid-out table: which frames one expired decision queues, in which order, and what
// happens to the own hand and its pictures.
#include "ai/AI.h"
#include "claims/Operate.h"
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "platform/PictureStore.h"
#include "platform/SoundDevice.h"
#include "support/ClientState.h"
#include "support/FrameBuilder.h"
#include "table/Image_Resource.h"
#include "table/Mod_Sound.h"
#include "table/NewGame.h"
#include "table/SeatRec.h"
#include "ui/table/InputState.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

using FrameBuilder::Cmd;
using FrameBuilder::Value;

// The suit sits in the high nibble and the number in the low one, so W(5) is 0x45.
int16_t W(int n) {
    return static_cast<int16_t>(0x40 | n);
}
int16_t T(int n) {
    return static_cast<int16_t>(0x20 | n);
}
int16_t B(int n) {
    return static_cast<int16_t>(0x80 | n);
}
constexpr int16_t Dong = 0x11, Zhong = 0x15;
// These index OpFlags, the buttons on offer. They are not the kinds sent in a command 7 frame,
// which the tests expect as 1 for a pass, 4 for a chow, 8 for a pung, 16 for a kong and 128 for a
// win.
constexpr int kChow = 0, kPung = 1, kKong = 2, kWin = 3;
// Slot 4, the first one dealt, thus owns picture 64, which keeps the hand clear of picture 30, the
// discard on offer.
constexpr int kImg0 = 60; // picture of hand slot k is kImg0 + k

class RobotTest : public ::testing::Test {
  protected:
    void SetUp() override { Lay(1.0f); }
    void TearDown() override {
        MainForm::destroyInstance();
        ScaleX = ScaleY = 1.0f;
        SoundDevice::UninstallFake();
        PictureStore::UninstallStandIns();
    }
    // Builds the whole table anew at the given scale. SetUp uses full size and a test may call
    // this again for another scale, so the flags and counts that a former turn changed are put
    // back here.
    void Lay(float scale) {
        ClientState::Reset();
        PictureStore::InstallStandIns([](int id) { return id >= 101 && id <= 999; });
        SoundDevice::InstallFake(true);
        SoundOn = 0;
        WatchMode = 0;
        RobotMode = -1;
        ScaleX = ScaleY = scale;
        MainForm& f = MainForm::instance();
        f.Pic1->resize(static_cast<int>(1024 * scale), static_cast<int>(768 * scale));
        Image_Resource::InitResIds();
        NewGame::InitDeskLayout();
        NewGame::InitDeskPanels();
        NewGame::ResetDeskTiles();
        NewGame::InitGameData();
        NewGame::ClearDesk();
        custom[0].seat = 4;
        for (auto& row : SeenTiles)
            for (int16_t& e : row)
                e = 0;
        for (int16_t& e : OpFlags)
            e = 0;
        opSent = 0;
        gangMask = 0;
        ClaimPhase = 3;
        KouPaiNum = 0;
        for (int16_t& e : KongCount)
            e = 0;
        lastOutMJ = 0;
        lastOutImg = -1;
        // The queue is emptied last, so that Sent() returns just what the turn under test queues.
        ResetNetBuffers();
    }
    // The local concealed hand from slot 4 on, each tile on its own picture, laid at the hand's place.
    static void Hand(std::initializer_list<int16_t> codes) {
        SeatRec& c = custom[0];
        c.First = 4;
        c.sum = static_cast<int16_t>(codes.size());
        int k = c.First;
        MainForm& f = MainForm::instance();
        for (int16_t v : codes) {
            c.mj[k] = MJSlot{1, v, static_cast<int16_t>(kImg0 + k)};
            // The place counts from slot 0, not from First: at full size the first tile, in slot
            // 4, lies at HandX + 4 x 48.
            f.MJ_Image[kImg0 + k]->setGeometry(c.HandX + k * mjWidth[0], c.HandY, mjWidth[0], mjHeight[0]);
            ++k;
        }
    }
    // Another seat's discard on offer, shown on picture 30.
    static void Offer(int16_t tile, std::initializer_list<int> buttons) {
        // A flag of 2 marks a button as offered. Flags set earlier stay as they are, so a second
        // offer in the same test needs a fresh table first.
        lastOutMJ = tile;
        lastOutImg = 30;
        for (int b : buttons)
            OpFlags[b] = 2;
    }
    // Drains the send queue in order, so a second call returns only what was queued since the
    // first.
    static std::vector<Frame> Sent() {
        std::vector<Frame> out;
        Frame f;
        while (TakeSendFrame(f))
            out.push_back(f);
        return out;
    }
    static int Claim(const Frame& f) { return Cmd(f) == 7 ? Value(f, 0) : -1; }
    static ResImage* Pic(int img) { return MainForm::instance().MJ_Image[img]; }
};

// Hands of 14 (must discard) and 13 (another seat's discard on offer).
const std::initializer_list<int16_t> kReady14 = {W(1), W(2), W(3), T(4), T(5), T(6), B(7),
                                                 B(8), B(9), Dong, Dong, Dong, W(5), W(5)};

// The 13 tiles are four groups and a lone 万5, which the discard pairs. Pung and chow are offered
// as well, yet the win must be the only frame.
TEST_F(RobotTest, WinOnADiscardIsTakenBeforeAnyOtherClaim) {
    Hand({W(1), W(2), W(3), T(4), T(5), T(6), B(7), B(8), B(9), Dong, Dong, Dong, W(5)});
    Offer(W(5), {kPung, kChow, kWin});
    // WantClaim overwrites ClaimPick1 even when it refuses a claim, so a surviving 777 shows that
    // it was not called for the pung or the chow.
    ClaimPick1 = 777;
    AI::AutoPlay();
    const auto frames = Sent();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Claim(frames[0]), 128);
    EXPECT_EQ(frames[0][6], 4);
    EXPECT_EQ(Value(frames[0], 1), 0);
    EXPECT_EQ(opSent, -1);
    EXPECT_EQ(ClaimPick1, 777); // the pung was never judged
    // The discard on offer joins the right end of the hand, with its view-0 face.
    const SeatRec& c = custom[0];
    // The hand fills slots 4 to 16, so the offered picture belongs one tile width, 48, beyond the
    // picture of slot 16.
    EXPECT_EQ(Pic(30)->x(), Pic(kImg0 + 16)->x() + 48);
    EXPECT_EQ(Pic(30)->y(), c.HandY);
    EXPECT_EQ(Pic(30)->width(), 48);
    EXPECT_EQ(Pic(30)->height(), 78);
    // The index is suit row times nine plus number less one: 2 x 9 + 5 - 1 = 22 for 万5 in view 0.
    EXPECT_EQ(Pic(30)->resId(), TilePicIds[2 * 9 + 5 - 1].toInt());
    // Only the picture joins the hand; the record still counts 13 tiles.
    EXPECT_EQ(c.sum, 13);
}

// A hand of 14 would owe a discard, as (14 - 2) Mod 3 is 0, but the win must go out without one.
TEST_F(RobotTest, SelfDrawnWinQueuesTheWinAloneAndMovesNothing) {
    Hand(kReady14);
    Offer(0, {kWin});
    // A picture is still named although no tile is on offer, so the geometry check can show that a
    // self-drawn win does not lay it beside the hand, as a win on a discard does.
    lastOutImg = 30;
    const QRect before = Pic(30)->geometry();
    AI::AutoPlay();
    const auto frames = Sent();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Claim(frames[0]), 128);
    EXPECT_EQ(Pic(30)->geometry(), before);
    EXPECT_EQ(custom[0].mj[17].value, W(5));
}

struct PromptCase {
    const char* what;
    std::vector<int16_t> hand;
    int16_t offered;
    std::vector<int> buttons;
    bool answered;           // opSent before the turn
    std::vector<int> frames; // claim kind of each command 7, 0 for a discard (command 2)
};

// The cases expect kong before pung, pung before chow, and a pass when none is taken. A discard
// follows only when the hand size calls for it: without kongs or covered groups, (size - 2) Mod 3
// must be 0, so 5 tiles discard and 4 do not.
TEST_F(RobotTest, AnswersByPreference) {
    const PromptCase cases[] = {
        {"a pung worth taking", {W(5), W(5), T(1), T(9)}, W(5), {kPung}, false, {8}},
        {"a pung refused, no chow: a pass and nothing else",
         {W(5), W(5), W(5), T(1)},
         W(5),
         {kPung},
         false,
         {1}},
        {"a pung the hand cannot make is passed", {W(5), T(1), T(2), T(3)}, W(5), {kPung}, false, {1}},
        {"a refused pung falls through to the chow",
         {W(3), W(4), W(7), W(7)},
         W(5),
         {kPung, kChow},
         false,
         {4}},
        {"a chow worth taking", {W(3), W(4), T(1), T(9)}, W(5), {kChow}, false, {4}},
        {"a chow that only breaks a run is passed", {W(3), W(4), W(5), W(6)}, W(2), {kChow}, false, {1}},
        {"nothing offered, must discard: pass, then discard",
         {W(1), W(2), W(3), Dong, W(5)},
         0,
         {},
         false,
         {1, 0}},
        {"already answered: the discard alone", {W(1), W(2), W(3), Dong, W(5)}, 0, {}, true, {0}},
        {"already answered, no discard due: nothing", {W(1), W(2), W(3), Dong}, 0, {kPung}, true, {}},
        {"a kong offered with no kong in the hand falls through to the pung",
         {W(5), W(5), T(1), T(9)},
         W(5),
         {kKong, kPung},
         false,
         {8}},
        {"a kong on the discard of a complete hand",
         {W(5), W(5), W(5), T(1), T(2), T(3), B(4), B(5), B(6), Dong, Dong, Dong, B(9)},
         W(5),
         {kKong, kPung},
         false,
         {16}},
        {"a kong of a hand that is not complete is left for the pung",
         {W(5), W(5), W(5), T(1), T(4), T(7), B(1), B(5), B(9), Dong, 0x12, 0x13, Zhong},
         W(5),
         {kKong, kPung},
         false,
         {1}},
    };
    for (const PromptCase& c : cases) {
        // The framework runs SetUp once per test, so each case lays its own table; otherwise
        // opSent, the flags and the hand of the case before would leak in.
        SetUp();
        SeatRec& s = custom[0];
        s.First = 4;
        s.sum = static_cast<int16_t>(c.hand.size());
        for (size_t i = 0; i < c.hand.size(); ++i)
            s.mj[4 + i] = MJSlot{1, c.hand[i], static_cast<int16_t>(kImg0 + 4 + i)};
        // Only the tile is offered here. The case keeps its buttons in a vector, which Offer's
        // initializer list cannot take, so the loop below sets them.
        Offer(c.offered, {});
        for (int b : c.buttons)
            OpFlags[b] = 2;
        // The three kong cases all get the same mask, so their different answers come from the
        // hand.
        if (std::find(c.buttons.begin(), c.buttons.end(), kKong) != c.buttons.end()) gangMask = 0x10;
        // With -1 the prompt counts as answered: the pung offered in the case without a due
        // discard must then bring no frame at all.
        opSent = c.answered ? -1 : 0;
        AI::AutoPlay();
        const auto frames = Sent();
        std::vector<int> kinds;
        for (const Frame& f : frames)
            kinds.push_back(Cmd(f) == 2 ? 0 : Claim(f));
        EXPECT_EQ(kinds, c.frames) << c.what;
        EXPECT_EQ(opSent, -1) << c.what;
        TearDown();
    }
}

// Meld tiles travel as their code plus 0x2000, so 万5, 0x45, is sent as 0x2045. They fill values 1
// to 3, after the claim kind in value 0.
TEST_F(RobotTest, PungAndChowFramesCarryTheMeld) {
    Hand({W(5), W(5), T(1), T(9)});
    Offer(W(5), {kPung});
    AI::AutoPlay();
    auto frames = Sent();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Claim(frames[0]), 8);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(Value(frames[0], k), 0x2045) << k;

    // The first turn left opSent at -1 and the pung flag set, either of which would spoil the
    // chow.
    SetUp();
    // 万3 and 万4 lie in slots 5 and 6 here, and ChiOptions must name those slots, not the tile
    // codes.
    Hand({T(1), W(3), W(4), T(9)});
    Offer(W(5), {kChow});
    AI::AutoPlay();
    frames = Sent();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Claim(frames[0]), 4);
    EXPECT_EQ(Value(frames[0], 1), 0x2043);
    EXPECT_EQ(Value(frames[0], 2), 0x2044);
    EXPECT_EQ(Value(frames[0], 3), 0x2045);
    EXPECT_EQ(ChiOptions[0], 5);
    EXPECT_EQ(ChiOptions[1], 6);
}

// The lone 东 in the middle of the hand goes; the tiles right of it close the gap at HandX + slot x 48,
// the first sum - 1 slots are re-sorted, and the last slot repeats until the server's broadcast.
TEST_F(RobotTest, DiscardFromTheMiddleClosesTheGap) {
    // Eleven tiles fill slots 4 to 14, with 东 in slot 7. (11 - 2) Mod 3 is 0, so a discard is due
    // after the pass.
    Hand({W(1), W(2), W(3), Dong, T(4), T(5), T(6), B(7), B(8), B(9), W(5)});
    AI::AutoPlay();
    const auto frames = Sent();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(Claim(frames[0]), 1);
    EXPECT_EQ(Cmd(frames[1]), 2);
    EXPECT_EQ(frames[1][6], 4);
    // A discard is sent as its code with 0x4000 on top: 0x11 becomes 0x4011.
    EXPECT_EQ(Value(frames[1], 3), 0x4000 | Dong);
    EXPECT_EQ(isMyClickMJ, Dong);
    EXPECT_EQ(lastOutImg, kImg0 + 7);
    EXPECT_EQ(OutSeat, 0);
    EXPECT_EQ(MayDiscard, 0);
    const SeatRec& c = custom[0];
    EXPECT_EQ(c.sum, 11);
    // Pictures are followed by the slot they were dealt to: picture 68 of slot 8 moves to place 7,
    // and so on up to picture 74 of slot 14, which moves to place 13.
    for (int j = 7; j <= 13; ++j) {
        EXPECT_EQ(Pic(kImg0 + j + 1)->x(), c.HandX + j * 48) << j;
        EXPECT_EQ(Pic(kImg0 + j + 1)->y(), c.HandY) << j;
    }
    // The high nibble sorts descending and the number ascending, which puts 筒 (0x80) before 万
    // (0x40) and 条 (0x20).
    const int16_t sorted[] = {B(7), B(8), B(9), W(1), W(2), W(3), W(5), T(4), T(5), T(6)};
    for (int j = 0; j < 10; ++j)
        EXPECT_EQ(c.mj[4 + j].value, sorted[j]) << j;
    EXPECT_EQ(c.mj[14].value, W(5));
    // The discarded picture has left the hand, so no slot may still point at it, not even the
    // repeated last one.
    for (int j = 4; j <= 14; ++j)
        EXPECT_NE(c.mj[j].img, kImg0 + 7) << j;
    EXPECT_EQ(mjWidth[0], 48);
    EXPECT_EQ(mjHeight[0], 78);
}

TEST_F(RobotTest, SmallTableRelaysTheHand38PixelsApart) {
    // Replaces the full-size table from SetUp. 48 x 0.78125 = 37.5 becomes 38, and 78 x 0.78125 =
    // 60.9 becomes 61. Places are multiples of the rounded width, so slot 7 lies at HandX + 266.
    Lay(0.78125f);
    Hand({W(1), W(2), W(3), Dong, W(5)});
    AI::AutoPlay();
    ASSERT_EQ(Sent().size(), 2u);
    const SeatRec& c = custom[0];
    EXPECT_EQ(Pic(kImg0 + 8)->x(), c.HandX + 7 * 38);
    EXPECT_EQ(mjWidth[0], 38);
    EXPECT_EQ(mjHeight[0], 61);
}

// Covered tiles count in the hand-size test: with two covered groups a hand of 3 discards.
TEST_F(RobotTest, CoveredGroupsCountInTheHandSize) {
    // On its own a hand of 3 gives (3 - 2) Mod 3 = 1 and no discard; the two covered groups shift
    // the remainder to 0. The same shift turns the 2 of a four-tile hand into 1, so the second
    // half expects the pass alone.
    KouPaiNum = 2;
    Hand({W(1), W(2), Dong});
    AI::AutoPlay();
    auto frames = Sent();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(Value(frames[1], 3), 0x4000 | Dong);

    SetUp();
    KouPaiNum = 2;
    Hand({W(1), W(2), W(3), Dong});
    AI::AutoPlay();
    frames = Sent();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Claim(frames[0]), 1);
}

// A code with bits above the low byte is sent with bits 0 to 11 kept; the hand keeps its codes.
TEST_F(RobotTest, DiscardCodeKeepsItsLowTwelveBits) {
    // 0x2011 cut to twelve bits is 0x011, and 0x4000 on top gives 0x4011. With the high bits kept
    // the frame would carry 0x6011.
    Hand({W(1), W(2), W(3), static_cast<int16_t>(0x2011), W(5)});
    opSent = -1;
    AI::AutoPlay();
    const auto frames = Sent();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Value(frames[0], 3), 0x4011);
    EXPECT_EQ(isMyClickMJ, 0x11);
}

TEST_F(RobotTest, WatchedPlayerIsNotAnswered) {
    // With -1 the seat is only watched, so even an offered win must leave the send queue empty and
    // the hand as it was.
    WatchMode = -1;
    Hand({W(1), W(2), W(3), Dong, W(5)});
    Offer(W(5), {kPung, kWin});
    AI::AutoPlay();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(custom[0].mj[7].value, Dong);
}

TEST_F(RobotTest, EmptyHandAnswersWithoutDiscarding) {
    KongCount[0] = 1; // (0 - 1 - 2) Mod 3 = 0 would ask for a discard from no tile
    Hand({});
    AI::AutoPlay();
    const auto frames = Sent();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Claim(frames[0]), 1);
}

} // namespace
