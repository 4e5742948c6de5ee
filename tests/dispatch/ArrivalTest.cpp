// Players arriving at the table: seat, details on the table, table start and voice packs, video pairing.
#include "SeatsFixture.h"

#include <QCameraDevice>
#include <QMediaDevices>

namespace {

// The local player at seat bit 2 and the three others by their bits.
void FillTable(SeatsTest&, const std::function<void(const Frame&)>& feed) {
    // Seat 15 marks the receiver's own details and always lands at table position 0; the other
    // frames carry the sender's single seat bit.
    feed(DetailFrame({.seat = 15,
                      .user = "Me",
                      .face = "m2",
                      .sex = 1,
                      .gold = 2500,
                      .uid = "me",
                      .title = "雀圣",
                      .rank = "高手",
                      .vip = 0}));
    feed(DetailFrame({.seat = 1, .user = "Ann", .face = "w3", .sex = 0, .gold = 0, .uid = "p0", .vip = 3}));
    feed(DetailFrame({.seat = 8, .user = "Bob", .face = "m10", .sex = 1, .gold = 70, .uid = "p2", .vip = 7}));
    // The only frame here with the ready byte set, so only position 3 may show the ready mark.
    feed(DetailFrame(
        {.seat = 4, .user = "Cyd", .face = "w1", .sex = 0, .gold = 5, .uid = "p3", .vip = 6, .ready = 1}));
}

} // namespace

TEST_F(SeatsTest, SeatsFillAsPlayersArriveAndTheCompleteTableStarts) {
    Seat(2);
    // The positions of the others are counted from the local seat bit, so it has to be in place
    // before the first frame is fed.
    ASSERT_EQ(custom[0].seat, 2);
    FillTable(*this, [this](const Frame& f) { Feed(f); });
    MainForm& f = F();
    // Local bit 2: bit 1 is the seat before (1), bit 8 opposite (2), bit 4 after (3).
    EXPECT_EQ(Caption(f.Nid[0]), QStringLiteral("[高手] Me"));
    // These frames give no rank, and the brackets stay, empty.
    EXPECT_EQ(Caption(f.Nid[1]), QStringLiteral("[] Ann"));
    EXPECT_EQ(Caption(f.Nid[2]), QStringLiteral("[] Bob"));
    EXPECT_EQ(Caption(f.Nid[3]), QStringLiteral("[] Cyd"));
    EXPECT_EQ(custom[1].name, QStringLiteral("p0"));
    EXPECT_EQ(custom[3].name, QStringLiteral("p3"));
    // Men's faces start at index 0 and women's at 10, with codes counted from 1: m2 gives 1, w3
    // gives 10 + 3 - 1 = 12, m10 gives 9 and w1 gives 10.
    EXPECT_EQ(ResIdOf(f.Tou[0]), AvatarId(1));
    EXPECT_EQ(ResIdOf(f.Tou[1]), AvatarId(12));
    EXPECT_EQ(ResIdOf(f.Tou[2]), AvatarId(9));
    EXPECT_EQ(ResIdOf(f.Tou[3]), AvatarId(10));
    EXPECT_EQ(Caption(f.Cash[0]), QStringLiteral("2500金币"));
    // No gold is written out as a zero, not left blank.
    EXPECT_EQ(Caption(f.Cash[1]), QStringLiteral("0金币"));
    EXPECT_EQ(Caption(f.Level[0]), QStringLiteral("雀圣"));
    // VIP colours and badges: 0 and 3 coloured, 7 unchanged; badges for 1..6 only.
    EXPECT_EQ(TextColour(f.Nid[0]), QColor(128, 255, 255));
    EXPECT_EQ(TextColour(f.Nid[1]), QColor(255, 255, 0));
    EXPECT_EQ(TextColour(f.Nid[3]), QColor(255, 132, 0));
    EXPECT_FALSE(Shown(f.img_vip[0]));
    EXPECT_TRUE(Shown(f.img_vip[1]));
    EXPECT_FALSE(Shown(f.img_vip[2]));
    EXPECT_TRUE(Shown(f.img_vip[3]));
    EXPECT_EQ(VipFrame[1], 1);
    EXPECT_TRUE(VipAnimOn);
    EXPECT_TRUE(Shown(f.OK[3]));
    EXPECT_FALSE(Shown(f.OK[2]));
    // The settlement sheet and the history know the players.
    EXPECT_EQ(ScoreIcons[1].name, QStringLiteral("Ann"));
    // The sheet keeps the avatar index as text, the same 12 that w3 gave on the table.
    EXPECT_EQ(ScoreIcons[1].PicIndex, QStringLiteral("12"));
    EXPECT_EQ(Score::instance().Tou[2]->property("Tag").toString(), QStringLiteral("9"));
    EXPECT_EQ(Caption(Hero::instance().ID[3]), QStringLiteral("Cyd"));
    EXPECT_EQ(ResIdOf(Hero::instance().Tou[1]), AvatarId(12));
    // Table complete: compass of the local seat, result buttons, voice packs.
    EXPECT_EQ(WaitFirstDeal, 0);
    EXPECT_EQ(DetailNum, 5);
    // The local seat bit 2 selects entry 1 of the compass pictures.
    EXPECT_EQ(ResIdOf(f.ZhiNan), ResZhiNan[1].toInt());
    EXPECT_EQ(AnNiuOff[5], 0);
    EXPECT_EQ(AnNiuOff[6], 0);
    // Every draw is 0: the lowest free slot replaces a taken one.
    EXPECT_EQ(Detail[0].voice2, QStringLiteral("10"));
    // Packs are taken per sex. The local player and Bob are men, Ann and Cyd women, so the first
    // of each pair gets "10" and the second, finding it taken, gets "20".
    EXPECT_EQ(Detail[1].voice2, QStringLiteral("10"));
    EXPECT_EQ(Detail[2].voice2, QStringLiteral("20"));
    EXPECT_EQ(Detail[3].voice2, QStringLiteral("20"));
    EXPECT_EQ(Detail[0].voice1, QStringLiteral("27"));
    // The pack chosen for a seat is stored here as well as in its details.
    EXPECT_EQ(VoicePack[3], QStringLiteral("20"));
    // The sex is recoded for the voices: 0 in the frame becomes 2, and 1 becomes 3.
    EXPECT_EQ(Detail[1].voiceSex, 2);
    EXPECT_EQ(Detail[2].voiceSex, 3);
}

TEST_F(SeatsTest, VoicePacksDrawPerSexAndAnOtherSexKeepsTheFramesCodes) {
    Seat(1);
    // One draw per player in feeding order. A taken slot falls back without drawing again, so 0.99
    // is still Bob's.
    const double draws[] = {0.5, 0.5, 0.99, 0.5};
    static int next;
    static const double* seq;
    // The lambda captures nothing and reads its sequence through statics, so the position is put
    // back to the start before it is installed.
    next = 0;
    seq = draws;
    VoiceRandom = [] { return seq[next++ % 4]; };
    // The details frame is placed in a builder so that single bytes can still be changed
    // afterwards.
    FrameBuild odd(20, 8);
    odd.f = DetailFrame({.seat = 8, .user = "Dee", .sex = 2, .uid = "p3"});
    // The two characters at 210 are the first voice code and those at 218 the second. A player of
    // sex 2 draws no pack, so both must come through unchanged.
    odd.at(210, {'0', '0'}).at(218, {'9', '9'});
    Feed(DetailFrame({.seat = 15, .user = "Me", .sex = 0, .uid = "me"}));
    Feed(DetailFrame({.seat = 4, .user = "Ann", .sex = 0, .uid = "p2"}));
    Feed(DetailFrame({.seat = 2, .user = "Bob", .sex = 1, .uid = "p1"}));
    Feed(odd);
    // Female 0.5 -> slot 3 ("40"), the second female slot 3 is taken -> slot 0; male 0.99 -> slot 4 ("20").
    EXPECT_EQ(Detail[0].voice2, QStringLiteral("40"));
    EXPECT_EQ(Detail[RelSeat(4)].voice2, QStringLiteral("10"));
    EXPECT_EQ(Detail[RelSeat(2)].voice2, QStringLiteral("20"));
    const DetailRec& dee = Detail[RelSeat(8)];
    EXPECT_EQ(dee.voice1, QStringLiteral("00"));
    EXPECT_EQ(dee.voice2, QStringLiteral("99"));
    // A sex that is neither 0 nor 1 is given the same voice sex as a man.
    EXPECT_EQ(dee.voiceSex, 3);
}

TEST_F(SeatsTest, FaceCodesGiveAnAvatarOfTheirSexAndNeverLeaveTheTable) {
    const struct {
        const char* face;
        int index;
    } cases[] = {{"m1", 0},  {"m10", 9}, {"m11", 0}, {"m99", 0},  {"w10", 19}, {"w11", 10},
                 {"w0", 10}, {"m0", 0},  {"x", 0},   {"w", 10},   {"wab", 10}, {"m1x", 0},
                 {"w7", 16}, {"mm5", 0}, {"", 0},    {"w123", 10}};
    // A leading w selects base 10 and anything else base 0. A number from 1 to 10 with nothing
    // after it adds itself less one, so w7 gives 16; any other text falls back to the base, so w11
    // gives 10 and not 20.
    for (const auto& c : cases)
        EXPECT_EQ(AvatarIndex(QString::fromLatin1(c.face)), c.index) << c.face;
    // A full-width digit is not taken as a number, so the result is 10 and not 12. It stands
    // outside the table because the cases there pass through Latin-1, which cannot hold it.
    EXPECT_EQ(AvatarIndex(QStringLiteral("w３")), 10);

    // On the table a bad face shows the first avatar of its sex instead of ending the client.
    Seat(1);
    Feed(DetailFrame({.seat = 4, .user = "Ann", .face = "w0", .sex = 0, .uid = "p2"}));
    EXPECT_EQ(ResIdOf(F().Tou[2]), AvatarId(10));
    Feed(DetailFrame({.seat = 2, .user = "Bob", .face = "m0", .uid = "p1"}));
    EXPECT_EQ(ResIdOf(F().Tou[RelSeat(2)]), AvatarId(0));
}

TEST_F(SeatsTest, FramesThatFitNoSeatOrNoRateAreDroppedWhole) {
    Seat(1);
    // 3 is two seat bits at once, neither one seat nor the local player's 15, so no position can
    // be worked out from it.
    Feed(DetailFrame({.seat = 3, .user = "Odd", .uid = "x"}));
    EXPECT_EQ(custom[0].name, QStringLiteral("me"));
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(Caption(F().Nid[k]).isEmpty());
    // 0x80000000 is 2147483648, one more than a signed 32-bit integer holds. The seat itself is
    // valid, so the empty caption shows that the rate is checked before anything is written.
    Feed(DetailFrame({.seat = 2, .user = "Big", .uid = "p1", .rate = 0x80000000u}));
    EXPECT_TRUE(Caption(F().Nid[RelSeat(2)]).isEmpty());
    EXPECT_EQ(WealthRate, 0);
    // 0x1F counts as the local player.
    Feed(DetailFrame({.seat = 0x1F, .user = "Me", .uid = "me"}));
    EXPECT_EQ(Caption(F().Nid[0]), QStringLiteral("[] Me"));
}

TEST_F(SeatsTest, WealthRateShowsTheSmallestPositiveSeatRate) {
    Seat(1);
    Feed(DetailFrame({.seat = 15, .user = "Me", .uid = "me", .rate = 100}));
    MainForm& f = F();
    EXPECT_EQ(Caption(f.lbwealth), QStringLiteral("100"));
    // Three digits are set in 12 points and two digits in 16, so the size has to be chosen again
    // whenever the figure changes.
    EXPECT_EQ(f.lbwealth->font().pointSize(), 12);
    EXPECT_TRUE(Shown(f.Imgwealth));
    EXPECT_TRUE(Shown(f.lbfont[0]));
    // 40 is below the 100 already known, so it becomes the figure shown.
    Feed(DetailFrame({.seat = 2, .user = "Ann", .uid = "p1", .rate = 40}));
    EXPECT_EQ(Caption(f.lbwealth), QStringLiteral("40"));
    EXPECT_EQ(f.lbwealth->font().pointSize(), 16);
    EXPECT_EQ(SeatWealthRate[RelSeat(2)], 40);
    // A rate of 0 hides the badge although two seats still have positive rates.
    Feed(DetailFrame({.seat = 4, .user = "Bob", .uid = "p2", .rate = 0}));
    EXPECT_FALSE(Shown(f.Imgwealth));
    EXPECT_FALSE(Shown(f.lbwealth));
    // Hiding the badge does not erase what the other seats reported.
    EXPECT_EQ(SeatWealthRate[RelSeat(2)], 40);
}

TEST_F(SeatsTest, NewcomersTakeTheFirstFreeSeatAndTheThirdAnnouncesTheStart) {
    Seat(1);
    // The value a completed table leaves behind, as at the end of the first test above.
    WaitFirstDeal = 0;
    // Seat 0 in a frame means a newcomer whose place the client has to find itself.
    Feed(DetailFrame({.seat = 0, .user = "A", .uid = "a"}));
    EXPECT_EQ(custom[1].name, QStringLiteral("a")); // PlayerCount 0: seat 1 without looking
    Feed(DetailFrame({.seat = 0, .user = "B", .uid = "b"}));
    EXPECT_EQ(custom[2].name, QStringLiteral("b"));
    // The count is tested first, since an empty list has no item whose text could be read.
    EXPECT_TRUE(F().Sysmsg[0]->count() == 0 ||
                F().Sysmsg[0]->item(0)->text() != QStringLiteral("游戏将在15秒内开始"));
    Feed(DetailFrame({.seat = 0, .user = "C", .uid = "c"}));
    EXPECT_EQ(custom[3].name, QStringLiteral("c"));
    EXPECT_EQ(PlayerCount, 3);
    EXPECT_EQ(HandStarted, -1);
    // Exactly one line: the first two newcomers must not have announced anything either.
    ASSERT_EQ(F().Sysmsg[0]->count(), 1);
    EXPECT_EQ(F().Sysmsg[0]->item(0)->text(), QStringLiteral("游戏将在15秒内开始"));
    // All labels taken: a further newcomer goes to seat 1.
    Feed(DetailFrame({.seat = 0, .user = "D", .uid = "d"}));
    EXPECT_EQ(custom[1].name, QStringLiteral("d"));
    EXPECT_EQ(Caption(F().Nid[1]), QStringLiteral("[] D"));
}

TEST_F(SeatsTest, PropsPluginIsToldOfPlayersWithGoldAndARefusalTurnsItOff) {
    Seat(1);
    SeatProp prop;
    PropDllObj = &prop;
    Prop_GameDllState = 1;
    Prop_swicth = 1;
    Feed(DetailFrame({.seat = 2, .user = "Poor", .gold = 0, .uid = "p1", .props = 0}));
    EXPECT_TRUE(Shown(F().Tou[RelSeat(2)]) || F().Tou[RelSeat(2)]->isEnabled());
    // Taken after the first player's frame, so the growth checked below belongs to the player with
    // gold.
    const size_t before = prop.seats.size();
    Feed(DetailFrame({.seat = 4, .user = "Rich", .gold = 9, .uid = "p2", .props = 0}));
    ASSERT_GT(prop.seats.size(), before);
    // The entry holds both numbers of the seat: 4 is the bit from the frame and 2 the position on
    // this table, seen from local seat 1.
    EXPECT_NE(std::find(prop.seats.begin(), prop.seats.end(), "Rich@4/2"), prop.seats.end());
    EXPECT_FALSE(F().Tou[2]->isEnabled());
    // From here on the plug-in refuses, and one refusal is enough to switch it off.
    prop.accept = false;
    Feed(DetailFrame({.seat = 8, .user = "No", .gold = 9, .uid = "p3", .props = 0}));
    EXPECT_EQ(Prop_GameDllState, -1);
    // A frame with the props byte set turns the plug-in off for the table.
    Prop_GameDllState = 1;
    Feed(DetailFrame({.seat = 8, .user = "No", .gold = 0, .uid = "p3", .props = 1}));
    EXPECT_EQ(Prop_GameDllState, -1);
    // The plug-in object lives on this test's stack, so the global pointer must not outlast it.
    PropDllObj = nullptr;
}

TEST_F(SeatsTest, NewcomerIsPairedWithTheBoundSlotOrTheLastFreeOne) {
    // `ids` are the users bound to the socket's slots and `states` their connection states. The
    // newcomer n takes seat 1 each time; states 10 and 12 count as connected, 5 does not.
    const struct {
        QString ids[4];
        int16_t states[4];
        const char* expect; // "" = no request
    } cases[] = {
        {{"", "", "n", ""}, {0, 0, 5, 0}, "Request 2 n"},     // bound slot wins over a free one
        {{"", "", "n", ""}, {0, 0, 10, 0}, ""},               // bound and connected: left alone
        {{"", "", "x", ""}, {0, 0, 12, 0}, "Request 3 n"},    // slots 1 and 3 free: the last
        {{"", "x", "y", "z"}, {0, 12, 12, 12}, ""},           // none free, slot 1 (= seat) connected
        {{"", "x", "y", "z"}, {0, 5, 12, 12}, "Request 1 n"}, // none free: slot of the seat, not connected
    };
    for (const auto& c : cases) {
        // Each case needs an empty table; the newcomer of the case before would otherwise still
        // hold seat 1.
        SetUp();
        Seat(1);
        VideoOn = -1;
        // Both flags are on as -1. With video off the frame would not reach the socket, and every
        // case would look like one without a request.
        RelayLoggedIn = -1;
        FakeSocket sock;
        for (int i = 0; i < 4; ++i) {
            sock.ids[i] = c.ids[i];
            sock.states[i] = c.states[i];
        }
        P2PSocket1 = &sock;
        Feed(DetailFrame({.seat = 0, .user = "N", .uid = "n"}));
        std::string got;
        // Other calls on the socket are passed over; `got` stays empty when no request was made.
        for (const auto& s : sock.calls)
            if (s.rfind("Request", 0) == 0) got = s;
        EXPECT_EQ(got, c.expect) << c.expect;
        P2PSocket1 = nullptr;
        TearDown();
    }
    // The framework runs TearDown once more after the body, and the last case has already done so,
    // hence this matching SetUp.
    SetUp();
}

TEST_F(SeatsTest, AfterAShuffleTheFirstChangedSeatReleasesTheOldPeers) {
    Seat(1);
    VideoOn = -1;
    FakeSocket sock;
    // Only slots 1 and 3 are bound. Slot 2 stays empty although a player held that seat before the
    // shuffle, so no drop is expected for it.
    sock.ids[1] = "old1";
    sock.ids[3] = "old3";
    P2PSocket1 = &sock;
    ShuffleNames[1] = "old1";
    ShuffleNames[2] = "old2";
    ShuffleNames[3] = "old3";
    // With no players counted the newcomer goes to seat 1, where new1 differs from the remembered
    // old1.
    PlayerCount = 0;
    Feed(DetailFrame({.seat = 0, .user = "N", .uid = "new1"}));
    EXPECT_EQ(ShuffleCount, 1);
    // The whole list is compared, so the order counts: both peers are dropped before the logout,
    // and nothing else is sent.
    const std::vector<std::string> want{"Drop 1", "Drop 3", "Logout"};
    EXPECT_EQ(sock.calls, want);
    Feed(DetailFrame({.seat = 0, .user = "M", .uid = "new2"}));
    EXPECT_EQ(ShuffleCount, 2);
    // The second changed seat is counted, but the peers are already released and must not be
    // dropped again.
    EXPECT_EQ(sock.calls, want);
    P2PSocket1 = nullptr;
}

// The real camera on a machine without one: every own-details frame tries again and says so; with the
// test pattern the camera starts once and stays placed on the own avatar.
TEST_F(SeatsTest, OwnVideoLogsInAndAMissingCameraIsNoticed) {
    if (!QMediaDevices::videoInputs().isEmpty()) GTEST_SKIP() << "this machine has a camera";
    // A value inherited from the environment could select the test pattern and hide the missing
    // camera.
    qunsetenv("TESMOR_CAMERA");
    Seat(1);
    MainForm& f = F();
    VCapShow::Create(f);
    ASSERT_NE(vcap, nullptr);
    // Video off: a seat-bit frame still clears the remote panels, and nothing reaches the socket.
    FakeSocket sock;
    P2PSocket1 = &sock;
    // Shown by hand, so that only the frame can have hidden it.
    f.PicLocal[1]->show();
    Feed(DetailFrame({.seat = 2, .user = "A", .uid = "a"}));
    EXPECT_FALSE(Shown(f.PicLocal[1]));
    Feed(DetailFrame({.seat = 15, .user = "Me", .uid = "me"}));
    EXPECT_TRUE(sock.calls.empty());

    VideoOn = -1;
    const QString notice = QStringLiteral("您没有视频设备或您的视频源正在使用。");
    f.Sysmsg[0]->clear();
    f.Sysmsg[1]->clear();
    Feed(DetailFrame({.seat = 15, .user = "Me", .uid = "me"}));
    // The relay login does not depend on the camera: it is sent although the camera then fails to
    // start.
    EXPECT_EQ(sock.calls.back(), "Login me");
    EXPECT_EQ(CameraOn, 0);
    EXPECT_FALSE(vcap->Capturing());
    EXPECT_FALSE(Shown(f.vcap1));
    EXPECT_EQ(f.Sysmsg[0]->item(0)->text(), notice);
    // Both lists were cleared, so the first notice fills list 0 and leaves list 1 for the next
    // one.
    EXPECT_EQ(f.Sysmsg[1]->count(), 0);
    Feed(DetailFrame({.seat = 15, .user = "Me", .uid = "me"}));
    EXPECT_EQ(f.Sysmsg[1]->item(0)->text(), notice) << "tried again, said again";
    f.Sysmsg[1]->clear();
    f.Sysmsg[1]->addItem("older");
    // With both lists filled the lines move up: "older" goes from list 1 to list 0, and the new
    // notice takes list 1.
    Feed(DetailFrame({.seat = 15, .user = "Me", .uid = "me"}));
    EXPECT_EQ(f.Sysmsg[0]->item(0)->text(), QStringLiteral("older"));
    EXPECT_EQ(f.Sysmsg[1]->item(0)->text(), notice);

    qputenv("TESMOR_CAMERA", "pattern");
    Feed(DetailFrame({.seat = 15, .user = "Me", .uid = "me"}));
    // The variable is needed only while the camera starts, and the frame fed further down must
    // find it running without it.
    qunsetenv("TESMOR_CAMERA");
    EXPECT_EQ(CameraOn, -1);
    EXPECT_TRUE(vcap->Capturing());
    EXPECT_EQ(vcap->CaptureOption, 2);
    EXPECT_TRUE(vcap->CaptureSwitch4 && vcap->CaptureSwitch2 && !vcap->CaptureSwitch1);
    EXPECT_TRUE(Shown(f.vcap1));
    EXPECT_EQ(f.vcap1->geometry().topLeft(), f.Tou[0]->geometry().topLeft());
    // Moved off the avatar on purpose: a second start would place it there again.
    f.vcap1->move(3, 3);
    Feed(DetailFrame({.seat = 15, .user = "Me", .uid = "me"}));
    EXPECT_EQ(f.vcap1->pos(), QPoint(3, 3)) << "a running camera is not started again";
    P2PSocket1 = nullptr;
}

TEST_F(SeatsTest, AllThreeReadyMarksResetTheTableOnlyAfterAHand) {
    Seat(1);
    MainForm& f = F();
    for (int k = 1; k <= 3; ++k)
        f.OK[k]->show();
    f.MJ_Image[5]->show();
    // The same frame is fed twice below, so this flag is the only thing that can decide whether
    // the table is cleared.
    HandSeen = 0;
    Feed(DetailFrame({.seat = 2, .user = "A", .uid = "a"}));
    EXPECT_TRUE(Shown(f.MJ_Image[5]));
    EXPECT_EQ(HandStarted, 0);
    HandSeen = 1;
    Feed(DetailFrame({.seat = 2, .user = "A", .uid = "a"}));
    EXPECT_FALSE(Shown(f.MJ_Image[5]));
    EXPECT_EQ(HandStarted, -1);
    EXPECT_EQ(ResIdOf(f.AnNiu[2]), ResAnNiu[6].toInt());
}

TEST_F(SeatsTest, ASeatFrameClosesThePopOutVideoWindowsEvenWithVideoOff) {
    Seat(1);
    // Registered by pointer at position 2, which is seat bit 4 seen from local seat 1. The entry
    // is cleared before the widget goes out of scope.
    QWidget pop;
    pop.show();
    frm_Remote[2] = &pop;
    Feed(DetailFrame({.seat = 4, .user = "A", .uid = "a"}));
    EXPECT_FALSE(pop.isVisible());
    frm_Remote[2] = nullptr;
}

TEST_F(SeatsTest, ThePluginIsStartedOnceAndOffForGoodAfterARefusingTable) {
    Seat(1);
    Prop_swicth = 1;
    // 0 means the plug-in has not been tried yet, unlike 1 for in use and -1 for off, so the first
    // frame may try to start it.
    Prop_GameDllState = 0;
    Feed(DetailFrame({.seat = 15, .user = "Me", .uid = "me", .props = 0}));
    // No plug-in can be loaded here: it is not in use, and no later frame starts it again.
    EXPECT_EQ(Prop_GameDllState, -1);
    // -1 is no longer the untried state, so this frame must leave it as it is.
    Feed(DetailFrame({.seat = 15, .user = "Me", .uid = "me", .props = 0}));
    EXPECT_EQ(Prop_GameDllState, -1);
}
