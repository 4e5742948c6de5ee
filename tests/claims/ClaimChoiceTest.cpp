// The chow finder and the kong option finder on tables of hands, and what each shows or sends.
#include "claims/TableFixture.h"

#include <QLabel>

namespace {

// Runs the search for possible chows and kongs on given hands and checks how the result is
// handled. ChooseChi and ChooseGang collect the options in shared arrays, and then the number
// found decides: a single option is sent at once, several are shown as pictures with a restarted
// countdown, and none sends nothing. Kinds of kong are let in through gangMask, which has to be
// set before the search, as do the hand and the last discard. Once the time has run out, the first
// option goes out without being shown.
class ClaimChoice : public TableFixture {};

// One row of the chow table. The hand is laid out from slot 4, so the pair 4, 5 means its first
// two tiles. A joker of 100 equals none of the tile codes used, which leaves the hand without wild
// tiles.
struct ChowCase {
    const char* what;
    std::vector<int> hand;
    int discard;
    int16_t joker;
    std::vector<int> pairs; // hand slots, two per chow
};

TEST_F(ClaimChoice, ChowFinderOnATableOfHands) {
    const ChowCase cases[] = {
        {"three chows in order", {0x43, 0x44, 0x46, 0x47}, 0x45, 100, {4, 5, 5, 6, 6, 7}},
        {"a 1 takes the next two", {0x42, 0x43, 0x44}, 0x41, 100, {4, 5}},
        {"a 9 takes the two before", {0x27, 0x28, 0x29}, 0x29, 100, {4, 5}},
        {"a 2 has the middle and the upper chow", {0x81, 0x83, 0x84}, 0x82, 100, {4, 5, 5, 6}},
        {"an 8 has the lower and the middle chow", {0x46, 0x47, 0x49}, 0x48, 100, {4, 5, 5, 6}},
        {"of two equal tiles the later is used", {0x44, 0x44, 0x46}, 0x45, 100, {5, 6}},
        {"other suits are skipped", {0x87, 0x88, 0x43, 0x44, 0x26}, 0x45, 100, {6, 7}},
        {"wild tiles at the start are never used", {0x44, 0x44, 0x46, 0x19}, 0x45, 0x44, {}},
        {"nothing of the suit", {0x81, 0x82}, 0x45, 100, {}},
    };
    for (const ChowCase& k : cases) {
        ResetHand();
        JokerCard = k.joker;
        SeatRec& c = custom[0];
        for (size_t i = 0; i < k.hand.size(); ++i) {
            c.mj[4 + i] = {1, static_cast<int16_t>(k.hand[i]), static_cast<int16_t>(10 + i)};
        }
        c.sum = static_cast<int16_t>(k.hand.size());
        SetDiscard(k.discard, 60);
        // A value that is no slot makes options left over from the row before stand out.
        for (int16_t& v : ChiOptions)
            v = -9;
        // In the first row the hand 3, 4, 6, 7 is in slots 4 to 7 and the discard is a 5. The
        // chows are 3-4-5 from slots 4 and 5, 4-5-6 from 5 and 6, and 5-6-7 from 6 and 7, lowest
        // first.
        Operate::ChooseChi(static_cast<int16_t>(k.discard));
        const auto frames = Sent();
        std::vector<int> got;
        if (k.pairs.size() == 2) {
            // One chow goes out at once.
            EXPECT_EQ(frames.size(), 1u) << k.what;
            got = {ChiOptions[0], ChiOptions[1]};
        } else {
            // Neither several chows nor none may send a frame: the first waits for the player's
            // choice, the second has nothing to send.
            EXPECT_TRUE(frames.empty()) << k.what;
            for (size_t i = 0; i < k.pairs.size(); ++i)
                got.push_back(ChiOptions[i]);
        }
        EXPECT_EQ(got, k.pairs) << k.what;
    }
}

TEST_F(ClaimChoice, SeveralChowsAreShownInRowsWithAShorterCountdown) {
    SetHand(0, {0x43, 0x44, 0x46, 0x47}, 10);
    SetDiscard(0x45, 60);
    MainForm& f = F();
    for (int i = 0; i <= 4; ++i)
        f.Operation[i]->show();
    TurnTime = 15;
    Operate::ChooseChi(0x45);
    for (int i = 0; i <= 4; ++i)
        EXPECT_TRUE(f.Operation[i]->isHidden());
    // Large faces of 3, 4 | 4, 6 | 6, 7 万, the first pair lowest, at the chow button's top.
    const int faces[6] = {0x43, 0x44, 0x44, 0x46, 0x46, 0x47};
    for (int i = 0; i < 6; ++i) {
        ResImage* p = f.Chi[i];
        EXPECT_FALSE(p->isHidden());
        EXPECT_TRUE(p->isEnabled());
        // The large faces begin at 144, behind four views of 36 pictures, and this suit at 18
        // within them. For 0x43 the index is 144 + 18 + 2 = 164.
        EXPECT_EQ(p->resId(), TilePicIds[static_cast<size_t>(144 + 18 + (faces[i] & 15) - 1)].toInt());
        EXPECT_EQ(p->width(), 38); // 0.8 x 48
        EXPECT_EQ(p->x(), f.Operation[1]->x() + (i % 2 ? 38 : 0));
    }
    EXPECT_EQ(f.Chi[0]->y(), f.Operation[0]->y());
    EXPECT_LT(f.Chi[2]->y(), f.Chi[0]->y());
    EXPECT_LT(f.Chi[4]->y(), f.Chi[2]->y());
    EXPECT_EQ(TimeLeft, 7);
    EXPECT_TRUE(CountdownOn);
    EXPECT_EQ(f.Number->text(), QStringLiteral("7"));
    EXPECT_FALSE(f.Number->isHidden());

    // The same choice is opened again with a shorter turn to reach the lower limit. The 15 above
    // gave 7.
    TurnTime = 8;
    Operate::ChooseChi(0x45);
    EXPECT_EQ(TimeLeft, 6) << "never below 6 s";
}

// One row of the kong table. The mask lets in added kongs with 64, concealed ones with 32 and the
// kong on the discard with 16. A value is a position in the hand where isTile is 0 and a tile code
// where it is -1. The exception is 21, which stands for a discard kong with three covered tiles
// and is no position at all.
struct KongCase {
    const char* what;
    int mask;
    std::vector<int> hand;
    std::vector<std::pair<int, int>> pungs; // meld slot, code (state 3)
    std::vector<int> covered;
    int discard;
    std::vector<int> bugang;
    std::vector<int> values;
    std::vector<int> kinds;
    std::vector<int> isTile;
};

TEST_F(ClaimChoice, KongFinderOnATableOfHands) {
    const KongCase cases[] = {
        {"added kong from the hand",
         64,
         {0x81, 0x45, 0x46},
         {{1, 0x45}, {2, 0x45}, {3, 0x45}},
         {},
         0,
         {},
         {1},
         {64},
         {0}},
        {"added kong whose fourth tile is covered",
         64,
         {0x81},
         {{1, 0x17}, {2, 0x17}, {3, 0x17}},
         {0x17},
         0,
         {},
         {0x17},
         {64},
         {-1}},
        {"a hand-slot pung and a covered-tile pung keep their own reading",
         64,
         {0x81, 0x45},
         {{1, 0x45}, {2, 0x45}, {3, 0x45}, {4, 0x17}, {5, 0x17}, {6, 0x17}},
         {0x17},
         0,
         {},
         {1, 0x17},
         {64, 64},
         {0, -1}},
        {"kong on the discard", 16, {0x81, 0x29, 0x29, 0x29, 0x44}, {}, {}, 0x29, {}, {1}, {16}, {0}},
        {"kong on the discard, all three covered",
         16,
         {0x81},
         {},
         {0x29, 0x29, 0x29},
         0x29,
         {},
         {21},
         {16},
         {0}},
        {"kong on the discard, one covered and two in the hand",
         16,
         {0x81, 0x29, 0x29},
         {},
         {0x29},
         0x29,
         {},
         {1},
         {16},
         {0}},
        {"one covered and one in the hand is no kong", 16, {0x81, 0x29}, {}, {0x29}, 0x29, {}, {}, {}, {}},
        {"concealed kong in the hand",
         32,
         {0x81, 0x45, 0x45, 0x45, 0x45, 0x19},
         {},
         {},
         0,
         {},
         {1},
         {32},
         {0}},
        {"four wild tiles are not offered", 32, {0x45, 0x45, 0x45, 0x45, 0x19}, {}, {}, 0, {}, {}, {}, {}},
        {"three covered and one in the hand",
         32,
         {0x81, 0x33 - 0x10},
         {},
         {0x23, 0x23, 0x23},
         0,
         {},
         {0x23},
         {32},
         {-1}},
        {"a covered kong already made is not offered again",
         32,
         {0x81},
         {},
         {0x23, 0x23, 0x23, 0x23},
         0,
         {0x23},
         {},
         {},
         {}},
        {"added kongs first, then the discard, then concealed kongs",
         64 | 32 | 16,
         {0x29, 0x29, 0x29, 0x45, 0x81, 0x81, 0x81, 0x81},
         {{1, 0x45}, {2, 0x45}, {3, 0x45}},
         {},
         0x29,
         {},
         {3, 0, 4},
         {64, 16, 32},
         {0, 0, 0}},
    };
    for (const KongCase& k : cases) {
        ResetHand();
        JokerCard = 0x45;
        // Only the row about wild tiles has a joker. In the others 0x45 must count as a plain
        // tile, or their kongs would not be offered.
        if (std::string(k.what) != "four wild tiles are not offered") JokerCard = 100;
        gangMask = static_cast<int16_t>(k.mask);
        SeatRec& c = custom[0];
        int top = 3;
        for (auto [slot, code] : k.pungs) {
            c.mj[slot] = {3, static_cast<int16_t>(code), static_cast<int16_t>(100 + slot)};
            top = std::max(top, slot + 3);
        }
        c.meldTop = static_cast<int16_t>(top);
        // Next to the melds the hand starts one slot behind meldTop: at 4 without a pung, at 7
        // with a pung in slots 1 to 3, and at 10 with two pungs.
        c.First = static_cast<int16_t>(top + 1);
        for (size_t i = 0; i < k.hand.size(); ++i)
            c.mj[c.First + i] = {1, static_cast<int16_t>(k.hand[i]), static_cast<int16_t>(10 + i)};
        c.sum = static_cast<int16_t>(k.hand.size());
        if (!k.covered.empty()) KouPaiNum = 1;
        for (size_t q = 0; q < k.covered.size(); ++q)
            KouTiles[0][q] = static_cast<int16_t>(k.covered[q]);
        // Covered kongs made earlier are listed here by tile code, and the finder leaves them out.
        for (size_t q = 0; q < k.bugang.size(); ++q)
            BuGangSlot[q] = static_cast<int16_t>(k.bugang[q]);
        lastOutMJ = static_cast<int16_t>(k.discard);
        lastOutImg = 60;
        // In phase 1 the player is still asked. A row with one option sends it anyway, so the
        // frames are fetched and dropped; the option arrays keep their content for the comparison.
        ClaimPhase = 1;
        Operate::ChooseGang();
        Sent();
        std::vector<int> values, kinds, isTile;
        for (int i = 0; i < gangOptionCount; ++i) {
            values.push_back(gangPaiValue[i]);
            kinds.push_back(gangPaiKind[i]);
            isTile.push_back(gangPaiIsTile[i]);
        }
        // Hand slots are given as positions in the hand.
        std::vector<int> want = k.values;
        for (size_t i = 0; i < want.size(); ++i)
            if (k.isTile[i] == 0 && want[i] != 21) want[i] += c.First;
        EXPECT_EQ(values, want) << k.what;
        EXPECT_EQ(kinds, k.kinds) << k.what;
        EXPECT_EQ(isTile, k.isTile) << k.what;
    }
}

TEST_F(ClaimChoice, OneKongGoesOutAtOnceWithItsVoice) {
    SetHand(0, {0x81, 0x45, 0x45, 0x45, 0x45}, 10);
    gangMask = 32;
    SoundOn = -1;
    MakeVoice(QStringLiteral("v00101303.wav"));
    Detail[0].voice1 = QStringLiteral("00");
    Detail[0].voice2 = QStringLiteral("10");
    Detail[0].sex = 1;
    Detail[0].voiceSex = 3;
    F().Operation[2]->show();
    Operate::ChooseGang();
    EXPECT_TRUE(F().Operation[2]->isHidden());
    const auto frames = Sent();
    ASSERT_EQ(frames.size(), 1u);
    // Byte 9 of the frame holds the kind of kong, with the same values as the mask. The voice ends
    // in 03 for a kong.
    EXPECT_EQ(frames[0][9], 32);
    EXPECT_TRUE(SoundDevice::EffectFile().endsWith(QStringLiteral("v00101303.wav")));
}

TEST_F(ClaimChoice, SeveralKongsAreShownAsAColumnAtTheWinButton) {
    SetHand(0, {0x81, 0x81, 0x81, 0x81, 0x45, 0x45, 0x45, 0x45}, 10);
    gangMask = 32;
    // The expected row height depends on the tile size, so it is fixed here: 0.8 of 78 gives the
    // 62-pixel image, and 0.8 of that gives the step of 50.
    mjWidth[0] = 48;
    mjHeight[0] = 78;
    Operate::ChooseGang();
    EXPECT_TRUE(Sent().empty());
    MainForm& f = F();
    EXPECT_FALSE(f.Gang[0]->isHidden());
    EXPECT_FALSE(f.Gang[1]->isHidden());
    EXPECT_TRUE(f.Gang[2]->isHidden());
    EXPECT_EQ(f.Gang[0]->x(), f.Operation[3]->x());
    EXPECT_EQ(f.Gang[0]->y(), f.Operation[0]->y());
    EXPECT_EQ(f.Gang[1]->y(), f.Operation[0]->y() - 50); // 0.8 of a 62-pixel image
    // The options keep the order of the hand: 0x81 comes first and lies lowest, and 0x45 stands
    // one step above it.
    EXPECT_EQ(f.Gang[0]->resId(), TilePicIds[144 + 27].toInt());
    EXPECT_EQ(f.Gang[1]->resId(), TilePicIds[144 + 18 + 4].toInt());
    EXPECT_EQ(TimeLeft, 6);
}

TEST_F(ClaimChoice, MoreThanFiveKongsShowFiveChoices) {
    // Three pungs with their fourth tiles, four 5 万 (the discard too) and four 7 万: six options, more
    // than any real hand holds.
    SeatRec& c = custom[0];
    const int pungs[3] = {0x81, 0x82, 0x83};
    for (int p = 0; p < 3; ++p)
        for (int s = 0; s < 3; ++s)
            c.mj[1 + 3 * p + s] = {3, static_cast<int16_t>(pungs[p]), static_cast<int16_t>(100 + 3 * p + s)};
    c.meldTop = 12;
    c.First = 10;
    SetHand(0, {0x81, 0x82, 0x83, 0x45, 0x45, 0x45, 0x45, 0x47, 0x47, 0x47, 0x47}, 10);
    lastOutMJ = 0x45;
    // With the three kinds let in, the options are the three added kongs at 0 to 2, the kong on
    // the discard at 3, and the concealed kongs of 0x45 and 0x47 at 4 and 5.
    gangMask = 64 | 32 | 16;
    Operate::ChooseGang();
    EXPECT_TRUE(Sent().empty());
    ASSERT_EQ(gangOptionCount, 6);
    EXPECT_EQ(gangPaiKind[3], 16);
    EXPECT_EQ(gangPaiKind[5], 32);
    for (int i = 0; i <= 4; ++i)
        EXPECT_FALSE(F().Gang[i]->isHidden());
    // The option without a picture can still be sent (the time-out takes the first one).
    EXPECT_TRUE(Operate::SendGangOption(5));
    const auto frames = Sent();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][9], 32);
    EXPECT_EQ(frames[0][15], 0x47);
    // The index is checked against the number of options, not the number of pictures: 5 is still
    // sent, while 6 is past the end and refused.
    EXPECT_FALSE(Operate::SendGangOption(6));
}

// No kong in the hand after all: nothing goes out, no choice shows, and the restarted countdown is left
// to answer, on another seat's discard as on the own turn.
TEST_F(ClaimChoice, NoKongFoundLeavesTheRestartedCountdownToAnswer) {
    // The first row has four tiles and waits on a discard, the second has five and is on its own
    // turn. The turn times also cover both outcomes of the countdown: 8 is held at the minimum of
    // 6, and 15 gives 7.
    const struct {
        int mask;
        std::initializer_list<int> hand;
        int turnTime, left;
    } cases[] = {{16, {0x81, 0x82, 0x83, 0x84}, 8, 6}, {32, {0x81, 0x82, 0x83, 0x84, 0x85}, 15, 7}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.mask);
        ResetHand();
        SetHand(0, k.hand, 10);
        gangMask = static_cast<int16_t>(k.mask);
        lastOutMJ = 0x29;
        TurnTime = static_cast<int16_t>(k.turnTime);
        // The countdown is switched off first, so finding it on afterwards proves that ChooseGang
        // started it again.
        CountdownOn = false;
        MainForm& f = F();
        for (int i = 0; i <= 4; ++i)
            f.Operation[i]->show();
        Operate::ChooseGang();
        EXPECT_TRUE(Sent().empty());
        // The turn must not count as answered, or the countdown would have nothing left to answer
        // for.
        EXPECT_EQ(opSent, 0);
        for (int i : {0, 1, 3, 4})
            EXPECT_TRUE(f.Operation[i]->isHidden()) << i;
        for (int i = 0; i <= 4; ++i)
            EXPECT_TRUE(f.Gang[i]->isHidden()) << i;
        EXPECT_TRUE(CountdownOn);
        EXPECT_EQ(TimeLeft, k.left);
        EXPECT_EQ(f.Number->text(), QString::number(k.left));
        EXPECT_FALSE(f.Number->isHidden());
        EXPECT_FALSE(f.Time_Img->isHidden());
    }
}

TEST_F(ClaimChoice, OnceTheTimeRanOutTheFirstKongIsSentWithoutAsking) {
    SetHand(0, {0x45, 0x81, 0x81, 0x81, 0x81}, 10);
    custom[0].mj[1] = {3, 0x45, 100};
    custom[0].mj[2] = {3, 0x45, 101};
    custom[0].mj[3] = {3, 0x45, 102};
    custom[0].meldTop = 6;
    custom[0].First = 7;
    // The hand is laid out a second time because First has changed: the tiles now start at slot 7,
    // behind the pung entered above.
    SetHand(0, {0x45, 0x81, 0x81, 0x81, 0x81}, 10);
    gangMask = 64 | 32;
    // Phase 3 is the state after the time ran out. Both an added kong of 0x45 and a concealed one
    // of 0x81 are possible, and the added one is sent because that kind is searched first.
    ClaimPhase = 3;
    Operate::ChooseGang();
    const auto frames = Sent();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0][9], 64);
    EXPECT_EQ(frames[0][15], 0x45);
    EXPECT_TRUE(F().Gang[0]->isHidden());
}

TEST_F(ClaimChoice, FindGangPaiAnswersWhetherTheOnlyKongIsTheSingleWildTile) {
    SetHand(0, {0x81, 0x82, 0x83, 0x84, 0x85}, 10);
    gangMask = 64;
    JokerCard = 0x81;
    EXPECT_EQ(Operate::FindGangPai(), 0) << "fewer than six tiles";
    SetHand(0, {0x81, 0x82, 0x83, 0x84, 0x85, 0x86}, 10);
    // Six tiles with exactly one wild tile are the case that answers -1. The checks around it
    // change one condition each: too few tiles, a second wild tile, and the wild tile 0x15.
    EXPECT_EQ(Operate::FindGangPai(), -1);
    SetHand(0, {0x81, 0x81, 0x83, 0x84, 0x85, 0x86}, 10);
    EXPECT_EQ(Operate::FindGangPai(), 0) << "two wild tiles";
    JokerCard = 0x15;
    SetHand(0, {0x15, 0x82, 0x83, 0x84, 0x85, 0x86}, 10);
    EXPECT_EQ(Operate::FindGangPai(), 0) << "red dragon listed twice";
}

} // namespace
