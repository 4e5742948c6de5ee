// The sheet with the real main tick: shown after the pause, ready sent by the end-of-hand countdown.
#include "SettleFixture.h"

#include "platform/Winsock.h"
#include "support/FrameBuilder.h"

#include <QCoreApplication>

namespace FB = FrameBuilder;

namespace {

class SettleTick : public SettleFixture {
  public:
    void SetUp() override {
        SettleFixture::SetUp();
        ResetNetBuffers();
        sock().SetFake(true);
        sock().SetFakeState(Winsock::sckConnected);
        LoggedIn = -1;
        HandStarted = 0;
    }
    void TearDown() override {
        LoggedIn = 0;
        HandEndOn = false;
        SettleFixture::TearDown();
    }
    static Winsock& sock() { return MainForm::instance().Winsock1; }
    static void tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            MainForm::instance().TimerBong_Timer();
            Clock::Advance(50);
        }
        QCoreApplication::processEvents();
    }
};

TEST_F(SettleTick, SheetShowsThenTheCountdownSendsReady) {
    custom[0].seat = 4;
    coinsRoom(10);
    WinSeat = 0;
    setAmount(0, 22, 30);
    setAmount(1, 22, -30);
    Operate::ShowScoreSheet();
    tick(20);
    EXPECT_TRUE(Score::instance().isHidden());
    tick(30);
    EXPECT_FALSE(Score::instance().isHidden()) << "shown after a little over 2 s";
    EXPECT_TRUE(FB::Split(sock().TakeFakeSent()).empty());

    tick(12 * 20); // 14.5 s after the hand's end
    EXPECT_TRUE(HandEndOn);
    EXPECT_TRUE(FB::Split(sock().TakeFakeSent()).empty());
    tick(2 * 20);
    const std::vector<Frame> s = FB::Split(sock().TakeFakeSent());
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(FB::Cmd(s[0]), 16);
    EXPECT_EQ(s[0][6], 4);
    EXPECT_EQ(FB::Value(s[0], 3), 1);
    EXPECT_FALSE(HandEndOn);
    EXPECT_EQ(HandStarted, -1);
}

} // namespace
