// The props plug-in as the start-up, keys, tick and shutdown use it.
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "platform/Process.h"
#include "platform/WindowLink.h"
#include "rewards/Mod_Prop.h"
#include "support/ClientState.h"
#include "support/FakePropDll.h"
#include "support/FrameBuilder.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace FB = FrameBuilder;

namespace {

// Feeds the main form's key, tick, resize and unload handlers with a fake plug-in behind the
// global PropDllObj, then checks what the plug-in recorded and what the fake socket took for
// sending. The form is a single instance shared by the tests, so SetUp resets the client state
// before it installs the plug-in and sets the ready flag.
class PropsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClientState::Reset();
        ClientState::FreshProgramFolder();
        PropDllObj = &plugin;
        Prop_GameDllState = 1;
        PropSendOn = -1;
        form().Winsock1.SetFake(true);
        form().Winsock1.SetFakeState(Winsock::sckConnected);
    }
    // The plug-in is a member of the fixture, so the global pointer has to be cleared before the
    // fixture dies or it would dangle.
    void TearDown() override { PropDllObj = nullptr; }
    MainForm& form() { return MainForm::instance(); }
    FakePropDll plugin;
};

TEST_F(PropsTest, FunctionKeysReachThePluginAndF1AlwaysDoes) {
    for (int16_t focus : {int16_t(0), int16_t(-1)}) {
        ChatHasFocus = focus;
        plugin.keys.clear();
        // Key 118 reaches the plug-in in neither round, 113 and 117 only without the chat focus,
        // 112 in both.
        for (int16_t k : {int16_t(113), int16_t(117), int16_t(118), int16_t(112)}) {
            int16_t key = k, shift = 0;
            form().Form_KeyDown(key, shift);
        }
        if (focus)
            EXPECT_EQ(plugin.keys, std::vector<int>{112}) << "the chat box has the focus";
        else
            EXPECT_EQ(plugin.keys, (std::vector<int>{113, 117, 112}));
    }
    ChatHasFocus = 0;
}

TEST_F(PropsTest, TickActsOnTheItemsAndDropsThoseThatDoNotFit) {
    EchoToken[0] = 9;
    Frame f = FB::Make(45, 1, {7, 0, 0, 0});
    // The only item with a whole frame as its data, so the only one that may be sent; its first
    // value 7 identifies it below.
    plugin.items.push_back({2, {}, std::vector<uint8_t>(f.begin(), f.end()), {}, {}});
    plugin.items.push_back({2, {}, std::vector<uint8_t>(100, 1), {}, {}}); // wrong size: dropped
    plugin.items.push_back({3, QStringLiteral("7"), {}, {}, {}});          // no such seat: dropped
    plugin.items.push_back({99, QStringLiteral("x"), {}, {}, {}});         // unknown kind
    form().TimerBong_Timer();
    form().TimerBong_Timer();
    const auto sent = FB::Split(form().Winsock1.TakeFakeSent());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(FB::Value(sent[0], 0), 7);
    EXPECT_EQ(sent[0][260], 9) << "queued with the echo token";
    EXPECT_TRUE(plugin.items.empty());
}

TEST_F(PropsTest, PluginShutDownMidTickLeavesTheTickRunning) {
    plugin.items.push_back({0, QStringLiteral("a"), {}, {}, {}});
    plugin.items.push_back({0, QStringLiteral("b"), {}, {}, {}});
    // Clears the ready flag from inside the tick, with two items queued so that the state changes
    // while there is work on the list.
    plugin.beforeItem = [] { Prop_GameDllState = 0; };
    form().TimerBong_Timer();
    EXPECT_TRUE(form().TimerBong.Enabled());
}

TEST_F(PropsTest, LoginDueAndLinkDownAreReported) {
    NeedLogin = true;
    for (int i = 0; i < 4; ++i)
        form().TimerBong_Timer();
    ASSERT_FALSE(plugin.states.empty());
    EXPECT_EQ(plugin.states.front(), std::make_pair(3, true));
}

TEST_F(PropsTest, ShutdownTellsThePluginAndEnds) {
    form().HookWindowProc();
    const QString caption = form().windowTitle();
    int16_t cancel = 0;
    // The end of the process arrives as an exception, which lets the test look at what the unload
    // left behind.
    EXPECT_THROW(form().Form_Unload(cancel), Process::Ended);
    EXPECT_EQ(plugin.exits, std::vector<int>{1});
    EXPECT_EQ(Prop_GameDllState, 0);
    EXPECT_FALSE(WindowLink::Find(caption)) << "the hall link is given back first";
    EXPECT_TRUE(form().Winsock1.TakeFakeSent().isEmpty()) << "nothing is sent to the server";
}

TEST_F(PropsTest, RestoringTheWindowTellsThePlugin) {
    form().show();
    form().Form_Resize();
    EXPECT_EQ(plugin.fixBuffPos, 1);
}

} // namespace
