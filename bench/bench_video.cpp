// Video: a 320 x 240 frame from capture (the camera's test pattern) through tesmor-relay on loopback to
// the peer's viewer, against the 50 ms tick; then the relay's processor time per forwarded frame.
#include "video/BmpFrame.h"
#include "video/RelaySocket.h"
#include "video/VCapDevice.h"
#include "video/VShow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

// Runs the event loop in slices of up to 5 ms, so sockets and timers in this thread keep working
// while it waits. `done` is asked once more at the end, so a condition met in the last slice still
// counts; it must therefore bear repeated calls.
bool Spin(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// User plus system processor time of a process, in seconds.
double CpuSeconds(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray s = f.readAll();
    // The command name stands in parentheses and may hold spaces, so splitting starts after the
    // last ')'. The first field is then the process state, and indexes 11 and 12 are user and
    // system time in clock ticks.
    const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return 0;
    return (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
}

void Setup(RelaySocket& s, quint16 port, const char* name, const QByteArray& ticket) {
    s.RelayHost = QStringLiteral("127.0.0.1");
    s.RelayPort = port;
    s.Ticket = ticket;
    s.Login(QString::fromLatin1(name));
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QFile tickets(dir.filePath(QStringLiteral("tickets")));
    if (!tickets.open(QIODevice::WriteOnly)) return 1;
    tickets.write("ann t-ann\nbob t-bob\n");
    // Closing flushes the buffered lines to disk before the relay is started on the file.
    tickets.close();
    // An early return needs no clean-up of its own: the QProcess destructor kills a relay still
    // running, and the temporary folder, declared earlier, goes after it.
    QProcess relay;
    relay.start(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tesmor-relay")),
        {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--tickets"), tickets.fileName()});
    QByteArray out;
    const QRegularExpression on(QStringLiteral(":(\\d+)"));
    // Port 0 leaves the choice of port to the system, so the real one is read from the relay's
    // output. The text is gathered in `out` because it may come in several pieces.
    if (!relay.waitForStarted(5000) || !Spin(
                                           [&] {
                                               relay.waitForReadyRead(50);
                                               out += relay.readAllStandardOutput();
                                               return on.match(QString::fromLatin1(out)).hasMatch();
                                           },
                                           5000)) {
        std::fprintf(stderr, "bench_video: tesmor-relay did not start\n");
        return 1;
    }
    const quint16 port = quint16(on.match(QString::fromLatin1(out)).captured(1).toUInt());

    RelaySocket ann, bob;
    Setup(ann, port, "ann", "t-ann");
    Setup(bob, port, "bob", "t-bob");
    if (!Spin([&] { return ann.LoggedIn() && bob.LoggedIn(); }, 5000)) return 1;
    // Each side asks for the other under number 1, the same number that `UserState` and
    // `SendFrame` take below.
    ann.RequestUser(1, QStringLiteral("bob"));
    bob.RequestUser(1, QStringLiteral("ann"));
    if (!Spin([&] { return ann.UserState(1) == 15 && bob.UserState(1) == 15; }, 5000)) return 1;

    // Capture to panel: the camera's frame is sent on capture; the peer checks and draws it on arrival.
    VCapDevice cam;
    vshow panel;
    panel.resize(116, 95);
    QElapsedTimer clock;
    std::vector<double> ms;
    bool arrived = false;
    cam.OpenDevice();
    cam.onFrameCaptured = [&](const QByteArray& f) { ann.SendFrame(1, f); };
    // A frame that fails the check or can't be drawn leaves `arrived` false, so the round ends as
    // lost after 2 s.
    bob.onDataArrival = [&](int16_t, const QByteArray& f) {
        if (BmpFrame::Check(f) && panel.ShowFrame(f)) arrived = true;
    };
    cam.StartCapture();
    cam.StopCapture(); // frames come from Tick alone
    const int rounds = 300;
    for (int i = 0; i < rounds; ++i) {
        // Cleared before the capture, so the flag can only come from this round; the next frame
        // isn't captured until this one is on the panel.
        arrived = false;
        clock.start();
        cam.StartCapture();
        cam.Tick();
        cam.StopCapture();
        if (!Spin([&] { return arrived; }, 2000)) {
            std::fprintf(stderr, "bench_video: frame %d lost\n", i);
            return 1;
        }
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    // Sorting lets percentiles be read by index: of 300 times, ms[150] serves as the median and
    // ms[297] as the 99th percentile.
    std::sort(ms.begin(), ms.end());
    std::printf(
        "capture to peer panel, 320 x 240 through tesmor-relay on loopback (%d frames): median %.2f ms, "
        "99th %.2f ms, max %.2f ms; one tick is 50 ms: %s\n",
        rounds, ms[ms.size() / 2], ms[ms.size() * 99 / 100], ms.back(),
        ms[ms.size() * 99 / 100] < 50.0 ? "within" : "NOT within");

    // The relay's own cost: processor time of its process per frame forwarded.
    const QByteArray frame = BmpFrame::TestPattern(320, 240, 1);
    int got = 0;
    // Replaces the drawing handler: from here on arrivals are only counted.
    bob.onDataArrival = [&](int16_t, const QByteArray&) { ++got; };
    const int frames = 2000;
    // Read after the first part, so the difference leaves out the relay's start-up and the latency
    // rounds.
    const double cpu0 = CpuSeconds(relay.processId());
    clock.start();
    // The first frames go out without a wait, since i - 8 isn't above 0 yet. A stalled wait gives
    // up after 2 s and the loop goes on; the final count shows the loss.
    for (int i = 0; i < frames; ++i) {
        ann.SendFrame(1, frame);
        // At most eight frames under way, as a camera at 10 frames a second never comes near.
        Spin([&] { return got >= i - 8; }, 2000);
    }
    Spin([&] { return got >= frames; }, 5000);
    const double wall = double(clock.nsecsElapsed()) / 1e9;
    // Must be read while the relay still runs, as its /proc entry goes with it. At 100 clock ticks
    // a second one tick is 10 ms, or 5 us a frame over 2000 frames.
    const double cpu = CpuSeconds(relay.processId()) - cpu0;
    std::printf(
        "relay: %d of %d frames of %lld bytes forwarded in %.2f s; relay processor time %.1f us per frame\n",
        got, frames, static_cast<long long>(frame.size()), wall, cpu * 1e6 / std::max(1, got));
    ann.Logout();
    bob.Logout();
    relay.terminate();
    relay.waitForFinished(3000);
    // Only lost frames make this status nonzero; missing the 50 ms tick is just printed.
    return got >= frames ? 0 : 1;
}
