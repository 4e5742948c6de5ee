#include "DispatchFixture.h"

TEST_F(DispatchTest, EchoTokenIsKeptExceptForReconnectAndMatchCommands) {
    const std::pair<int, bool> cases[] = {{0, true},   {19, true},  {29, false}, {70, true}, {71, false},
                                          {76, false}, {99, false}, {100, true}, {255, true}};
    int n = 1;
    for (auto [cmd, takes] : cases) {
        EchoToken[0] = 0xAA;
        EchoToken[1] = 0xBB;
        FrameBuild b(cmd, 1, {0, 0, 0, 1}); // 29 with verdict 1: resumed
        b.echo(n, n + 1);
        Feed(b);
        EXPECT_EQ(EchoToken[0], takes ? n : 0xAA) << cmd;
        EXPECT_EQ(EchoToken[1], takes ? n + 1 : 0xBB) << cmd;
        ++n;
    }
}

TEST_F(DispatchTest, FramesSentCarryTheLastToken) {
    custom[0].seat = 1;
    // The automatic answer to a prompt carries the prompt's own token.
    Feed(FrameBuild(6, 1, {1}).at(100, {8}).echo(0x12, 0x34));
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0][260], 0x12);
    EXPECT_EQ(sent[1][261], 0x34);
    // A match command in between leaves it.
    Feed(FrameBuild(76).echo(0x56, 0x78));
    MsgHead h;
    h.cmd = 24;
    Bianma(h);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][260], 0x12);
}

TEST_F(DispatchTest, PropsFramesReachOnlyAReadyPlugIn) {
    RecordingProp prop;
    PropDllObj = &prop;
    for (int state : {-1, 0}) {
        Prop_GameDllState = static_cast<int16_t>(state);
        for (int cmd : {44, 45, 46, 71, 200})
            Feed(FrameBuild(cmd, 2));
        EXPECT_TRUE(prop.frames.empty());
        EXPECT_EQ(PropScoreReady, 0);
    }
    Prop_GameDllState = 2;
    for (int cmd : {44, 45, 46, 71, 12, 200})
        Feed(FrameBuild(cmd, 2).at(271, {0x5A}));
    ASSERT_EQ(prop.frames.size(), 6u);
    EXPECT_EQ(prop.frames[2][3], 46);
    EXPECT_EQ(prop.frames[5][271], 0x5A); // the whole frame
    EXPECT_EQ(PropScoreReady, -1);
    // Commands with an arm, and the match range, never reach it.
    for (int cmd : {19, 47, 72, 96, 99})
        Feed(FrameBuild(cmd, 2));
    EXPECT_EQ(prop.frames.size(), 6u);
}

TEST_F(DispatchTest, FailureInsideAnArmRestoresTheHallAndEnds) {
    // A table window whose controls were never laid out: the discard arm cannot reach its buttons.
    MainForm::destroyInstance();
    EXPECT_THROW(Feed(FrameBuild(2, 1, {0, 0, 0, 0x23})), Process::Ended);
}

TEST_F(DispatchTest, PlayerLeavingWhileResultsArePendingWaitsAloneAndRunsAfterTheSheet) {
    custom[0].seat = 1;
    HandResultPending = -1;
    Feed(FrameBuild(21, 4));
    EXPECT_EQ(DeferredFrameCount(), 1);
    EXPECT_TRUE(MainForm::instance().TimerKeepAlive.Enabled()); // another seat left: the heartbeat runs
    // Frames behind it are handled at once.
    Feed(FrameBuild(41, 8, {1, 2, 0x15, 0x16}));
    EXPECT_EQ(JokerCard, 0x15);
    EXPECT_FALSE(MsgDecodeDeferred()); // still pending
    HandResultPending = 0;
    EXPECT_TRUE(MsgDecodeDeferred());
    EXPECT_EQ(Msg[3], 21);
    EXPECT_EQ(DeferredFrameCount(), 0);
    EXPECT_FALSE(MsgDecodeDeferred());
}
