// A faulty or hostile server: a burst larger than the receive ring, a connection that fails or closes
// before the login reply, an impossible port on the command line.
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/Process.h"
#include "platform/Settings.h"
#include "support/ClientState.h"
#include "support/FakeHall.h"
#include "support/FrameBuilder.h"
#include "support/ScriptedServer.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <gtest/gtest.h>
#include <optional>

namespace FB = FrameBuilder;

namespace {

const QString kNoServer = QStringLiteral("无法连接游戏服务器，请稍后重新进入游戏！");

class HostileServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClientState::Reset();
        ClientState::FreshProgramFolder();
    }
    MainForm& form() { return MainForm::instance(); }
    // One main tick after the socket's events.
    void tick() {
        // Events come first so that bytes which have arrived are in the ring before the tick looks
        // for a frame. The clock is moved by hand afterwards, which lets waits counted in ticks
        // pass quickly.
        QCoreApplication::processEvents();
        form().TimerBong_Timer();
        Clock::Advance(50);
    }
    // Ticks until the client ends or the time runs out; the end's code, if it ended.
    std::optional<int> tickUntilEnd(int timeoutMs) {
        std::optional<int> code;
        WaitUntil(
            [&] {
                // The end is caught inside the condition and turned into a value. Let through, the
                // exception would leave the wait and the exit code would not reach the caller.
                try {
                    tick();
                } catch (const Process::Ended& e) {
                    code = e.code;
                }
                return code.has_value();
            },
            timeoutMs);
        // Still empty if the time ran out first, so a client that never ends differs from one that
        // ends with code 0.
        return code;
    }
    static QString line(int port) {
        // The fields are separated by dollar signs and their positions matter. The hall caption
        // comes from the settings, so a fake hall opened with the same caption is the one the
        // client finds.
        return QStringLiteral("me$tk$127.0.0.1$%1$Room$0$$0$$$0$%2$$0$0$")
            .arg(port)
            .arg(Settings::HallCaption());
    }
};

int seqOf(const Frame& f) {
    return f[100] | f[101] << 8 | f[102] << 16 | f[103] << 24;
}

TEST_F(HostileServerTest, ABurstLargerThanTheRingIsDecodedWholeAndInOrderEvenWhenTheServerCloses) {
    const int total = 600; // the ring holds 511
    std::vector<Frame> frames;
    for (int i = 0; i < total; ++i) {
        Frame f = FB::Make(60, 1); // a props message: no plug-in, so it only passes through
        FB::PutLE32(f, 100, static_cast<uint32_t>(i));
        frames.push_back(f);
    }
    ScriptedServer server;
    server.Play(frames);
    Winsock& sock = form().Winsock1;
    sock.RemoteHost = QStringLiteral("127.0.0.1");
    sock.RemotePort = server.port();
    sock.Connect();
    ASSERT_TRUE(WaitUntil([&] { return server.HasClient(); }, 5000));
    // The close follows the burst at once, before the client has taken it all in, so bytes beyond
    // the ring must outlive the connection.
    server.DropClient(); // after the burst: its last bytes arrive with the close

    int next = 0;
    WaitUntil(
        [&] {
            const int32_t before = RecvRead;
            tick();
            // A tick may decode nothing, and a moved read index is the sign that it did. Counting
            // one per move also checks that a tick takes a single frame: two at once would make
            // the number in Msg run ahead of next.
            if (RecvRead != before) {
                EXPECT_EQ(seqOf(Msg), next) << "frames in order";
                ++next;
            }
            return next == total;
        },
        60000);
    EXPECT_EQ(next, total) << "every frame of the burst is decoded";
    EXPECT_EQ(RecvQueued() + RecvBacklog(), 0);
}

TEST_F(HostileServerTest, AConnectionThatFailsOrClosesBeforeTheLoginReplyEndsWithAMessage) {
    for (const bool refused : {true, false}) {
        // Both cases run inside one test, so the set-up is repeated by hand. Otherwise the first
        // case's message box would still be recorded and the count of one would fail.
        SetUp();
        FakeHall hall(Settings::HallCaption());
        ScriptedServer server;
        server.onFrame = [&](const Frame& f) {
            if (f[3] == 18) server.DropClient(); // the login arrives, no reply comes
        };
        int port = server.port();
        if (refused) {
            // Listening and closing again yields a port number on which nobody answers, so the
            // connection is refused.
            QTcpServer gone;
            ASSERT_TRUE(gone.listen(QHostAddress::LocalHost));
            port = gone.serverPort();
            gone.close();
        }
        // The load step reads the command line, so it must be in place before Form_Load.
        MainForm::CommandLine = line(port);
        form().Form_Load();
        // Counted after loading, so that only restores caused by the ending are measured.
        const int restores = hall.Restores();
        EXPECT_EQ(tickUntilEnd(20000), std::optional<int>(1)) << (refused ? "refused" : "closed");
        ASSERT_EQ(MsgBox::Recorded().size(), 1u);
        EXPECT_EQ(MsgBox::Recorded()[0].text, kNoServer);
        EXPECT_EQ(MsgBox::Recorded()[0].title, QStringLiteral("警告"));
        // The hall's window has to handle its events before the restore shows in its count.
        QCoreApplication::processEvents();
        EXPECT_GT(hall.Restores(), restores) << "the hall is restored";
        if (!refused) {
            // Exactly one login arrived, so the client did not log in again after the close.
            EXPECT_EQ(server.CountOf(18), 1);
        }
        // The form is a single shared instance, so its socket is closed here and the second case
        // does not begin with the first one's connection.
        form().Winsock1.Close();
    }
}

TEST_F(HostileServerTest, AnImpossiblePortGetsTheStartUpMessage) {
    // 99999 is above 65535, the highest port there is, so loading must end with code 1 before any
    // connection is tried.
    MainForm::CommandLine = line(99999);
    try {
        form().Form_Load();
        // Reached only if loading returns normally; without this line a missing end would go
        // unnoticed until the message check.
        ADD_FAILURE() << "the load step went on";
    } catch (const Process::Ended& e) {
        EXPECT_EQ(e.code, 1);
    }
    ASSERT_EQ(MsgBox::Recorded().size(), 1u);
    EXPECT_EQ(MsgBox::Recorded()[0].text, QStringLiteral("本游戏需从游戏大厅中启动！"));
}

} // namespace
