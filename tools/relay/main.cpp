// tesmor-relay: the video relay of the table clients (src/video/RELAY.md).
#include "Relay.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <cstdio>

// Turns the command line into one configured Relay, then hands the thread to Qt's event loop,
// which drives the relay's sockets. Bad option values exit with 2 before the Relay exists; a
// failed Listen exits with 1.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tesmor-relay"));
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Video relay: pairs the players of a table by name."));
    p.addHelpOption();
    QCommandLineOption port(QStringLiteral("port"), QStringLiteral("TCP port (0 = any free port)."),
                            QStringLiteral("n"), QStringLiteral("8888"));
    QCommandLineOption listen(QStringLiteral("listen"), QStringLiteral("Address to listen on."),
                              QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    QCommandLineOption tickets(QStringLiteral("tickets"),
                               QStringLiteral("File of accepted logins, \"name ticket\" per line."),
                               QStringLiteral("file"));
    p.addOptions({port, listen, tickets});
    p.process(app);

    bool ok = false;
    // toInt gives 0 on failure, and 0 is a valid port, so ok must be tested too: "abc" is
    // rejected, "0" passes.
    const int n = p.value(port).toInt(&ok);
    if (!ok || n < 0 || n > 65535) {
        std::fprintf(stderr, "tesmor-relay: --port wants 0 to 65535\n");
        return 2;
    }
    // Parses literal addresses only, without a name lookup, so "localhost" ends up null.
    const QHostAddress address(p.value(listen));
    if (address.isNull()) {
        std::fprintf(stderr, "tesmor-relay: --listen wants an address\n");
        return 2;
    }
    if (!p.isSet(tickets)) std::fprintf(stderr, "tesmor-relay: no --tickets: every login is refused\n");
    Relay relay;
    if (p.isSet(tickets)) relay.SetTicketFile(p.value(tickets));
    QString error;
    // The range check above keeps this cast lossless; 65536 would wrap to 0.
    if (!relay.Listen(address, quint16(n), &error)) {
        std::fprintf(stderr, "tesmor-relay: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    // Asks the relay for the port, not n: with --port 0 the system picks it.
    std::printf("tesmor-relay on %s:%u\n", address.toString().toLocal8Bit().constData(), relay.port());
    // A piped stdout is buffered and exec() blocks, so a waiting reader would not see the line
    // otherwise.
    std::fflush(stdout);
    return app.exec();
}
