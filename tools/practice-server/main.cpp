// tesmor-practice: a local game server with three computer opponents that starts the table client.
#include "Server.h"
#include "VideoSeat.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <cstdio>

namespace {

// Writes the reason to stderr in the local 8-bit encoding and hands back 2, so that main can
// report and leave in one statement with `return Fail(...)`. The other exit codes come from
// RunComputerOnly, which returns 0, or from the server's Finished signal.
int Fail(const QString& why) {
    std::fprintf(stderr, "tesmor-practice: %s\n", why.toLocal8Bit().constData());
    return 2;
}

// Four computer seats without pauses: how fast the table itself plays.
int RunComputerOnly(Table::Options t, int hands) {
    // The options arrive as a copy, so these overrides stay in this function.
    t.clientSeat = -1;
    t.timeScale = 0;
    // A hand limit of 0 means no limit elsewhere, but the loop below ends only when the table
    // finishes, so 0 becomes 200 here.
    t.hands = hands > 0 ? hands : 200;
    Table table(t);
    QElapsedTimer clock;
    clock.start();
    table.Seat(0);
    // The table gets a made-up time that moves on by one per call, while the real time is measured
    // by `clock`. The hands therefore run as fast as Advance returns.
    int64_t now = 0;
    while (table.phase() != Table::Phase::Finished)
        table.Advance(now++);
    // At least one nanosecond is assumed, so the division below never has a zero divisor. 60e9
    // nanoseconds make a minute: 200 hands in 30 seconds are 0.5 minutes and print as 400 hands
    // per minute.
    double minutes = std::max<qint64>(1, clock.nsecsElapsed()) / 60e9;
    std::printf("computer seats: %d hands, %d wins, %d drawn, %.0f hands per minute\n", table.stats().hands,
                table.stats().wins, table.stats().drawn, table.stats().hands / minutes);
    return 0;
}

// The client watches: it logs in as a spectator of the client seat, which a computer plays, and is told
// of no hall.
void WatchOptions(PracticeServer::Options& o) {
    // These values replace what the command line set, so main calls this after it has read its
    // table and hall options. Even an explicit --hall, --robot or --shuffle gives way to --watch.
    o.table.watch = true;
    o.table.clientAccount = "watcher";
    o.robotClient = false;
    o.hallTitle.clear();
    // The watched player keeps the seat the spectator was sent to.
    o.table.shuffle = false;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tesmor-practice"));
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Practice table with three computer opponents on 127.0.0.1."));
    p.addHelpOption();
    QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the walls (repeatable hands)."),
                            QStringLiteral("n"));
    // The default text "0" lets main parse the value without asking whether the option was given.
    // Options without a default are tested with isSet first.
    QCommandLineOption hands(QStringLiteral("hands"), QStringLiteral("Hands to play; 0 = no limit."),
                             QStringLiteral("n"), QStringLiteral("0"));
    QCommandLineOption robot(
        QStringLiteral("robot"),
        QStringLiteral("Start the client in custom-lobby mode, so that it plays itself."));
    QCommandLineOption noClient(
        QStringLiteral("no-client"),
        QStringLiteral("Serve only; the client is started by hand (needs --ticket)."));
    QCommandLineOption port(QStringLiteral("port"), QStringLiteral("TCP port; 0 = any free port."),
                            QStringLiteral("n"), QStringLiteral("0"));
    QCommandLineOption client(QStringLiteral("client"), QStringLiteral("Path of the client program."),
                              QStringLiteral("path"));
    QCommandLineOption scale(QStringLiteral("time-scale"),
                             QStringLiteral("Multiplies the server's own pauses (0 = none)."),
                             QStringLiteral("x"), QStringLiteral("1"));
    // No default here, because the value used without this option depends on --robot.
    QCommandLineOption seconds(QStringLiteral("seconds"),
                               QStringLiteral("Decision time given to the client (2 to 15)."),
                               QStringLiteral("n"));
    // No default here either: without it the seat follows from the seed.
    QCommandLineOption seat(QStringLiteral("seat"), QStringLiteral("Server seat of the client, 0 to 3."),
                            QStringLiteral("n"));
    QCommandLineOption ticket(QStringLiteral("ticket"),
                              QStringLiteral("Login ticket to accept (with --no-client)."),
                              QStringLiteral("text"));
    QCommandLineOption hall(QStringLiteral("hall"),
                            QStringLiteral("Caption of the hall window the server stands in for."),
                            QStringLiteral("caption"));
    QCommandLineOption shuffle(QStringLiteral("shuffle"),
                               QStringLiteral("Seat the computer players anew between hands."));
    QCommandLineOption noAdverts(QStringLiteral("no-adverts"),
                                 QStringLiteral("Name no advert page in the login reply."));
    QCommandLineOption computer(
        QStringLiteral("computer-only"),
        QStringLiteral("Play four computer seats without pauses and print hands per minute."));
    QCommandLineOption match(
        QStringLiteral("match"),
        QStringLiteral("Also run a one-table match: configuration over HTTP on loopback, sign-up, ranking."));
    QCommandLineOption video(QStringLiteral("video"),
                             QStringLiteral("Start the video relay; a computer seat sends a test pattern."));
    QCommandLineOption videoPort(QStringLiteral("video-port"), QStringLiteral("Port of the video relay."),
                                 QStringLiteral("n"), QStringLiteral("8888"));
    p.addOptions({seed, hands, robot, noClient, port, client, scale, seconds, seat, ticket, hall, computer,
                  shuffle, noAdverts, match, video, videoPort});
    QCommandLineOption watch(QStringLiteral("watch"),
                             QStringLiteral("Four computer seats; the client watches the seat of --seat."));
    p.addOption(watch);
    QCommandLineOption props(QStringLiteral("props"),
                             QStringLiteral("Allow the props plug-in at the table and end each hand with its "
                                            "score message."));
    p.addOption(props);
    QCommandLineOption noPrizes(
        QStringLiteral("no-prizes"),
        QStringLiteral("Leave out the goods, cigarette bets, prize pool and winner lists."));
    p.addOption(noPrizes);
    QCommandLineOption noKoupai(QStringLiteral("no-koupai"),
                                QStringLiteral("No covered tiles: nobody is offered to cover four tiles."));
    QCommandLineOption diceEvery(QStringLiteral("dice-double-every"),
                                 QStringLiteral("About one hand in N doubles by the second dice; 0 never."),
                                 QStringLiteral("n"), QStringLiteral("4"));
    QCommandLineOption arrange(QStringLiteral("arrange"),
                               QStringLiteral("Arranged first hand (tests): robbed-kong."),
                               QStringLiteral("name"));
    p.addOptions({noKoupai, diceEvery, arrange});
    QCommandLineOption cut(QStringLiteral("cut"),
                           QStringLiteral("Close the client's link at random moments of each hand; the "
                                          "seed picks them. Prints each cut and every frame received."),
                           QStringLiteral("seed"));
    p.addOption(cut);
    // Every option has to be added before this call. On --help, an unknown option or a missing
    // value it ends the program itself, so the code below sees only a command line that could be
    // parsed.
    p.process(app);

    // Each number conversion overwrites `ok`, so it is tested before the next one. It starts as
    // true because the seed is converted only when --seed is given.
    bool ok = true;
    PracticeServer::Options o;
    // Without --seed the low 31 bits of the millisecond clock serve as the seed, so each start
    // normally gets other walls.
    o.table.seed = p.isSet(seed) ? p.value(seed).toUInt(&ok)
                                 : uint32_t(QDateTime::currentMSecsSinceEpoch() & 0x7FFFFFFF);
    if (!ok) return Fail(QStringLiteral("--seed wants a number"));
    o.table.hands = p.value(hands).toInt(&ok);
    if (!ok || o.table.hands < 0) return Fail(QStringLiteral("--hands wants a number of 0 or more"));
    o.table.koupai = !p.isSet(noKoupai);
    o.table.diceDoubleEvery = p.value(diceEvery).toInt(&ok);
    if (!ok || o.table.diceDoubleEvery < 0)
        return Fail(QStringLiteral("--dice-double-every wants 0 or more"));
    // An unknown name is refused rather than ignored, so a mistyped test setup doesn't quietly
    // play an ordinary hand.
    if (p.isSet(arrange)) {
        if (p.value(arrange) != QLatin1String("robbed-kong"))
            return Fail(QStringLiteral("--arrange knows robbed-kong"));
        o.table.arrangeRobbedKong = true;
    }
    // Only the options read so far (seed, hands, covered tiles, dice doubling, arranged hand)
    // affect this mode. Those below are neither applied nor checked, so a bad --port goes
    // unnoticed here.
    if (p.isSet(computer)) return RunComputerOnly(o.table, o.table.hands);

    // Set before the decision time and the hall caption below, which both depend on it.
    o.robotClient = p.isSet(robot);
    o.match = p.isSet(match);
    o.prizes = !p.isSet(noPrizes);
    o.startClient = !p.isSet(noClient);
    // The client's start button is spent once the table is seated, so the table starts its first hand by
    // itself; the player's ready button counts from the second hand on.
    o.table.autoStart = true;
    o.table.startCountdown = true;
    o.table.shuffle = p.isSet(shuffle);
    o.table.props = p.isSet(props);
    o.adverts = !p.isSet(noAdverts);
    o.table.robotChatEvery = 8;
    o.table.timeScale = p.value(scale).toDouble(&ok);
    if (!ok || o.table.timeScale < 0) return Fail(QStringLiteral("--time-scale wants a number of 0 or more"));
    // Two seconds are enough when the client plays itself; a person gets eight. An explicit
    // --seconds replaces either value.
    o.table.promptSeconds = o.robotClient ? 2 : 8;
    if (p.isSet(seconds)) {
        o.table.promptSeconds = p.value(seconds).toInt(&ok);
        if (!ok || o.table.promptSeconds < 2 || o.table.promptSeconds > 15)
            return Fail(QStringLiteral("--seconds wants 2 to 15"));
    }
    // The seat follows from the seed, so repeating a seed also repeats the client's place: seed 10
    // gives seat 2, since 10 % 4 = 2. An explicit --seat wins.
    o.table.clientSeat = int(o.table.seed % 4);
    if (p.isSet(seat)) {
        o.table.clientSeat = p.value(seat).toInt(&ok);
        if (!ok || o.table.clientSeat < 0 || o.table.clientSeat > 3)
            return Fail(QStringLiteral("--seat wants 0 to 3"));
    }
    // The range is checked on the int, before the cast to 16 bits, where 65536 would wrap to 0 and
    // so ask for any free port.
    int portNumber = p.value(port).toInt(&ok);
    if (!ok || portNumber < 0 || portNumber > 65535) return Fail(QStringLiteral("--port wants 0 to 65535"));
    o.port = quint16(portNumber);
    if (p.isSet(client)) o.clientPath = p.value(client);
    if (p.isSet(ticket)) o.ticket = p.value(ticket).toLatin1();
    // A client started by hand can only log in with a ticket both sides know beforehand, so an
    // empty one is refused here. When the server starts the client, the ticket may stay empty at
    // this point.
    if (!o.startClient && o.ticket.isEmpty())
        return Fail(QStringLiteral("--no-client needs --ticket, the ticket the client will log in with"));
    o.windowCaption = QString::fromUtf8("Tesmor麻将练习");
    // In robot mode the client keeps the hall caption of its command line; otherwise it looks for the
    // hall under its usual caption.
    o.hallTitle = QString::fromUtf8(o.robotClient ? "Tesmor练习大厅" : "Orvik山庄");
    // Replaces the caption of either mode, but WatchOptions still clears it afterwards.
    if (p.isSet(hall)) o.hallTitle = p.value(hall);

    // The cut seed is separate from the seed of the walls, so the same hands can be played with
    // different cuts.
    if (p.isSet(cut)) {
        o.cut = true;
        o.cutSeed = p.value(cut).toUInt(&ok);
        if (!ok) return Fail(QStringLiteral("--cut wants a seed"));
        if (p.isSet(watch))
            return Fail(QStringLiteral("--cut plays with the client at the table, not --watch"));
    }
    // Has to stay below the option handling above and before the server is built from `o`.
    if (p.isSet(watch)) WatchOptions(o);
    PracticeServer server(o);
    QString error;
    // Declared outside the `if` so that the relay lives on while the event loop runs, and after
    // `server`, so that it is destroyed before it.
    std::unique_ptr<VideoSeat> videoSeat;
    if (p.isSet(video)) {
        const int vp = p.value(videoPort).toInt(&ok);
        if (!ok || vp < 0 || vp > 65535) return Fail(QStringLiteral("--video-port wants 0 to 65535"));
        // The ticket is asked of the server object, not taken from `o`, so the server must be
        // built first. The video side is started before the server, and a failure there ends the
        // program before the server starts.
        videoSeat = std::make_unique<VideoSeat>(VideoSeat::VideoOptions(o, server.ticket(), quint16(vp)));
        if (!videoSeat->Start(&error)) return Fail(error);
    }
    if (!server.Start(&error)) return Fail(error);
    // The code sent with Finished ends the event loop and becomes the return value of exec, and so
    // the exit code of the program.
    QObject::connect(&server, &PracticeServer::Finished, &app, [&](int code) { app.exit(code); });
    return app.exec();
}
