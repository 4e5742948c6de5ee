// The practice server on loopback: the hall's command line, the login check, one client per table.
#include "Server.h"

#include "platform/WindowLink.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs a real PracticeServer inside the test process, without starting a client, and talks to it
// over loopback through Peer, a bare socket that collects whole frames. A typical test starts the
// server, connects a Peer to its port, sends a LoginFrame and then reads the replies by position.
// Server and Peer depend on the same event loop, so nothing moves between them unless WaitFor is
// running it. That is why a wait stands between each step and the check of its result.
PracticeServer::Options ServeOnly(const QByteArray& ticket) {
    PracticeServer::Options o;
    o.startClient = false;
    o.ticket = ticket;
    o.table.seed = 9;
    o.table.clientSeat = 1;
    o.table.timeScale = 0;
    return o;
}

// Byte 3 holds the command, the name starts at 16 and the ticket at 32. The rest stays zero, which
// ends both texts. A name must therefore stay under 16 bytes, or the ticket overwrites its end. A
// reconnect uses the same layout with another command.
Wire::Frame LoginFrame(const QByteArray& name, const QByteArray& ticket, uint8_t cmd = Wire::kLogin) {
    Wire::Frame f{};
    f[3] = cmd;
    f[14] = 1;
    std::copy(name.begin(), name.end(), f.begin() + 16);
    std::copy(ticket.begin(), ticket.end(), f.begin() + 32);
    return f;
}

// Runs the event loop until `done` holds or the time is up.
template <class F> bool WaitFor(F done, int ms = 5000) {
    QEventLoop loop;
    QTimer timer;
    // The condition is polled every 5 ms instead of being tied to a signal, so it can combine
    // several things, such as a closed link and a frame count.
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    timer.start(5);
    // With the loop as its context, a time limit still pending when the wait ends early dies with
    // the loop.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    // Asked once more after the loop, so a timeout returns false. The condition runs many times
    // and must not change anything.
    return done();
}

// The handlers are connected before connectToHost, so no early data or disconnect is missed. They
// hold a pointer to this Peer, which therefore has to stay where it was built.
struct Peer {
    QTcpSocket s;
    QByteArray in;
    bool closed = false;
    explicit Peer(quint16 port) {
        QObject::connect(&s, &QTcpSocket::readyRead, [this] { in += s.readAll(); });
        QObject::connect(&s, &QTcpSocket::disconnected, [this] { closed = true; });
        s.connectToHost(QHostAddress::LocalHost, port);
    }
    void Write(const Wire::Frame& f) { s.write(reinterpret_cast<const char*>(f.data()), Wire::kSize); }
    // Bytes arrive in pieces of any size; a frame still incomplete is not counted, as the division
    // rounds down.
    int Frames() const { return int(in.size() / Wire::kSize); }
    // Does not check i: wait until Frames() is greater than i before calling.
    Wire::Frame At(int i) const {
        Wire::Frame f;
        std::copy_n(reinterpret_cast<const uint8_t*>(in.constData()) + i * Wire::kSize, Wire::kSize,
                    f.begin());
        return f;
    }
};

} // namespace

TEST(Server, BuildsTheHallsCommandLine) {
    PracticeServer::Options o = ServeOnly("t1c");
    o.robotClient = true;
    o.windowCaption = QStringLiteral("Cap");
    PracticeServer server(o);
    ASSERT_TRUE(server.Start(nullptr));
    // The text ends in "$", so split returns an empty sixteenth part after the fifteen fields.
    QStringList f = server.ClientCommandLine().split(QLatin1Char('$'));
    ASSERT_EQ(f.size(), 16); // fifteen fields, each ended by "$"
    EXPECT_EQ(f[0], QStringLiteral("player"));
    EXPECT_EQ(f[1], QStringLiteral("t1c"));
    EXPECT_EQ(f[2], QStringLiteral("127.0.0.1"));
    // The port is compared with the running server's, hence the Start before the command line is
    // read.
    EXPECT_EQ(f[3].toInt(), server.port());
    EXPECT_EQ(f[5], QStringLiteral("0"));  // direct connection
    EXPECT_EQ(f[7], QStringLiteral("0"));  // numeric proxy port
    EXPECT_EQ(f[10], QStringLiteral("1")); // custom lobby: the client plays itself
    EXPECT_EQ(f[12], QStringLiteral("Cap"));
    EXPECT_EQ(f[13], QStringLiteral("0"));
    EXPECT_EQ(f[14], QStringLiteral("0"));
    EXPECT_TRUE(f[15].isEmpty());
}

TEST(Server, FreshTicketsDiffer) {
    PracticeServer::Options o = ServeOnly({});
    o.startClient = false;
    PracticeServer a(o), b(o);
    // Field 1 is the ticket. Neither server has been started: the ticket is already there after
    // construction.
    QString ta = a.ClientCommandLine().section(QLatin1Char('$'), 1, 1);
    QString tb = b.ClientCommandLine().section(QLatin1Char('$'), 1, 1);
    EXPECT_GE(ta.size(), 16);
    EXPECT_NE(ta, tb);
}

TEST(Server, RefusesAWrongTicket) {
    PracticeServer server(ServeOnly("right"));
    ASSERT_TRUE(server.Start(nullptr));
    Peer p(server.port());
    ASSERT_TRUE(WaitFor([&] { return p.s.state() == QAbstractSocket::ConnectedState; }));
    p.Write(LoginFrame("player", "wrong"));
    // Waits for both the reply and the close: the refusal has to reach the client before the link
    // goes.
    ASSERT_TRUE(WaitFor([&] { return p.closed && p.Frames() >= 1; }));
    Wire::Frame r = p.At(0);
    EXPECT_EQ(r[3], Wire::kLogin);
    // Byte 15 is 1 only for an accepted login.
    EXPECT_NE(r[15], 1);
}

TEST(Server, LogsInRefusesASecondLoginAndTakesAReconnect) {
    PracticeServer server(ServeOnly("right"));
    ASSERT_TRUE(server.Start(nullptr));
    Peer p(server.port());
    ASSERT_TRUE(WaitFor([&] { return p.s.state() == QAbstractSocket::ConnectedState; }));
    p.Write(LoginFrame("player", "right"));
    // Nine frames: the login reply, four names from index 1 and four user details from index 5.
    ASSERT_TRUE(WaitFor([&] { return p.Frames() >= 9; }));
    EXPECT_EQ(p.At(0)[3], Wire::kLogin);
    EXPECT_EQ(p.At(0)[15], 1);
    EXPECT_EQ(p.At(1)[3], Wire::kPlayerName);
    EXPECT_EQ(p.At(5)[3], Wire::kUserInfo);

    // A second login on the seated table is refused; the first link stays.
    Peer second(server.port());
    ASSERT_TRUE(WaitFor([&] { return second.s.state() == QAbstractSocket::ConnectedState; }));
    // The ticket is the right one, so the refusal can only come from the seat being taken.
    second.Write(LoginFrame("player", "right"));
    ASSERT_TRUE(WaitFor([&] { return second.closed; }));
    ASSERT_GE(second.Frames(), 1);
    EXPECT_NE(second.At(0)[15], 1);
    EXPECT_FALSE(p.closed);

    // A reconnect with the ticket takes the seat over from the old link.
    Peer again(server.port());
    ASSERT_TRUE(WaitFor([&] { return again.s.state() == QAbstractSocket::ConnectedState; }));
    again.Write(LoginFrame("player", "right", Wire::kReconnect));
    // The takeover has two sides, the acknowledgement on the new link and the closing of the old
    // one, and they may be seen in either order.
    ASSERT_TRUE(WaitFor([&] { return again.Frames() >= 1 && p.closed; }));
    EXPECT_EQ(again.At(0)[3], Wire::kReconnectAck);
    EXPECT_EQ(again.At(0)[15], 1);
    // A link replaced by a reconnect does not count as dropped, unlike the abort below.
    EXPECT_EQ(server.faults().dropped, 0);

    // Dropping the logged-in link is a fault the final line reports.
    again.s.abort();
    ASSERT_TRUE(WaitFor([&] { return server.faults().dropped == 1; }));
    EXPECT_TRUE(server.FinalLine().contains(QStringLiteral("dropped 1")));
}

TEST(Server, TheLeaveFrameEndsThePractice) {
    PracticeServer server(ServeOnly("right"));
    ASSERT_TRUE(server.Start(nullptr));
    // Stays -1 until Finished is emitted, so the wait below can tell an exit code of 0 from no
    // exit at all.
    int code = -1;
    QObject::connect(&server, &PracticeServer::Finished, [&](int c) { code = c; });
    Peer p(server.port());
    ASSERT_TRUE(WaitFor([&] { return p.s.state() == QAbstractSocket::ConnectedState; }));
    p.Write(LoginFrame("player", "right"));
    ASSERT_TRUE(WaitFor([&] { return p.Frames() >= 9; }));
    // The 2 is the seat bit of client seat 1 (1 << 1). A ready would carry 1 in value 3.
    p.Write(Wire::Make(Wire::kContinue, 2)); // every value 0: leaving, not ready
    ASSERT_TRUE(WaitFor([&] { return code >= 0; }));
    EXPECT_EQ(code, 0);
    // The leave frame makes the end a regular one, so the link closing afterwards is no fault.
    EXPECT_EQ(server.faults().dropped, 0);
}

TEST(Server, OwnsTheHallCaptionWhileServing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Set before the server starts, so that the captions registered here stay in a folder of this
    // test's own.
    qputenv("TESMOR_LINK_DIR", dir.path().toLocal8Bit());
    PracticeServer::Options o = ServeOnly("right");
    o.hallTitle = QString::fromUtf8("Tesmor练习大厅");
    {
        // The inner block limits the server's life: its destructor gives the caption back, which
        // the last Find checks.
        PracticeServer server(o);
        ASSERT_TRUE(server.Start(nullptr));
        EXPECT_TRUE(WindowLink::Find(o.hallTitle));
        EXPECT_EQ(server.ClientCommandLine().section(QLatin1Char('$'), 11, 11), o.hallTitle);
        // A second server cannot stand in for the same hall.
        PracticeServer other(o);
        QString error;
        // The first server still holds the caption, so Start must fail, and its message has to
        // name the hall.
        EXPECT_FALSE(other.Start(&error));
        EXPECT_TRUE(error.contains(o.hallTitle));
    }
    EXPECT_FALSE(WindowLink::Find(o.hallTitle));
    // The folder is deleted when the test returns, so later tests must not inherit its path.
    qunsetenv("TESMOR_LINK_DIR");
}

TEST(Server, LoginReplyNamesAnAdvertPageServedOnLoopback) {
    PracticeServer server(ServeOnly("adv"));
    ASSERT_TRUE(server.Start(nullptr));
    Peer p(server.port());
    ASSERT_TRUE(WaitFor([&] { return p.s.state() == QAbstractSocket::ConnectedState; }));
    p.Write(LoginFrame("player", "adv"));
    ASSERT_TRUE(WaitFor([&] { return p.Frames() >= 1; }));
    const Wire::Frame r = p.At(0);
    ASSERT_EQ(r[3], Wire::kLogin);
    ASSERT_EQ(r[15], 1);
    // The address is zero-ended text starting at byte 16.
    const QString url = QString::fromLatin1(reinterpret_cast<const char*>(&r[16]));
    ASSERT_TRUE(url.startsWith(QStringLiteral("http://127.0.0.1:"))) << url.toStdString();

    QNetworkAccessManager net;
    auto status = [&](const QString& u) {
        QNetworkReply* reply = net.get(QNetworkRequest(QUrl(u)));
        // The page comes from the server in this same process, so a blocking wait would keep it
        // from ever answering.
        WaitFor([&] { return reply->isFinished(); });
        // A request that timed out has no status and gives 0, which matches none of the expected
        // codes.
        const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        return code;
    };
    EXPECT_EQ(status(url), 200);
    // The address with this ending must be served too, while an unknown path below it gets 404.
    EXPECT_EQ(status(url + QStringLiteral(".gamead")), 200);
    EXPECT_EQ(status(url + QStringLiteral("/other")), 404);
}
