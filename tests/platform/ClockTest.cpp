/*
 * Drives a fake clock and checks that both kinds of pause and an explicit advance move its time.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

TEST(Clock, FakePausesAreInstantAndMoveTime) {
    Clock::InstallFake(5000);
    Clock::SleepSec(0.4);
    Clock::WaitSec(1.5);
    EXPECT_EQ(Clock::TickMs(), 5000 + 400 + 1500);
    EXPECT_EQ(Clock::FakePausedMs(), 1900);
    Clock::Advance(100);
    // 6900 after the pauses, plus the 100 just added.
    EXPECT_EQ(Clock::TickMs(), 7000);
    Clock::UninstallFake();
}
