// The client process started with a hall command line plays a hand against the scripted server on
// loopback; the server checks what the client answers by itself, byte for byte.
#include "platform/Profile.h"
#include "support/ClientState.h"
#include "support/FakeHall.h"
#include "support/FrameBuilder.h"
#include "support/ScriptedServer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace FB = FrameBuilder;

namespace {

// The client takes the seat whose name equals its own, so the text at byte 16 decides who is
// local.
Frame Name(int bit, const char* name) {
    Frame f = FB::Make(3, static_cast<uint8_t>(bit));
    FB::PutText(f, 16, QString::fromLatin1(name));
    return f;
}

// The offered actions are bits in the first header value: 1 is pass and 8 a pung, so 1 | 8 offers
// both. The time in seconds sits apart from the header, at byte 100.
Frame Prompt(int bit, int ops, int seconds, int op) {
    Frame f = FB::Make(6, static_cast<uint8_t>(bit), {ops, 0, 0, 0}, static_cast<uint8_t>(op));
    f[100] = static_cast<uint8_t>(seconds);
    return f;
}

// Frames the client sent, without its heartbeats.
std::vector<Frame> Answers(const ScriptedServer& s) {
    // Heartbeats, command 24, come by timer and would make counts and positions unpredictable.
    // What remains starts with the client's login request, so its first automatic answer is at
    // index 1.
    std::vector<Frame> out;
    for (const Frame& f : s.Received())
        if (f[3] != 24) out.push_back(f);
    return out;
}

TEST(ProcessHandTest, ClientFollowsAHandAndAnswersForItself) {
    ClientState::Reset();
    const QString bin = qEnvironmentVariable("TESMOR_BIN_DIR");
    ASSERT_FALSE(bin.isEmpty()) << "run through ctest";
    QTemporaryDir home;
    // The process id in both captions keeps test runs going on at the same time apart.
    const QString tag = QString::number(QCoreApplication::applicationPid());
    const QString hallCaption = QStringLiteral("HandHall-") + tag;
    const QString settings = home.filePath(QStringLiteral("settings.ini"));
    // The settings must be on disk before the client starts; it finds them through TESMOR_HOME,
    // which points at this same temporary folder.
    Profile::WriteString(QStringLiteral("settings"), QStringLiteral("HallCaption"), hallCaption, settings);
    Profile::WriteString(QStringLiteral("settings"), QStringLiteral("TableCaption"),
                         QStringLiteral("HandTable-") + tag, settings);
    FakeHall hall(hallCaption);
    ASSERT_TRUE(hall.listening());

    ScriptedServer server;
    Frame login = FB::Make(18, 0, {0, 8, 0, 1});
    FB::PutEcho(login, 0x11, 0x22);
    // Registered before the client is launched, so the reply is ready whenever the login request
    // arrives.
    server.When(18, {login});

    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TESMOR_HOME"), home.path());
    // Qt's offscreen platform lets the client create its windows without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    client.setProcessEnvironment(env);
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Fields are separated by dollar signs. The player name in front must match the name later
    // sent for seat bit 2, and the port and hall caption lead the client to this test's server and
    // hall.
    const QString line = QStringLiteral("player1$TK-123456$127.0.0.1$%1$Room$0$$0$$$0$%2$$0$0$")
                             .arg(server.port())
                             .arg(hallCaption);
    client.start(bin + QStringLiteral("/tesmor-table"), {line});
    ASSERT_TRUE(client.waitForStarted(5000));
    ASSERT_TRUE(WaitUntil([&] { return server.CountOf(18) == 1; }, 10000)) << "no login frame";
    // The message at the hall shows that the client has acted on the login reply, so the seats are
    // not played before that.
    ASSERT_TRUE(WaitUntil([&] { return hall.CountOf(0x303) >= 1; }, 5000)) << "login reply not taken";

    // Seats (the local player is seat bit 2), the wild tile and the new hand.
    std::vector<Frame> script = {Name(1, "east"),
                                 Name(2, "player1"),
                                 Name(4, "west"),
                                 Name(8, "north"),
                                 FB::Make(41, 2, {3, 4, 0x15, 0x14}),
                                 FB::Make(4, 2, {3, 4, 2, 5})};
    // A prompt while the hand is still empty: the client passes and discards nothing, by itself.
    Frame empty = Prompt(2, 1, 10, 0x21);
    // The token 0x33, 0x44 differs from the login's, so finding it in both answers proves they
    // carry the prompt's own.
    FB::PutEcho(empty, 0x33, 0x44);
    script.push_back(empty);
    server.Play(script);
    ASSERT_TRUE(WaitUntil([&] { return Answers(server).size() >= 3; }, 10000)) << "no automatic answer";
    {
        const auto a = Answers(server);
        Frame pass = FB::Make(7, 2, {1, 0, 0, 0}, 0x21);
        FB::PutEcho(pass, 0x33, 0x44);
        Frame none = FB::Make(2, 2, {0, 0, 0, 0}, 0x21);
        FB::PutEcho(none, 0x33, 0x44);
        // Three frames are the login request, the pass and the empty discard; the whole frames are
        // compared, including the 0x21 copied from the prompt.
        ASSERT_EQ(a.size(), 3u);
        EXPECT_TRUE(a[1] == pass) << "automatic pass differs";
        EXPECT_TRUE(a[2] == none) << "empty discard differs";
    }

    // The deal, the dealer's turn, a discard, a pung: nothing more is answered by the client.
    script.clear();
    // Three rounds of four tiles use own[0] to own[11], since round 2 with n 3 gives index 11.
    // own[12] follows as the thirteenth tile and own[13] as the dealer's extra one. The other
    // seats receive zeros.
    const int own[14] = {0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x41, 0x42, 0x43, 0x81, 0x82, 0x83, 0x45, 0x49};
    const int order[4] = {2, 4, 8, 1};
    for (int round = 0; round < 3; ++round)
        for (int b : order) {
            std::array<int, 4> t{0, 0, 0, 0};
            if (b == 2)
                for (int n = 0; n < 4; ++n)
                    t[static_cast<size_t>(n)] = own[round * 4 + n];
            script.push_back(FB::Make(1, static_cast<uint8_t>(b), t));
        }
    for (int b : order)
        script.push_back(
            FB::Make(5, static_cast<uint8_t>(b), {b == 2 ? own[12] : 0, 0, 0, b == 2 ? own[12] : 0}));
    script.push_back(FB::Make(5, 2, {own[13], 0, 0, own[13]}));
    script.push_back(Prompt(2, 0, 10, 0x22));
    // The script discards 0x49, the tile just drawn, in the player's place, because a client
    // holding tiles leaves the prompt to its user.
    script.push_back(FB::Make(2, 2, {0, 0, 0, 0x49}));
    script.push_back(FB::Make(5, 1));
    script.push_back(Prompt(1, 0, 10, 0));
    script.push_back(FB::Make(2, 1, {3, 0, 0, 0x23}));
    // This offer also stays unanswered, and the script moves on by giving the 0x23 to seat 8.
    script.push_back(Prompt(2, 1 | 8, 8, 0x23));
    script.push_back(FB::Make(7, 8, {8, 0x23, 0x23, 0x23}));
    // A drawn hand: four zero results; the client answers ready when its 15 s are up.
    for (int b : order) {
        // The second token byte is the seat bit. With the order 2, 4, 8, 1 the last result carries
        // 1, which is the value expected in the ready frame.
        Frame r = FB::Make(9, static_cast<uint8_t>(b), {0, 1, 0, 0});
        FB::PutEcho(r, 0x5A, static_cast<uint8_t>(b));
        script.push_back(r);
    }
    server.Play(script);
    // The limit of 30 seconds leaves room for the client's own 15-second countdown.
    ASSERT_TRUE(WaitUntil([&] { return Answers(server).size() >= 4; }, 30000)) << "no ready";
    const auto a = Answers(server);
    ASSERT_EQ(a.size(), 4u) << "the client answered more than the automatic ready";
    Frame ready = FB::Make(16, 2, {0, 0, 0, 1});
    FB::PutEcho(ready, 0x5A, 1);
    EXPECT_TRUE(a[3] == ready) << "ready differs";
    EXPECT_EQ(client.state(), QProcess::Running);

    client.kill();
    client.waitForFinished(3000);
}

} // namespace
