/*
 * Runs the video relay as a child process and plays one computer seat's camera on it. Start writes
 * both players' tickets to a temporary folder, launches the relay, reads its port from its output
 * and logs the seat in with its own ticket. From there the socket's callbacks carry on: a
 * completed login asks for the client's player in slot 1, and that slot's state then decides when
 * the picture format goes out and when the timer's test frames may follow.
 */
#include "VideoSeat.h"

#include "video/BmpFrame.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <csignal>
#include <cstdio>
#include <sys/prctl.h>

// The sending seat is the one after the client's, wrapping at four: clientSeat 0 gives (0 + 1) % 4
// + 1 = 2, so "robot2", and clientSeat 3 gives "robot1".
VideoSeat::Options VideoSeat::VideoOptions(const PracticeServer::Options& server, const QByteArray& ticket,
                                           quint16 port) {
    Options o;
    o.port = port;
    o.clientName = QString::fromLatin1(server.table.clientAccount);
    o.clientTicket = ticket;
    // Seat i's computer player is "robot" followed by i + 1 (Table).
    o.seatName = QStringLiteral("robot%1").arg((server.table.clientSeat + 1) % 4 + 1);
    return o;
}

VideoSeat::VideoSeat(const Options& o, QObject* parent) : QObject(parent), opt_(o) {
    if (opt_.relayPath.isEmpty())
        opt_.relayPath =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tesmor-relay"));
    seatTicket_ = FreshTicket();
    // Start reads the port from standard output and the reason for an early exit from standard
    // error, so the two must not be merged.
    relay_.setProcessChannelMode(QProcess::SeparateChannels);
    // Runs in the child before the relay's program is loaded: Linux then sends the relay SIGTERM
    // when its parent dies, even if the destructor never ran.
    relay_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    socket_.onLoginState = [this](int16_t state) {
        if (state == RelayWire::kLoggedIn) socket_.RequestUser(1, opt_.clientName);
    };
    socket_.onUserStateChange = [this](int16_t slot, int16_t state) {
        if (state < 14) return;
        // Width sits in the upper 16 bits and height in the lower, and both must match the size
        // OnTick draws.
        socket_.SendFormat(slot, 320 << 16 | 240);
        socket_.SendOption(slot, 2);
    };
    connect(&tick_, &QTimer::timeout, this, &VideoSeat::OnTick);
}

VideoSeat::~VideoSeat() {
    tick_.stop();
    socket_.Logout();
    if (relay_.state() != QProcess::NotRunning) {
        relay_.terminate();
        if (!relay_.waitForFinished(3000)) relay_.kill();
        relay_.waitForFinished(1000);
    }
}

bool VideoSeat::Start(QString* error) {
    const auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (!dir_.isValid()) return fail(QStringLiteral("no folder for the relay's tickets"));
    // The tickets stay in a private folder, readable by this user only.
    const QString tickets = dir_.filePath(QStringLiteral("tickets"));
    QFile f(tickets);
    // The permissions are set while the file is still empty, before a ticket is written to it.
    if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return fail(QStringLiteral("cannot write the relay's tickets"));
    f.write(opt_.clientName.toUtf8() + ' ' + opt_.clientTicket + '\n');
    f.write(opt_.seatName.toUtf8() + ' ' + seatTicket_ + '\n');
    // Closing flushes the buffered lines, so the relay finds both when it starts.
    f.close();

    relay_.start(opt_.relayPath, {QStringLiteral("--port"), QString::number(opt_.port),
                                  QStringLiteral("--tickets"), tickets});
    if (!relay_.waitForStarted(5000))
        return fail(
            QStringLiteral("cannot start the video relay %1: %2").arg(opt_.relayPath, relay_.errorString()));
    // The relay names its port once it listens; with port 0 that is the port it was given.
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    const QRegularExpression on(QStringLiteral("tesmor-relay on [^:]+:(\\d+)"));
    while (clock.elapsed() < 5000) {
        if (relay_.state() == QProcess::NotRunning)
            return fail(QStringLiteral("the video relay ended: %1")
                            .arg(QString::fromLocal8Bit(relay_.readAllStandardError()).trimmed()));
        relay_.waitForReadyRead(100);
        out += relay_.readAllStandardOutput();
        const auto m = on.match(QString::fromLocal8Bit(out));
        if (m.hasMatch()) {
            opt_.port = quint16(m.captured(1).toUInt());
            break;
        }
    }
    // The loop also ends when its five seconds run out, so the match is tested again to tell that
    // from success.
    if (!on.match(QString::fromLocal8Bit(out)).hasMatch())
        return fail(QStringLiteral("the video relay did not start"));
    relay_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    socket_.RelayHost = QStringLiteral("127.0.0.1");
    socket_.RelayPort = opt_.port;
    socket_.Ticket = seatTicket_;
    socket_.Login(opt_.seatName);
    tick_.start(100);
    std::printf("video relay on 127.0.0.1:%u, %s sends a test pattern\n", opt_.port,
                opt_.seatName.toLocal8Bit().constData());
    std::fflush(stdout);
    return true;
}

// Called every 100 ms, so at most ten frames go out per second. The pattern's counter advances
// only once slot 1 is far enough along, so the first frame sent is number 0.
void VideoSeat::OnTick() {
    if (socket_.UserState(1) < 10) return;
    socket_.SendFrame(1, BmpFrame::TestPattern(320, 240, frame_++));
}
