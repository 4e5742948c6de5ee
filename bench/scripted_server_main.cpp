// The scripted server as a program.
//   --measure: starts the real client against it, then prints the time to the shown window, the CPU the
//              idle connected client uses over 30 s (--idle-seconds N) beside that of an empty Qt window
//              measured at the same time, and its resident memory.
//   --empty-window: only shows an empty Qt window (the figure the idle client is compared with).
//   --demo:    starts the client on the desktop as the hall would and answers its login; runs until the
//              client ends.
#include "platform/Profile.h"
#include "platform/WindowLink.h"
#include "support/FakeHall.h"
#include "support/FrameBuilder.h"
#include "support/ScriptedServer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <cstdio>
#include <unistd.h>

namespace {

double cpuSeconds(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray s = f.readAll();
    const QList<QByteArray> parts = s.mid(s.lastIndexOf(')') + 2).split(' ');
    if (parts.size() < 13) return 0;
    const double ticks = parts[11].toDouble() + parts[12].toDouble(); // utime, stime
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long rssKb(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:")) return l.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

int emptyWindow(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.resize(1040, 796);
    w.show();
    return app.exec();
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]) == "--empty-window") return emptyWindow(argc, argv);
    QGuiApplication::setAttribute(Qt::AA_Use96Dpi);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool demo = args.contains(QStringLiteral("--demo"));
    const QString bin = QCoreApplication::applicationDirPath();

    QTemporaryDir home;
    const QString folder = demo ? bin : home.path();
    const QString hallCaption =
        demo ? QStringLiteral("Orvik山庄") : QStringLiteral("MeasureHall-%1").arg(getpid());
    const QString tableCaption =
        demo ? QStringLiteral("Tesmor麻将") : QStringLiteral("MeasureTable-%1").arg(getpid());
    if (!demo) {
        const QString ini = home.filePath(QStringLiteral("settings.ini"));
        Profile::WriteString(QStringLiteral("settings"), QStringLiteral("HallCaption"), hallCaption, ini);
        Profile::WriteString(QStringLiteral("settings"), QStringLiteral("TableCaption"), tableCaption, ini);
    }

    FakeHall hall(hallCaption);
    ScriptedServer server;
    server.When(18, {FrameBuilder::Make(18, 1, {0, 0, 0, 1})});

    QProcess client;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TESMOR_HOME"), folder);
    if (!demo) env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    client.setProcessEnvironment(env);
    client.setProcessChannelMode(QProcess::ForwardedChannels);
    const QString line = QStringLiteral("player1$demo-ticket$127.0.0.1$%1$练习房间$0$$0$$$0$%2$$0$0$")
                             .arg(server.port())
                             .arg(hallCaption);
    QElapsedTimer started;
    started.start();
    client.start(bin + QStringLiteral("/tesmor-table"), {line});
    if (!client.waitForStarted(5000)) {
        std::fprintf(stderr, "cannot start %s/tesmor-table\n", qPrintable(bin));
        return 1;
    }

    if (demo) {
        std::printf("scripted server on port %d; the client logs in and waits (close its window to end)\n",
                    server.port());
        std::fflush(stdout);
        QObject::connect(&client, &QProcess::finished, &app, [&] { app.quit(); });
        return app.exec();
    }

    // The window link comes up right after the window is shown.
    if (!WaitUntil([&] { return WindowLink::Find(tableCaption); }, 10000)) {
        std::fprintf(stderr, "the client showed no window\n");
        return 1;
    }
    const double shownMs = static_cast<double>(started.nsecsElapsed()) / 1e6;
    if (!WaitUntil([&] { return hall.CountOf(0x303) >= 1; }, 10000)) {
        std::fprintf(stderr, "the client did not log in\n");
        return 1;
    }
    const int at = static_cast<int>(args.indexOf(QStringLiteral("--idle-seconds")));
    const int idleSeconds = at > 0 && at + 1 < args.size() ? args[at + 1].toInt() : 30;
    QProcess empty;
    empty.setProcessEnvironment(env);
    empty.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--empty-window")});
    empty.waitForStarted(5000);
    WaitUntil([] { return false; }, 1000); // settle
    const qint64 pid = client.processId();
    const double cpu0 = cpuSeconds(pid), empty0 = cpuSeconds(empty.processId());
    QElapsedTimer idle;
    idle.start();
    WaitUntil([] { return false; }, idleSeconds * 1000);
    const double cpu1 = cpuSeconds(pid), empty1 = cpuSeconds(empty.processId());
    const double wall = static_cast<double>(idle.elapsed()) / 1000.0;
    empty.kill();
    empty.waitForFinished(3000);
    const long rss = rssKb(pid);

    std::printf("start to shown window: %.0f ms (limit 300)\n", shownMs);
    std::printf(
        "idle connected CPU:    %.3f %% of one core over %.0f s (goal 0.1); empty Qt window %.3f %%\n",
        100.0 * (cpu1 - cpu0) / wall, wall, 100.0 * (empty1 - empty0) / wall);
    std::printf("resident memory:       %.1f MB (limit 120)\n", static_cast<double>(rss) / 1024.0);
    std::printf("keep-alives received:  %d\n", server.CountOf(24));
    client.kill();
    client.waitForFinished(3000);
    return 0;
}
