// The table window's video link: the real component against a relay on loopback with a scripted peer,
// and the sending rules against a recording socket.
#include "VideoFixture.h"

#include "link/Api.h"
#include "support/FakePropDll.h"

#include <QCameraDevice>
#include <QMediaDevices>

namespace {

TEST_F(VideoTest, SwitchedOnTheClientPairsTheSeatedPeerAndBothSeeEachOther) {
    MainForm& f = F();
    custom[0].name = "me";
    custom[2].name = "bob";
    Peer bob(relay.port(), "bob", "ticket-bob");
    ASSERT_TRUE(WaitUntil([&] { return bob.loggedIn; }, 3000));
    bob.sock.RequestUser(1, "me");

    f.VideoSwitchOn();
    EXPECT_EQ(VideoOn, -1);
    EXPECT_EQ(CameraOn, -1); // the test pattern
    EXPECT_TRUE(Shown(f.vcap1));
    // The login is answered, the seated member is paired on the highest free slot.
    ASSERT_TRUE(WaitUntil([&] { return RelayLoggedIn == -1 && Socket().UserState(3) == 15; }, 3000));
    EXPECT_EQ(Socket().UserID(3), "bob");

    // Own camera frames reach the peer.
    Camera().Tick();
    ASSERT_TRUE(WaitUntil([&] { return !bob.frames.empty() && BmpFrame::Check(bob.frames.back()); }, 3000));
    EXPECT_FALSE(LastFrame[0].empty());
    EXPECT_GT(f.vcap1->FramesShown, 0);

    // The peer's frames open seat 2's panel; a frame that is no BMP is neither kept nor drawn.
    const QByteArray pic = BmpFrame::TestPattern(320, 240, 5);
    bob.sock.SendFrame(1, pic);
    ASSERT_TRUE(WaitUntil([&] { return !LastFrame[2].empty(); }, 3000));
    EXPECT_TRUE(Shown(f.vshow1[2]) && Shown(f.PicLocal[2]) && Shown(f.ImgKuang[2]));
    EXPECT_TRUE(RemoteSeen[2]);
    EXPECT_TRUE(f.Timer_Vshow2.Enabled());
    EXPECT_EQ(f.vshow1[2]->FramesShown, 1);
    bob.sock.SendFrame(1, QByteArray("BMnot really a picture"));
    bob.sock.SendFrame(1, BmpFrame::TestPattern(320, 240, 6));
    ASSERT_TRUE(WaitUntil([&] { return f.vshow1[2]->FramesShown == 2; }, 3000));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(LastFrame[2].data()), qsizetype(LastFrame[2].size())),
              BmpFrame::TestPattern(320, 240, 6));

    // Leaving the table drops the peer and hides the panel; the relay login stays.
    f.VideoLeaveTable();
    EXPECT_FALSE(Shown(f.vshow1[2]));
    EXPECT_TRUE(LastFrame[2].empty());
    ASSERT_TRUE(WaitUntil([&] { return bob.sock.UserState(1) == RelayWire::kWaiting; }, 3000));
    EXPECT_TRUE(Socket().LoggedIn());
}

// The real camera on a machine without one: the own seat says so and the peer gets no picture, while
// the peer's pictures still arrive.
TEST_F(VideoTest, WithoutACameraTheOwnSeatSaysSoAndSendsNoPicture) {
    if (!QMediaDevices::videoInputs().isEmpty()) GTEST_SKIP() << "this machine has a camera";
    qunsetenv("TESMOR_CAMERA");
    MainForm& f = F();
    custom[0].name = "me";
    custom[2].name = "bob";
    Peer bob(relay.port(), "bob", "ticket-bob");
    ASSERT_TRUE(WaitUntil([&] { return bob.loggedIn; }, 3000));
    bob.sock.RequestUser(1, "me");
    f.Sysmsg[0]->clear();
    f.Sysmsg[1]->clear();

    f.VideoSwitchOn();
    EXPECT_EQ(CameraOn, 0);
    EXPECT_FALSE(Shown(f.vcap1));
    EXPECT_FALSE(Camera().Capturing());
    EXPECT_FALSE(Camera().RealCamera());
    EXPECT_EQ(f.Sysmsg[0]->item(0)->text(), QStringLiteral("您没有视频设备或您的视频源正在使用。"));
    ASSERT_TRUE(WaitUntil([&] { return Socket().UserState(3) == 15 && bob.sock.UserState(1) == 15; }, 3000));
    bob.sock.SendFrame(1, BmpFrame::TestPattern(320, 240, 1));
    ASSERT_TRUE(WaitUntil([&] { return !LastFrame[2].empty(); }, 3000));
    EXPECT_TRUE(Shown(f.vshow1[2]));
    WaitUntil([] { return false; }, 300);
    for (const QByteArray& got : bob.frames)
        EXPECT_FALSE(BmpFrame::Check(got)) << "a picture went out without a camera";
    EXPECT_TRUE(LastFrame[0].empty());
    EXPECT_EQ(Camera().StartCapture(), 1);
}

// A camera that fails while it runs gives the own seat its portrait back, as switching video off does.
TEST_F(VideoTest, ACameraThatFailsGivesTheSeatItsPortraitBack) {
    struct SeatProp : FakePropDll {
        using FakePropDll::rec_state;
        std::vector<std::pair<bool, int>> seats; // rec_state(2, hidden, seat)
        void rec_state(int what, bool hidden, int16_t seat) override {
            if (what == 2) seats.emplace_back(hidden, seat);
        }
    };
    for (const bool plugin : {false, true}) {
        SCOPED_TRACE(plugin ? "portraits drawn by the plug-in" : "no plug-in");
        MainForm& f = F();
        SeatProp prop;
        PropDllObj = plugin ? &prop : nullptr;
        Prop_GameDllState = plugin ? 1 : 0;
        custom[0].name = "me";
        f.Sysmsg[0]->clear();
        f.Sysmsg[1]->clear();
        f.VideoSwitchOn();
        ASSERT_EQ(CameraOn, -1);
        ResImage* tou = f.Tou[0];
        ASSERT_FALSE(Shown(tou));
        prop.seats.clear();

        Camera().CaptureFailed();
        EXPECT_EQ(CameraOn, 0);
        EXPECT_EQ(f.Sysmsg[0]->item(0)->text(), QStringLiteral("您没有视频设备或您的视频源正在使用。"));
        EXPECT_FALSE(Shown(f.vcap1) || Shown(f.PicLocal[0]) || Shown(f.ImgShow[0]));
        EXPECT_EQ(Shown(tou), !plugin);
        if (!plugin) {
            const QObjectList order = tou->parentWidget()->children();
            EXPECT_GT(order.indexOf(tou), order.indexOf(f.Proponeself)) << "the portrait in front";
            EXPECT_FALSE(tou->drawnDimmed()) << "a portrait, not a spent button";
        }
        EXPECT_EQ(prop.seats, (plugin ? std::vector<std::pair<bool, int>>{{true, 0}}
                                      : std::vector<std::pair<bool, int>>{}));
        f.VideoSwitchOff();
        PropDllObj = nullptr;
        Prop_GameDllState = 0;
    }
}

// Switching off logs out and clears the login flag; switching on again logs in and, once the relay
// answers, pairs every member already at the table.
TEST_F(VideoTest, OffAndOnAgainPairsTheMembersAlreadySeated) {
    MainForm& f = F();
    custom[0].name = "me";
    custom[1].name = "bob";
    Peer bob(relay.port(), "bob", "ticket-bob");
    ASSERT_TRUE(WaitUntil([&] { return bob.loggedIn; }, 3000));
    bob.sock.RequestUser(2, "me");
    f.VideoSwitchOn();
    ASSERT_TRUE(WaitUntil([&] { return Socket().UserState(3) == 15; }, 3000));

    f.VideoSwitchOff();
    EXPECT_EQ(RelayLoggedIn, 0);
    EXPECT_EQ(VideoStarted, 0);
    EXPECT_FALSE(Shown(f.vcap1));
    EXPECT_FALSE(Camera().Capturing());
    ASSERT_TRUE(WaitUntil([&] { return bob.sock.UserState(2) == RelayWire::kWaiting; }, 3000));

    f.VideoSwitchOn();
    ASSERT_TRUE(WaitUntil([&] { return bob.sock.UserState(2) == 15; }, 3000));
    EXPECT_EQ(RelayLoggedIn, -1);
    EXPECT_TRUE(Camera().Capturing());
}

TEST_F(VideoTest, ClosingTheWindowLeavesTheRelayAndReleasesTheCamera) {
    custom[0].name = "me";
    F().VideoSwitchOn();
    ASSERT_TRUE(WaitUntil([&] { return Socket().LoggedIn(); }, 3000));
    F().VideoShutdown();
    EXPECT_FALSE(Socket().LoggedIn());
    EXPECT_FALSE(Camera().Capturing());
    EXPECT_EQ(Camera().StartCapture(), 1); // the device is closed
}

// Sending rules, with a recording socket in place of the relay.
class SendRules : public VideoTest {
  protected:
    void SetUp() override {
        VideoTest::SetUp();
        VCapShow::Reset();
        P2PSocket1 = &sock;
        custom[1].name = "p1";
        custom[2].name = "p2";
        custom[3].name = "p3";
    }
    void TearDown() override {
        P2PSocket1 = nullptr;
        VideoTest::TearDown();
    }
    RecordingSocket sock;
};

TEST_F(SendRules, ASlotBelowFullRateGetsOneFrameInTwentyOne) {
    sock.ids[1] = "p1";
    sock.states[1] = 12;
    sock.ids[2] = "p2";
    sock.states[2] = 15;
    sock.ids[3] = "stranger"; // connected, but nobody at this table
    sock.states[3] = 15;
    std::vector<int> sentTo1;
    for (int n = 1; n <= 70; ++n) {
        const int before = sock.FramesTo(1);
        F().vcap1_FrameCaptured(BmpFrame::TestPattern(16, 16, uint32_t(n)));
        if (sock.FramesTo(1) > before) sentTo1.push_back(n);
    }
    EXPECT_EQ(sentTo1, (std::vector<int>{1, 2, 3, 24, 45, 66}));
    EXPECT_EQ(sock.FramesTo(2), 70);
    EXPECT_EQ(sock.FramesTo(3), 0);
}

// The throttle counts by slot: a seat's reset clears the counter of the slot bound to its player.
TEST_F(SendRules, ThrottleCountersAreResetBySlot) {
    sock.ids[3] = "p1";
    PeerFrameCount[1] = 9;
    PeerFrameCount[3] = 9;
    VCapShow::ResetSlotCounts(custom[1].name);
    EXPECT_EQ(PeerFrameCount[3], 0);
    EXPECT_EQ(PeerFrameCount[1], 9);
}

TEST_F(SendRules, HandShakeSendsTheLastPictureOnlyWhileTheCameraRuns) {
    struct Cam : VCap {
        bool on = false;
        void OpenDevice() override {}
        int16_t StartCapture() override { return 0; }
        bool Capturing() const override { return on; }
    } cam;
    vcap = &cam;
    sock.ids[2] = "p2";
    LastFrame[0].assign(10, 1);
    F().vcap1->show();
    F().P2PSocket1_UserStateChange(2, 14);
    cam.on = true;
    F().P2PSocket1_UserStateChange(2, 15);
    F().P2PSocket1_UserStateChange(2, 12); // not a hand-shake state
    sock.ids[1] = "stranger";
    F().P2PSocket1_UserStateChange(1, 15); // not a player of this table
    EXPECT_EQ(sock.calls, (std::vector<std::string>{"Format 2", "Option 2", "Frame 2 empty", "Format 2",
                                                    "Option 2", "Frame 2"}));
    vcap = nullptr;
}

TEST_F(SendRules, FramesOfAClosedSeatOrAnUnknownSlotAreDropped) {
    const QByteArray pic = BmpFrame::TestPattern(16, 16, 0);
    sock.ids[1] = "p2";
    sock.states[1] = 15;
    sock.ids[2] = "nobody";
    sock.states[2] = 15;
    sock.ids[3] = "p3";
    sock.states[3] = 5; // not connected
    RemoteVideoOn[2] = true;
    F().P2PSocket1_DataArrival(1, pic);
    F().P2PSocket1_DataArrival(2, pic);
    F().P2PSocket1_DataArrival(3, pic);
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(LastFrame[k].empty()) << k;
    // Reopened, the seat takes frames again.
    F().ImgShow_Click(2);
    F().P2PSocket1_DataArrival(1, pic);
    EXPECT_FALSE(LastFrame[2].empty());
}

} // namespace
