// The koupai commands through the dispatcher and the main tick: the offer with its countdown and
// answers, the announcements of the seats, and the wall marks of the covered tiles.
#include "SocketTableFixture.h"
#include "dispatch/Snapshot.h"
#include "rewards/Mod_prize_chip.h"
#include "table/Mod_Resource.h"
#include "ui/table/InputControls.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace FB = FrameBuilder;

namespace {

// Feeds the koupai commands to the dispatcher and reads the answers off the fake socket, because
// the refusal of an unanswered offer comes from the main tick and not from a frame. Value 3 of
// command 8 selects the case: 2 offers the covering to the local player, 1 announces that a seat
// has covered. The countdown follows the fake clock, so a test lets time pass by calling run.
class KouPaiArms : public SocketTableTest {
  protected:
    void SetUp() override {
        SocketTableTest::SetUp();
        Seat(1); // local 1; relative seats 1, 2, 3 are bits 8, 4, 2
        LoggedIn = -1;
        for (int k = 0; k < 4; ++k) {
            KouPaiCount[k] = 0;
            KouRowCnt[k] = 0;
            for (int q = 0; q < kSlots; ++q)
                KouTiles[k][q] = KouImgs[k][q] = KouSlots[k][q] = 0;
        }
        KouWallNum = 0;
    }
    // Ticks for ms of fake time; the koupai answers (and any ready, which the shared countdown must not
    // send) the socket sent meanwhile.
    std::vector<Frame> run(int ms) {
        std::vector<Frame> out;
        // Each step ticks first and then moves the clock by 50 ms, so run(4900) makes 98 ticks,
        // the last one at 4850 ms and still short of five seconds.
        for (int t = 0; t < ms; t += 50) {
            F().TimerBong_Timer();
            Clock::Advance(50);
            for (const Frame& f : FB::Split(sock().TakeFakeSent()))
                if (f[3] == 8 || f[3] == 16) out.push_back(f);
        }
        return out;
    }
    // Byte 15 is the low byte of value 3 (9 + 2 * 3), the same place that holds the case number in
    // the server's frame. The echo token is read when this is called, so call it after the offer
    // has been fed.
    static Frame Answer(int yes) {
        Frame f{};
        f[3] = 8;
        f[6] = 1;
        f[15] = static_cast<uint8_t>(yes);
        f[260] = EchoToken[0];
        f[261] = EchoToken[1];
        return f;
    }
    void Offer() { Feed(FrameBuild(8, 1, {0, 0, 0, 2}).echo(0x21, 0x43)); }
    // The local hand dealt by the server: tiles 0x81.. on the deal's own images.
    void DealLocal() {
        Feed(FrameBuild(1, 1, {0x81, 0x82, 0x83, 0x84}));
        Feed(FrameBuild(1, 1, {0x41, 0x42, 0x43, 0x44}));
    }
    static bool ButtonsShown() { return Shown(F().imgKoupai[0]) && Shown(F().imgKoupai[1]); }
    // Not the opposite of ButtonsShown: with one button up and the other down, both are false.
    static bool ButtonsHidden() { return !Shown(F().imgKoupai[0]) && !Shown(F().imgKoupai[1]); }
};

// The offer lasts five seconds, or one with BossKey set. The first run stops 100 ms short and must
// send nothing; the second crosses the limit and must find exactly one refusal, not one per tick.
TEST_F(KouPaiArms, AnUnansweredOfferIsDeclinedWhenItsCountdownRunsOut) {
    for (int boss : {0, 1}) {
        BossKey = static_cast<int16_t>(boss);
        Offer();
        const int secs = boss ? 1 : 5;
        EXPECT_TRUE(ButtonsShown());
        EXPECT_EQ(F().Number->text(), QString::number(secs));
        EXPECT_TRUE(Shown(F().Number) && Shown(F().Time_Img));
        EXPECT_EQ(KouOffered, -1);
        EXPECT_TRUE(HandEndOn);
        EXPECT_TRUE(run(secs * 1000 - 100).empty()) << "no answer before the time is up";
        const auto answers = run(2000);
        ASSERT_EQ(answers.size(), 1u) << boss;
        EXPECT_EQ(answers[0], Answer(0));
        EXPECT_EQ(answers[0][260], 0x21) << "the echo token of the offer";
        EXPECT_TRUE(ButtonsHidden());
        EXPECT_FALSE(Shown(F().Number) || Shown(F().Time_Img));
        EXPECT_EQ(KouOffered, 0);
        EXPECT_FALSE(HandEndOn);
        EXPECT_TRUE(run(3000).empty());
    }
}

TEST_F(KouPaiArms, AcceptingCoversTheFirstFourTilesAndAnswersYes) {
    DealLocal();
    Offer();
    F().imgKoupai_Click(0);
    const auto answers = run(100);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], Answer(1));
    EXPECT_EQ(KouPaiNum, 1);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(KouTiles[0][k], 0x81 + k);
        EXPECT_EQ(ResIdOf(F().MJ_Image[KouImgs[0][k]]), TilePicIds[8].toInt()) << k;
    }
    // Covering takes the tiles off the front of the hand: First moves from 4 to 8 and sum drops
    // from 8 to 4.
    EXPECT_EQ(custom[0].First, 8);
    EXPECT_EQ(custom[0].sum, 4);
    EXPECT_TRUE(ButtonsHidden());
    EXPECT_TRUE(run(7000).empty()) << "the countdown ended with the answer";
}

TEST_F(KouPaiArms, ADrawLapsesTheOfferAndALateClickSendsNothing) {
    DealLocal();
    Offer();
    Feed(FrameBuild(5, 8, {0x25}));
    EXPECT_TRUE(ButtonsHidden());
    EXPECT_EQ(KouOffered, 0);
    EXPECT_FALSE(HandEndOn);
    // Calling the handlers directly plays a click that arrives after the draw. With KouOffered
    // back at 0 both must do nothing; First still being 4 shows that no tile was covered.
    F().imgKoupai_Click(0);
    F().imgKoupai_Click(1);
    EXPECT_TRUE(run(7000).empty());
    EXPECT_EQ(KouPaiNum, 0);
    EXPECT_EQ(custom[0].First, 4);
}

TEST_F(KouPaiArms, WatchingShowsTheOfferWithoutACountdown) {
    WatchMode = -1;
    Offer();
    EXPECT_TRUE(ButtonsShown());
    // KouOffered is set for a watcher too, so it does not prove that a countdown is running;
    // HandEndOn stays false here.
    EXPECT_EQ(KouOffered, -1);
    EXPECT_FALSE(HandEndOn);
    EXPECT_FALSE(Shown(F().Time_Img));
    EXPECT_TRUE(run(7000).empty());
}

TEST_F(KouPaiArms, AnotherSeatsAnnouncementCoversItsTilesWithItsBubbleAndVoice) {
    QTemporaryDir voices;
    CommonPath = voices.path() + QStringLiteral("/");
    Detail[2].voice1 = QStringLiteral("00");
    Detail[2].voice2 = QStringLiteral("10");
    Detail[2].sex = 1;
    Detail[2].voiceSex = 3;
    {
        QFile wav(CommonPath + QStringLiteral("v00101304.wav"));
        ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
        // Sixteen bytes from the start of a WAVE header are enough, since the test checks which
        // file is picked. The inner block closes the file before the sound device is opened.
        wav.write(QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16));
    }
    SoundDevice::Open();
    SoundOn = -1;
    for (int i = 0; i < 4; ++i)
        Feed(FrameBuild(1, 4, {0, 0, 0, 0}));
    ASSERT_GE(custom[2].sum, 4);
    const int sum = custom[2].sum;
    // These two bubbles, and the kong counts below, are leftovers that the announcement has to
    // clear.
    F().tsSpeak[0]->show();
    F().Speak[1]->show();
    for (auto& k : KongCount)
        k = 2;

    Feed(FrameBuild(8, 4, {0, 0, 0, 1}));
    EXPECT_TRUE(SoundDevice::EffectFile().endsWith(QStringLiteral("v00101304.wav")));
    EXPECT_EQ(KouPaiCount[2], 1);
    EXPECT_EQ(custom[2].First, 8);
    EXPECT_EQ(custom[2].sum, sum - 4);
    // Picture ids come 36 to a view, so 2 * 36 + 8 = 80 is the face-down picture of view 2, just
    // as 8 is that of the local view 0.
    EXPECT_EQ(ResIdOf(F().MJ_Image[KouImgs[2][0]]), TilePicIds[80].toInt());
    EXPECT_EQ(ResIdOf(F().tsSpeak[1]), 563);
    EXPECT_TRUE(Shown(F().tsSpeak[1]));
    EXPECT_FALSE(Shown(F().Speak[1]) || Shown(F().tsSpeak[0]) || Shown(F().tsSpeak[2]));
    EXPECT_EQ(BubbleOn, -1);
    EXPECT_EQ(BubbleSeat, 1);
    for (int k : KongCount)
        EXPECT_EQ(k, 0);

    // The local seat's own announcement: only the voice.
    BubbleOn = 0;
    // The local tiles are covered by the click that accepts the offer, so the seat's own
    // announcement must not cover four more.
    Feed(FrameBuild(8, 1, {0, 0, 0, 1}));
    EXPECT_EQ(KouPaiCount[0], 0);
    EXPECT_EQ(BubbleOn, 0);
    EXPECT_TRUE(ButtonsHidden());
}

// Whatever a koupai command says, the prize ranking button and the jade exchange stay over the tiles it
// may lay, the exchange on top.
TEST_F(KouPaiArms, EveryKoupaiCommandKeepsThePrizeButtonsInFront) {
    MainForm& f = F();
    Mod_prize_chip::InitPrizeUI();
    ASSERT_TRUE(f.bt_prizesort && f.ImgJadeExch);
    ASSERT_EQ(f.bt_prizesort->parentWidget(), f.ImgJadeExch->parentWidget());
    // Qt keeps child widgets in stacking order with the topmost last, and this reference follows
    // later changes, so the indexes below tell what lies in front.
    const QObjectList& kids = f.bt_prizesort->parentWidget()->children();
    struct Case {
        int seat, what;
    } cases[] = {{4, 1}, {1, 2}, {1, 1}, {4, 2}, {4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("seat %1, value %2").arg(c.seat).arg(c.what).toStdString());
        // Raised above both buttons before each frame, this widget plays the part of newly laid
        // tiles. It is destroyed at the end of the round and so leaves the child list before the
        // next one.
        QWidget cover(f.bt_prizesort->parentWidget());
        cover.show();
        cover.raise();
        Feed(FrameBuild(8, c.seat, {0, 0, 0, c.what}));
        EXPECT_EQ(kids.indexOf(f.ImgJadeExch), kids.size() - 1);
        EXPECT_EQ(kids.indexOf(f.bt_prizesort), kids.size() - 2);
    }
}

TEST_F(KouPaiArms, TheFirstRevealWithTilesSetsTheWallMarksOnce) {
    struct Case {
        std::vector<int> bytes;
        int tail, head;
        int num;
        std::vector<int> pos;
    };
    // The first two marks start at the tail, where places go in pairs, the even one before the odd
    // one, and then one pair down: 94 is followed by 95, but 95 by 92, and 1 by 134, round the end
    // of 136 places. From the third tile on the marks run upwards from the head: 134, 135, then 0.
    const Case cases[] = {
        {{0x21, 0x21, 0, 0, 0}, 94, 10, 2, {94, 95}},
        {{0x21, 0x21, 0, 0, 0}, 95, 10, 2, {95, 92}},
        {{0x21, 0x21, 0, 0, 0}, 1, 10, 2, {1, 134}},
        {{0x21, 0x22, 0x23, 0x24, 0x25}, 40, 134, 5, {40, 41, 134, 135, 0}},
        {{0x21, 0, 0x43, 0, 0}, 40, 10, 2, {40, 41}},
    };
    for (const Case& c : cases) {
        // Marks are taken only while this is 0, so each row has to reset it.
        KouWallNum = 0;
        WallTail = static_cast<int16_t>(c.tail);
        WallHead = static_cast<int16_t>(c.head);
        FrameBuild b(15, 1);
        for (size_t i = 0; i < c.bytes.size(); ++i)
            b.at(16 + static_cast<int>(i), {c.bytes[i]});
        Feed(b);
        EXPECT_EQ(KouWallNum, c.num) << c.tail;
        for (size_t i = 0; i < c.pos.size(); ++i)
            EXPECT_EQ(KouWallPos[i], c.pos[i]) << c.tail << " " << i;
        // The counts keep the bytes as sent, gaps included, while KouWallNum counts the nonzero
        // ones: 0x21, 0, 0x43 gives two marks, at 40 and 41, with a 0 left between the counts.
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(KouWallCnt[i], c.bytes[i]);
    }
    // A later frame of the hand leaves the marks.
    WallTail = 60;
    Feed(FrameBuild(15, 1).at(16, {0x11, 0x11}));
    EXPECT_EQ(KouWallPos[0], 40);
    EXPECT_EQ(KouWallCnt[0], 0x21);
    // A frame without tiles sets none, so a later one still can.
    KouWallNum = 0;
    Feed(FrameBuild(15, 1));
    EXPECT_EQ(KouWallNum, 0);
    Feed(FrameBuild(15, 1).at(16, {0x11}));
    EXPECT_EQ(KouWallNum, 1);
    EXPECT_EQ(KouWallPos[0], 60);
}

TEST_F(KouPaiArms, FramesThatDoNotFitAreDroppedWhole) {
    for (auto& k : KongCount)
        k = 2;
    Feed(FrameBuild(8, 3, {0, 0, 0, 2}));
    Feed(FrameBuild(8, 0, {0, 0, 0, 1}));
    EXPECT_EQ(KongCount[1], 2);
    EXPECT_EQ(KouOffered, 0);
    EXPECT_EQ(KouPaiCount[3], 0);

    KouWallNum = 0;
    // All three frames carry 0x21 at byte 16, which by itself would set a mark. The first is
    // spoilt by a negative value, the second by low byte 0x2A, whose number 10 is no tile, and the
    // third by a seat byte with two bits set.
    Feed(FrameBuild(15, 8).value(3, -5).at(16, {0x21}));
    Feed(FrameBuild(15, 8).value(2, 0x0A2A).at(16, {0x21}));
    Feed(FrameBuild(15, 6).at(16, {0x21}));
    EXPECT_EQ(KouWallNum, 0);
    EXPECT_EQ(KouSlots[1][0], 0);
}

} // namespace

namespace {

// A whole hand through the dispatcher: the deal, seat 2 covers four tiles, seat 1 draws its winning tile,
// and the reveal frames lay the table open.
TEST_F(KouPaiArms, TheRevealAfterASelfDrawnWinShowsEveryHandFaceUp) {
    Feed(FrameBuild(4, 1, {3, 4, 2, 5}));
    const int local[12] = {0x81, 0x82, 0x83, 0x41, 0x42, 0x43, 0x21, 0x22, 0x23, 0x11, 0x11, 0x17};
    for (int r = 0; r < 3; ++r)
        for (int bit : {1, 8, 4, 2}) {
            if (bit == 1)
                Feed(FrameBuild(1, 1, {local[4 * r], local[4 * r + 1], local[4 * r + 2], local[4 * r + 3]}));
            else
                Feed(FrameBuild(1, bit, {0, 0, 0, 0}));
        }
    // Three rounds of four and this single draw make thirteen tiles a seat; those of the other
    // seats arrive as 0.
    for (int bit : {1, 8, 4, 2})
        Feed(FrameBuild(5, bit, {0, 0, 0, bit == 1 ? 0x17 : 0}));
    for (int k = 0; k < 4; ++k)
        ASSERT_EQ(custom[k].sum, 13) << k;
    Feed(FrameBuild(8, 4, {0, 0, 0, 1}));
    ASSERT_EQ(custom[2].sum, 9);
    // This draw is seat 1's fourteenth tile. Claim kind 128 then makes the seat the winner, whose
    // drawn tile the reveal keeps apart.
    Feed(FrameBuild(5, 8, {0}));
    Feed(FrameBuild(7, 8, {128, 0, 0, 0}));
    ASSERT_EQ(WinSeat, 1);
    const int c1 = custom[1].First, c2 = custom[2].First, c3 = custom[3].First;

    // Seat 1: thirteen tiles and the drawn 0x29 last.
    Feed(FrameBuild(15, 8, {0x11, 0x12, 0x13, 0x14}));
    Feed(FrameBuild(15, 8, {0x21, 0x22, 0x23, 0x24}));
    Feed(FrameBuild(15, 8, {0x45, 0x46, 0x47, 0x88}));
    // In a seat's fourth frame value 3 is the thirteenth tile, here 0x89, and value 2 the drawn
    // one, 0x29. The seats that drew nothing leave value 2 at 0.
    Feed(FrameBuild(15, 8, {0, 0, 0x29, 0x89}));
    // Seat 2: four covered tiles and nine in hand.
    Feed(FrameBuild(15, 4, {0x815, 0x815, 0x816, 0x816}));
    Feed(FrameBuild(15, 4, {0x21, 0x22, 0x23, 0x24}));
    Feed(FrameBuild(15, 4, {0x41, 0x42, 0x43, 0x44}));
    EXPECT_TRUE(F().MJ_Image[custom[0].mj[custom[0].First].img]->isEnabled()) << "not yet laid open";
    Feed(FrameBuild(15, 4, {0, 0, 0, 0x45}));
    // Seat 3: thirteen tiles.
    Feed(FrameBuild(15, 2, {0x81, 0x81, 0x81, 0x82}));
    Feed(FrameBuild(15, 2, {0x82, 0x82, 0x83, 0x83}));
    Feed(FrameBuild(15, 2, {0x83, 0x84, 0x84, 0x84}));
    Feed(FrameBuild(15, 2, {0, 0, 0, 0x85}));

    auto values = [](int rel, int first, int n) {
        std::vector<int> v;
        for (int k = first; k < first + n; ++k)
            v.push_back(custom[rel].mj[k].value);
        return v;
    };
    auto img = [](int rel, int slot) { return F().MJ_Image[custom[rel].mj[slot].img]; };
    // Suits are laid out by their high digit in the order 8, 4, 2, 1, with numbers rising inside
    // each. The drawn 0x29 would belong after 0x24 but stays at the end.
    EXPECT_EQ(values(1, c1, 14), (std::vector<int>{0x88, 0x89, 0x45, 0x46, 0x47, 0x21, 0x22, 0x23, 0x24, 0x11,
                                                   0x12, 0x13, 0x14, 0x29}))
        << "sorted but the drawn tile";
    EXPECT_EQ(ResIdOf(img(1, c1 + 13)), TilePicIds[static_cast<size_t>(TilePicIndex(1, 0x29))].toInt());
    EXPECT_EQ(values(2, c2, 9), (std::vector<int>{0x41, 0x42, 0x43, 0x44, 0x45, 0x21, 0x22, 0x23, 0x24}));
    EXPECT_EQ(values(3, c3, 4), (std::vector<int>{0x81, 0x81, 0x81, 0x82}));
    for (int rel = 1; rel <= 3; ++rel) {
        const int n = rel == 2 ? 9 : rel == 1 ? 14 : 13;
        for (int k = custom[rel].First; k < custom[rel].First + n; ++k) {
            const int code = custom[rel].mj[k].value;
            EXPECT_EQ(ResIdOf(img(rel, k)), TilePicIds[static_cast<size_t>(TilePicIndex(rel, code))].toInt())
                << rel << " " << k;
            EXPECT_FALSE(img(rel, k)->isEnabled());
            EXPECT_EQ(img(rel, k)->size(), rel == 2 ? QSize(36, 39) : QSize(45, 35)) << rel;
        }
    }
    // Seat 2's covered row face up.
    const int covered[4] = {0x16, 0x16, 0x15, 0x15};
    // A covered tile is sent with 8 in the high byte, so 0x815 stands for tile 0x15. The row holds
    // the four in reverse order of sending, the two 0x16 first.
    for (int k = 0; k < 4; ++k) {
        ResImage* im = F().MJ_Image[KouImgs[2][k]];
        EXPECT_EQ(ResIdOf(im), TilePicIds[static_cast<size_t>(TilePicIndex(2, covered[k]))].toInt());
        EXPECT_FALSE(im->isEnabled());
    }
    // The local hand: its own faces of view 0, frozen.
    ASSERT_EQ(values(0, custom[0].First, 13), (std::vector<int>{0x81, 0x82, 0x83, 0x41, 0x42, 0x43, 0x21,
                                                                0x22, 0x23, 0x11, 0x11, 0x17, 0x17}));
    for (int k = custom[0].First; k < custom[0].First + custom[0].sum; ++k) {
        EXPECT_EQ(ResIdOf(img(0, k)),
                  TilePicIds[static_cast<size_t>(TilePicIndex(0, custom[0].mj[k].value))].toInt());
        EXPECT_FALSE(img(0, k)->isEnabled());
    }
}

} // namespace

// A client that rejoins a hand gets the table picture (41, 4, 40 per seat), which has no kind for
// covered tiles, then the covering of each other seat again (command 8): that seat's tiles lie face down
// as before, and its reveal at the end lays the table open.
TEST_F(KouPaiArms, ACoveringAfterTheTablePictureLaysOpenAtTheReveal) {
    Feed(FrameBuild(41, 1, {3, 4, 0x29, 0x28}));
    Feed(FrameBuild(4, 1, {3, 4, 2, 5}));
    for (int bit : {1, 8, 4, 2}) {
        FrameBuild b(40, bit, {0, 53, 0, 135});
        // The thirteen pairs fill bytes 16 to 41, with second bytes 0x21 to 0x29 and then 0x21 to
        // 0x24.
        for (int i = 0; i < 13; ++i)
            b.at(16 + 2 * i, {0x10, 0x21 + i % 9});
        Feed(b);
    }
    ASSERT_EQ(WatchDealt, -1);
    ASSERT_EQ(custom[2].sum, 13);
    Feed(FrameBuild(8, 4, {0, 0, 0, 1}));
    ASSERT_EQ(KouPaiCount[2], 1);
    ASSERT_EQ(custom[2].sum, 9);
    // Remembered before the reveal, which resets the seat's covering count, so that the same image
    // is checked face down now and face up at the end.
    const int covered = KouImgs[2][0];
    EXPECT_EQ(ResIdOf(F().MJ_Image[covered]), TilePicIds[static_cast<size_t>(2 * 36 + 8)].toInt())
        << "face down";

    // The hand is drawn: every other seat shows its tiles, seat 2 its covered ones first.
    for (int bit : {8, 2}) {
        Feed(FrameBuild(15, bit, {0x11, 0x12, 0x13, 0x14}));
        Feed(FrameBuild(15, bit, {0x21, 0x22, 0x23, 0x24}));
        Feed(FrameBuild(15, bit, {0x45, 0x46, 0x47, 0x88}));
        Feed(FrameBuild(15, bit, {0, 0, 0, 0x89}));
    }
    Feed(FrameBuild(15, 4, {0x815, 0x815, 0x816, 0x816}));
    Feed(FrameBuild(15, 4, {0x21, 0x22, 0x23, 0x24}));
    Feed(FrameBuild(15, 4, {0x41, 0x42, 0x43, 0x44}));
    Feed(FrameBuild(15, 4, {0, 0, 0, 0x45}));
    EXPECT_EQ(KouPaiCount[2], 0) << "laid open";
    // As the row is filled in reverse, its first image shows the last covered code sent, 0x816,
    // without the high byte.
    EXPECT_EQ(ResIdOf(F().MJ_Image[covered]), TilePicIds[static_cast<size_t>(TilePicIndex(2, 0x16))].toInt());
    EXPECT_FALSE(F().MJ_Image[custom[0].mj[custom[0].First].img]->isEnabled()) << "the local hand is frozen";
}
