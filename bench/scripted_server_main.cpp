// The scripted server as a program.
//   --measure: the client's start against an empty Qt window (tesmor-empty-window), three alternating runs
//              each: time to the shown window and resident memory 5 s after start; then the CPU the idle
//              connected client uses over 30 s (--idle-seconds N) beside the empty window's.
//   --play N:  N seconds of the practice server with the client playing itself (tesmor-practice --robot),
//              with the advert page and without (--no-adverts): CPU and memory of the client with the
//              programs it started, the advert helper's memory beside the table's.
//   --empty-window: only shows the empty Qt window.
//   --demo:    starts the client on the desktop as the hall would and answers its login; runs until the
//              client ends.
// On a display the programs run on it; without one, on the offscreen platform.
#include "platform/Profile.h"
#include "platform/WindowLink.h"
#include "support/FakeHall.h"
#include "support/FrameBuilder.h"
#include "support/ScriptedServer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

// A process that has gone, or a line too short to hold the times, counts as 0, so a caller can sum
// over processes that end meanwhile.
double cpuSeconds(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray s = f.readAll();
    // The process name stands in parentheses and may itself hold spaces or ')', so the split
    // begins after the last ')'. parts[0] is then the state, the third field of the line, and
    // parts[11] and parts[12] are fields 14 and 15.
    const QList<QByteArray> parts = s.mid(s.lastIndexOf(')') + 2).split(' ');
    if (parts.size() < 13) return 0;
    const double ticks = parts[11].toDouble() + parts[12].toDouble(); // utime, stime
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long rssKb(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    // A line such as "VmRSS:   1234 kB" loses its six-character label, then its padding, and its
    // first word gives 1234.
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:")) return l.mid(6).trimmed().split(' ').value(0).toLong();
    // Some entries, such as kernel threads and zombies, have no VmRSS line.
    return 0;
}

QByteArray commOf(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/comm").arg(pid));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

// pid and every live process below it.
std::vector<qint64> processTree(qint64 root) {
    // One pass over /proc takes down all parent links first, so the tree is built from a single
    // list instead of rescanning for each level.
    std::vector<std::pair<qint64, qint64>> parentOf; // (pid, ppid)
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const qint64 pid = name.toLongLong(&ok);
        if (!ok) continue;
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray s = f.readAll();
        const QList<QByteArray> parts = s.mid(s.lastIndexOf(')') + 2).split(' ');
        // After the state comes the parent's pid, hence parts[1].
        if (parts.size() > 1) parentOf.emplace_back(pid, parts[1].toLongLong());
    }
    // The list grows while it is walked, so the loop goes by index: push_back may move the
    // elements. With root 10 and the pairs (11,10) and (12,11) it becomes {10}, {10,11},
    // {10,11,12}: nearer processes come first, and root is in it even if it has ended.
    std::vector<qint64> tree{root};
    for (size_t i = 0; i < tree.size(); ++i)
        for (const auto& [pid, ppid] : parentOf)
            if (ppid == tree[i]) tree.push_back(pid);
    return tree;
}

double treeCpu(qint64 root) {
    double sum = 0;
    for (qint64 pid : processTree(root))
        sum += cpuSeconds(pid);
    return sum;
}

// Pages shared between processes count once for each of them, so the sum can exceed the memory
// really taken.
long treeRssKb(qint64 root) {
    long sum = 0;
    for (qint64 pid : processTree(root))
        sum += rssKb(pid);
    return sum;
}

// The first child of parent called comm (the kernel keeps 15 characters of a name), or 0.
qint64 childNamed(qint64 parent, const QByteArray& comm) {
    const std::vector<qint64> tree = processTree(parent);
    // Index 0 is parent itself and is skipped. The rest are descendants of any depth, nearest
    // first, so a program started through another one is found too.
    for (size_t i = 1; i < tree.size(); ++i)
        if (commOf(tree[i]) == comm.left(15)) return tree[i];
    return 0;
}

double mb(long kb) {
    return static_cast<double>(kb) / 1024.0;
}

// Takes its own copy, so sorting leaves the caller's order alone. {3, 1, 2} gives 2; with an even
// count it is the upper of the two middle values.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void pause(int ms) {
    // The condition never holds, so the wait lasts its full time.
    WaitUntil([] { return false; }, ms);
}

QProcessEnvironment baseEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only when neither display variable is set does this replace the platform; otherwise an
    // inherited QT_QPA_PLATFORM stays in force.
    if (!env.contains(QStringLiteral("DISPLAY")) && !env.contains(QStringLiteral("WAYLAND_DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// One start of the empty window: milliseconds to "shown", resident memory after settleMs.
std::pair<double, long> startEmptyWindow(const QString& bin, int settleMs, QProcess* keep = nullptr) {
    QProcess local;
    // With keep, the process outlives this call and the caller must end it; without, it is killed
    // below once its memory has been read.
    QProcess& p = keep ? *keep : local;
    p.setProcessEnvironment(baseEnvironment());
    QElapsedTimer t;
    t.start();
    p.start(bin + QStringLiteral("/tesmor-empty-window"), {});
    // The first output is the "shown" line, which the program flushes, so its arrival marks the
    // shown window. A time of -1 tells the caller that the start failed.
    if (!p.waitForStarted(5000) || !p.waitForReadyRead(10000)) return {-1, 0};
    const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    // settleMs counts from the start, not from the shown window: shown after 300 ms with 5000 to
    // settle leaves a pause of 4700 ms.
    pause(std::max(0, settleMs - static_cast<int>(t.elapsed())));
    const long rss = treeRssKb(p.processId());
    if (!keep) {
        p.kill();
        p.waitForFinished(3000);
    }
    return {ms, rss};
}

int emptyWindow(const QString& bin) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(bin + QStringLiteral("/tesmor-empty-window"), {});
    p.waitForFinished(-1);
    return p.exitCode();
}

// The client in custom-lobby mode against the practice server: its CPU over playMs and its memory after.
struct PlayFigures {
    // Stays false on every early return; the figures count only when it is true.
    bool ok = false;
    double cpuPercent = 0;
    // The table's process alone, the advert helper with its descendants, and the client's whole
    // tree, which includes the other two.
    long tableKb = 0, helperKb = 0, treeKb = 0;
};

PlayFigures play(const QString& bin, bool adverts, int playMs) {
    PlayFigures r;
    QProcess server;
    server.setProcessEnvironment(baseEnvironment());
    // The browser engine's notices would drown the figures.
    server.setStandardOutputFile(QProcess::nullDevice());
    server.setStandardErrorFile(QProcess::nullDevice());
    // Both runs pass the same seed, so --no-adverts is the only argument in which they differ.
    QStringList args{QStringLiteral("--robot"), QStringLiteral("--seed"), QStringLiteral("7")};
    if (!adverts) args << QStringLiteral("--no-adverts");
    server.start(bin + QStringLiteral("/tesmor-practice"), args);
    if (!server.waitForStarted(5000)) {
        std::fprintf(stderr, "cannot start %s/tesmor-practice\n", qPrintable(bin));
        return r;
    }
    qint64 client = 0;
    // The client is started by the practice server, not from here, so its pid has to be looked up
    // by name below the server.
    WaitUntil([&] { return (client = childNamed(server.processId(), "tesmor-table")) != 0; }, 10000);
    if (!client) {
        std::fprintf(stderr, "the practice server started no client\n");
        server.kill();
        server.waitForFinished(3000);
        return r;
    }
    pause(5000); // logged in, seated, the page loaded
    // CPU times are totals since each process began; taking the first reading only now leaves the
    // cost of starting and loading out of the difference.
    const double cpu0 = treeCpu(client);
    QElapsedTimer t;
    t.start();
    pause(playMs);
    const double cpu1 = treeCpu(client);
    // Divides by the time that really passed, not by playMs. 1.5 CPU seconds over 60 s give 2.5 %;
    // a tree busy on several cores can pass 100 %.
    r.cpuPercent = 100.0 * (cpu1 - cpu0) / (static_cast<double>(t.elapsed()) / 1000.0);
    r.tableKb = rssKb(client);
    r.treeKb = treeRssKb(client);
    if (const qint64 helper = childNamed(client, "tesmor-web")) r.helperKb = treeRssKb(helper);
    // An empty name means that the client's /proc entry is gone, so a client that died during play
    // cannot pass for a cheap one.
    r.ok = server.state() == QProcess::Running && !commOf(client).isEmpty();
    if (!r.ok) std::fprintf(stderr, "the client or the practice server ended during play\n");
    server.terminate();
    if (!server.waitForFinished(5000)) server.kill();
    server.waitForFinished(3000);
    return r;
}

// The runs go one after the other, so they don't compete for the processor. Nothing is printed
// unless both succeed.
int playBoth(const QString& bin, int seconds) {
    const PlayFigures without = play(bin, false, seconds * 1000);
    const PlayFigures with = play(bin, true, seconds * 1000);
    if (!without.ok || !with.ok) return 1;
    std::printf("playing %d s, tesmor-practice --robot (client with the programs it started):\n", seconds);
    std::printf("  CPU without the advert page: %6.2f %% of one core\n", without.cpuPercent);
    // The floor of 0.01 keeps the ratio finite when the run without adverts measured 0 %.
    std::printf("  CPU with the advert page:    %6.2f %% of one core (%.1f x; target 1.5 x)\n",
                with.cpuPercent, with.cpuPercent / std::max(0.01, without.cpuPercent));
    std::printf("  memory without the page:     %6.1f MB (table %.1f MB)\n", mb(without.treeKb),
                mb(without.tableKb));
    if (with.helperKb)
        std::printf("  memory with the page:        %6.1f MB (table %.1f MB, advert helper %.1f MB)\n",
                    mb(with.treeKb), mb(with.tableKb), mb(with.helperKb));
    else
        std::printf("  memory with the page:        %6.1f MB (table %.1f MB, no advert helper running)\n",
                    mb(with.treeKb), mb(with.tableKb));
    return 0;
}

// One client against the scripted server, in a program folder of its own, seen by a stand-in hall.
class ClientRun {
  public:
    // Outside the demo the pid and n make both captions unique, so a window or hall of another run
    // is not mistaken for this one.
    ClientRun(const QString& bin, bool demo, int n)
        // One level down, so that the sound folder beside the program folder ("../common") is empty too.
        : folder_(demo ? bin : home_.path() + QStringLiteral("/bin")),
          hallCaption_(demo ? QStringLiteral("Orvik山庄")
                            : QStringLiteral("MeasureHall-%1-%2").arg(getpid()).arg(n)),
          tableCaption_(demo ? QStringLiteral("Tesmor麻将")
                             : QStringLiteral("MeasureTable-%1-%2").arg(getpid()).arg(n)),
          hall_(hallCaption_) {
        // The captions are written before the client starts, into the temporary folder alone; a
        // demo leaves the program folder's settings as they are.
        if (!demo) {
            QDir().mkpath(folder_);
            const QString ini = folder_ + QStringLiteral("/settings.ini");
            Profile::WriteString(QStringLiteral("settings"), QStringLiteral("HallCaption"), hallCaption_,
                                 ini);
            Profile::WriteString(QStringLiteral("settings"), QStringLiteral("TableCaption"), tableCaption_,
                                 ini);
        }
        // Registered before the client starts, so the answer is ready whenever its command 18
        // arrives.
        server_.When(18, {FrameBuilder::Make(18, 1, {0, 0, 0, 1})});
        QProcessEnvironment env = demo ? QProcessEnvironment::systemEnvironment() : baseEnvironment();
        env.insert(QStringLiteral("TESMOR_HOME"), folder_);
        client_.setProcessEnvironment(env);
        client_.setProcessChannelMode(QProcess::ForwardedChannels);
        const QString line = QStringLiteral("player1$demo-ticket$127.0.0.1$%1$练习房间$0$$0$$$0$%2$$0$0$")
                                 .arg(server_.port())
                                 .arg(hallCaption_);
        // Started before the process, so the measured time includes creating it.
        started_.start();
        client_.start(bin + QStringLiteral("/tesmor-table"), {line});
        // A failed start is only reported here; callers notice it when WaitShown runs into its
        // limit and returns -1.
        if (!client_.waitForStarted(5000))
            std::fprintf(stderr, "cannot start %s/tesmor-table\n", qPrintable(bin));
    }
    // Ends the client while the hall, the server and the temporary folder still exist, and waits
    // so that it is gone before the next run.
    ~ClientRun() {
        client_.kill();
        client_.waitForFinished(3000);
    }
    // Milliseconds from the start to the shown window (its window link comes up right after), or -1.
    double WaitShown() {
        if (!WaitUntil([&] { return WindowLink::Find(tableCaption_); }, 10000)) {
            std::fprintf(stderr, "the client showed no window\n");
            return -1;
        }
        return static_cast<double>(started_.nsecsElapsed()) / 1e6;
    }
    bool WaitLoggedIn() {
        // The hall's receipt of message 0x303 is taken as the sign of a completed login.
        if (WaitUntil([&] { return hall_.CountOf(0x303) >= 1; }, 10000)) return true;
        std::fprintf(stderr, "the client did not log in\n");
        return false;
    }
    int SinceStartMs() const { return static_cast<int>(started_.elapsed()); }
    QProcess& client() { return client_; }
    ScriptedServer& server() { return server_; }

  private:
    // The order matters: folder_ is built from home_ and hall_ from hallCaption_, and members are
    // initialised in the order declared here.
    QTemporaryDir home_;
    QString folder_, hallCaption_, tableCaption_;
    FakeHall hall_;
    ScriptedServer server_;
    QProcess client_;
    QElapsedTimer started_;
};

int demo(QCoreApplication& app, const QString& bin) {
    ClientRun run(bin, true, 0);
    std::printf("scripted server on port %d; the client logs in and waits (close its window to end)\n",
                run.server().port());
    std::fflush(stdout);
    // The event loop runs until the client finishes, which is what ends the demo.
    QObject::connect(&run.client(), &QProcess::finished, &app, [&] { app.quit(); });
    return app.exec();
}

// Start time and memory come from the alternating runs, idle CPU from one further client and empty
// window running side by side. A failed start or login returns 1.
int measure(const QString& bin, int idleSeconds) {
    constexpr int kRuns = 3, kSettleMs = 5000;
    std::vector<double> clientMs, emptyMs, clientMb, emptyMb;
    for (int n = 0; n < kRuns; ++n) {
        const auto [ms, kb] = startEmptyWindow(bin, kSettleMs);
        if (ms < 0) {
            std::fprintf(stderr, "the empty window did not show\n");
            return 1;
        }
        emptyMs.push_back(ms);
        emptyMb.push_back(mb(kb));
        // Lives for this pass of the loop only, so its client is ended before the next empty
        // window is timed.
        ClientRun run(bin, false, n);
        const double shown = run.WaitShown();
        if (shown < 0 || !run.WaitLoggedIn()) return 1;
        clientMs.push_back(shown);
        // Brings the reading to the same age as the empty window's, 5 s after the start, however
        // long the login took.
        pause(std::max(0, kSettleMs - run.SinceStartMs()));
        clientMb.push_back(mb(treeRssKb(run.client().processId())));
    }
    const double cms = median(clientMs), ems = median(emptyMs), cmb = median(clientMb), emb = median(emptyMb);
    std::printf("start, median of %d alternating runs:  client       empty Qt window\n", kRuns);
    std::printf("  window shown after start          %7.0f ms   %7.0f ms   (%.1f x; target 2 x)\n", cms, ems,
                cms / ems);
    std::printf("  resident memory 5 s after start   %7.1f MB   %7.1f MB   (%.1f x; target 2 x)\n", cmb, emb,
                cmb / emb);

    // n is 3 here, after 0 to 2 in the loop, so the captions are new again.
    ClientRun run(bin, false, kRuns);
    if (run.WaitShown() < 0 || !run.WaitLoggedIn()) return 1;
    QProcess empty;
    // Called for the running process it leaves in empty; the returned figures are not used.
    startEmptyWindow(bin, 0, &empty);
    pause(1000); // settle
    const qint64 pid = run.client().processId();
    // The client is charged for the programs it started as well, the empty window for its single
    // process.
    const double cpu0 = treeCpu(pid), empty0 = cpuSeconds(empty.processId());
    QElapsedTimer idle;
    idle.start();
    pause(idleSeconds * 1000);
    const double cpu1 = treeCpu(pid), empty1 = cpuSeconds(empty.processId());
    const double wall = static_cast<double>(idle.elapsed()) / 1000.0;
    empty.kill();
    empty.waitForFinished(3000);
    std::printf("idle connected CPU over %.0f s:      %7.3f %%    %7.3f %%    of one core (target 0.1 %%)\n",
                wall, 100.0 * (cpu1 - cpu0) / wall, 100.0 * (empty1 - empty0) / wall);
    // Counts since this client connected, so it includes those from before the idle period.
    std::printf("keep-alives received:  %d\n", run.server().CountOf(24));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Has to be set before the application object exists.
    QGuiApplication::setAttribute(Qt::AA_Use96Dpi);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The other programs are expected beside this one.
    const QString bin = QCoreApplication::applicationDirPath();
    auto number = [&](const char* option, int fallback) {
        // at > 0 passes over the program's own name and a missing option (-1). An option without a
        // value after it gets the fallback; a value that is no number becomes 0.
        const int at = static_cast<int>(args.indexOf(QLatin1String(option)));
        return at > 0 && at + 1 < args.size() ? args[at + 1].toInt() : fallback;
    };
    // The first match in this order wins when several modes are given.
    if (args.contains(QStringLiteral("--empty-window"))) return emptyWindow(bin);
    if (args.contains(QStringLiteral("--demo"))) return demo(app, bin);
    if (args.contains(QStringLiteral("--play"))) return playBoth(bin, number("--play", 60));
    if (args.contains(QStringLiteral("--measure"))) return measure(bin, number("--idle-seconds", 30));
    std::fprintf(stderr, "usage: tesmor-scripted-server --measure [--idle-seconds N] | --play SECONDS | "
                         "--empty-window | --demo\n");
    return 2;
}
