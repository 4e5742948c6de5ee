// End to end: the practice server with --video starts the relay, and its computer seat's test pattern
// reaches a player who logs in with the practice ticket and asks for that seat.
#include "support/ScriptedServer.h"
#include "video/BmpFrame.h"
#include "video/RelaySocket.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <set>

// The server runs as a child process and the test acts as the player. The relay's port and the
// video seat's name are both taken from a line the server prints.
TEST(PracticeVideo, TheVideoSeatSendsAMovingTestPatternThroughTheRelay) {
    const QString bin = qEnvironmentVariable("TESMOR_BIN_DIR");
    ASSERT_FALSE(bin.isEmpty());
    QProcess server;
    // Only standard output is searched for the line, while the error text is kept apart for the
    // failure message.
    server.setProcessChannelMode(QProcess::SeparateChannels);
    server.start(QDir(bin).filePath(QStringLiteral("tesmor-practice")),
                 {QStringLiteral("--video"), QStringLiteral("--video-port"), QStringLiteral("0"),
                  QStringLiteral("--no-client"), QStringLiteral("--ticket"), QStringLiteral("e2e-ticket"),
                  QStringLiteral("--seat"), QStringLiteral("0"), QStringLiteral("--hall"), QString()});
    ASSERT_TRUE(server.waitForStarted(10000));
    QString out;
    const QRegularExpression line(QStringLiteral("video relay on 127\\.0\\.0\\.1:(\\d+), (\\S+) sends"));
    QRegularExpressionMatch m;
    // Output may arrive in pieces, so it is gathered before matching. A server that exits early
    // ends the wait at once, not after 10 seconds.
    ASSERT_TRUE(WaitUntil(
        [&] {
            out += QString::fromLocal8Bit(server.readAllStandardOutput());
            m = line.match(out);
            return m.hasMatch() || server.state() == QProcess::NotRunning;
        },
        10000));
    ASSERT_TRUE(m.hasMatch()) << out.toStdString() << server.readAllStandardError().toStdString();
    EXPECT_EQ(m.captured(2), QStringLiteral("robot2")); // the seat after the client's

    RelaySocket me;
    std::vector<QByteArray> frames;
    me.RelayHost = QStringLiteral("127.0.0.1");
    me.RelayPort = m.captured(1).toInt();
    me.Ticket = "e2e-ticket";
    me.onDataArrival = [&](int16_t, const QByteArray& d) { frames.push_back(d); };
    // The ticket and both callbacks' targets are in place before the login goes out.
    me.Login(QStringLiteral("player"));
    ASSERT_TRUE(WaitUntil([&] { return me.LoggedIn(); }, 5000));
    me.RequestUser(2, m.captured(2));
    ASSERT_TRUE(WaitUntil([&] { return frames.size() >= 3; }, 5000));
    // The set drops equal byte arrays, so one repeated frame makes it smaller than the vector.
    std::set<QByteArray> distinct(frames.begin(), frames.end());
    EXPECT_EQ(distinct.size(), frames.size()); // it moves
    for (const QByteArray& f : frames)
        EXPECT_TRUE(BmpFrame::Check(f));
    // Width sits above the low 16 bits, height in them: 320 * 65536 + 240 = 20971760.
    EXPECT_EQ(me.PeerFormat(2), 320 << 16 | 240);
    me.Logout();
    server.terminate();
    server.waitForFinished(5000);
}
