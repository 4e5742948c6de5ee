/*
 * Runs one practice table behind a loopback TCP listener. Start opens the port, sets up the
 * optional match, prizes, hall window and advert pages, and launches the client process last. A
 * link waits in pending_ until Admit accepts its first frame and makes it client_; its later
 * frames go past the leave check, the match and the prizes before they reach the table. Table
 * frames return through the toClient hook. A timer drives the table's clock, and Finish, reached
 * from the leave frame, the client's exit or a finished table, adds up the faults and emits the
 * exit code once.
 */
#include "Server.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <csignal>
#include <cstdio>
#include <sys/prctl.h>

namespace {

// The flush matters when stdout is a pipe or a file: the C library then buffers whole blocks, and
// a reader would see the lines late.
void Out(const QString& line) {
    std::fputs(line.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void Err(const QString& line) {
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

} // namespace

// Sixteen bytes become 32 hexadecimal digits, so a ticket never holds the "$" that separates the
// fields of the client's command line.
QByteArray FreshTicket() {
    QByteArray raw(16, '\0');
    for (char& c : raw)
        c = char(QRandomGenerator::system()->generate() & 0xFF);
    return raw.toHex();
}

PracticeServer::PracticeServer(const Options& options, QObject* parent) : QObject(parent), opt_(options) {
    // Cuts draw from their own generator, so they do not shift the table's random sequence for a
    // given seed.
    cutRng_.seed(opt_.cutSeed);
    // A person at the table has no chow button; the client's computer player chows.
    opt_.table.clientChows = opt_.robotClient;
    if (opt_.cut) {
        // The seat waits for the player, who also needs the time of a reconnect before the ready.
        opt_.table.holdSeat = true;
        opt_.table.readyWaitMs += 30000;
    }
    // Settled once here, because ClientCommandLine hands the ticket out and Admit compares against
    // the same value later.
    if (opt_.ticket.isEmpty()) opt_.ticket = FreshTicket();
    if (opt_.clientPath.isEmpty())
        opt_.clientPath =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tesmor-table"));
    // The table keeps its own copy of these options, so changes to opt_.table have to be made
    // above this line.
    table_ = std::make_unique<Table>(opt_.table);
    // False means the client never gets the frame. The table then hears of it through
    // ClientMissed, the same call it makes itself while no client is linked.
    table_->toClient = [this](const Wire::Frame& f) {
        if (!WriteToClient(f)) table_->ClientMissed(f);
    };
    table_->say = Out;
    table_->warn = Err;
    connect(&listener_, &QTcpServer::newConnection, this, &PracticeServer::OnConnection);
    connect(&tick_, &QTimer::timeout, this, &PracticeServer::OnTick);
    connect(&process_, &QProcess::finished, this, &PracticeServer::OnClientFinished);
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    // The client goes when the server goes, however the server ends.
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    clock_.start();
}

PracticeServer::~PracticeServer() {
    // Links closing now must not call back into a server that is being taken apart.
    finishing_ = true;
    // The logged-in link is in pending_ too, so this loop covers it. Disconnecting comes before
    // abort, which emits disconnected at once: OnDisconnected would otherwise queue a second
    // deletion of the socket.
    for (QTcpSocket* s : pending_.keys()) {
        s->disconnect(this);
        s->abort();
        delete s;
    }
    pending_.clear();
    client_ = nullptr;
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        // Three seconds to leave after SIGTERM, then SIGKILL. A finished signal emitted inside
        // these waits ends in OnClientFinished, which returns because finishing_ is set.
        if (!process_.waitForFinished(3000)) process_.kill();
        process_.waitForFinished(1000);
    }
}

// Zero until Start has opened the listener; with port 0 in the options it is then the port the
// system picked.
quint16 PracticeServer::port() const {
    return listener_.serverPort();
}

QString PracticeServer::ClientCommandLine() const {
    if (opt_.table.watch) return WatchCommandLine();
    // Fields: name, ticket, host, port, room title, connection mode (0 direct), proxy host, port, user,
    // password, custom lobby (1 = the client plays itself), hall caption, window caption, props switch,
    // props argument, and with a match the match whose table this is; every field ends in "$".
    QStringList f;
    // Empty fields keep their "$", since the client tells fields apart by position: the direct
    // mode and the four proxy fields come out as "0$$0$$$". The port is read from the listener, so
    // the line is valid only after Start has begun listening.
    f << QString::fromLatin1(opt_.table.clientAccount) << QString::fromLatin1(opt_.ticket)
      << QStringLiteral("127.0.0.1") << QString::number(port()) << opt_.roomTitle << QStringLiteral("0")
      << QString() << QStringLiteral("0") << QString() << QString()
      << QString::fromLatin1(opt_.robotClient ? "1" : "0") << opt_.hallTitle << opt_.windowCaption
      << QString::fromLatin1(opt_.table.props ? "1" : "0") << QStringLiteral("0");
    if (opt_.match) f << QString::number(MatchPlay::kMatchId);
    return f.join(QLatin1Char('$')) + QLatin1Char('$');
}

bool PracticeServer::Start(QString* error) {
    if (!listener_.listen(QHostAddress::LocalHost, opt_.port)) {
        if (error) *error = listener_.errorString();
        return false;
    }
    // The match comes before the prizes: StartPrizes looks at match_ to decide whether it needs
    // its own configuration, and wraps the handOver hook the match has set.
    if (opt_.match && !StartMatch(error)) return false;
    if (opt_.prizes && opt_.table.clientSeat >= 0 && !StartPrizes(error)) return false;
    tick_.start(20);
    if (opt_.table.clientSeat < 0) {
        // Four computer seats: nothing to wait for.
        table_->Seat(Now());
        return true;
    }
    Out(QStringLiteral("practice server on 127.0.0.1:%1, seed %2, client seat %3")
            .arg(port())
            .arg(opt_.table.seed)
            .arg(opt_.table.clientSeat));
    if (!opt_.hallTitle.isEmpty()) {
        // The hall's window must exist before the client looks for it.
        hall_ = std::make_unique<HallStandIn>(opt_.hallTitle);
        if (!hall_->listening()) {
            if (error) *error = QStringLiteral("cannot own the hall caption %1").arg(opt_.hallTitle);
            return false;
        }
    }
    // Must precede process_.start, which is when the environment prepared there is handed to the
    // client.
    if (!StartAdverts(error)) return false;
    if (opt_.startClient) {
        process_.start(opt_.clientPath, {ClientCommandLine()});
        // This wait does not run the event loop. A client that connects early stays in the listen
        // queue until Start has returned and OnConnection can run.
        if (!process_.waitForStarted(10000)) {
            if (error)
                *error = QStringLiteral("cannot start the client %1: %2")
                             .arg(opt_.clientPath, process_.errorString());
            return false;
        }
    }
    return true;
}

bool PracticeServer::StartAdverts(QString* error) {
    if (!opt_.adverts) return true;
    adverts_ = std::make_unique<AdvertPages>();
    if (!adverts_->Start(error)) return false;
    if (!opt_.startClient) return true;
    const QString home = adverts_->ClientHome(error);
    if (home.isEmpty()) return false;
    AdvertPages::CopyClientData(opt_.clientPath, home);
    QProcessEnvironment env = process_.processEnvironment();
    // A process environment that was never set reads as empty. Inserting into it directly would
    // start the client with TESMOR_HOME and no other variable.
    if (env.isEmpty()) env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TESMOR_HOME"), home);
    process_.setProcessEnvironment(env);
    return true;
}

void PracticeServer::OnConnection() {
    while (QTcpSocket* s = listener_.nextPendingConnection()) {
        // The logged-in link counts towards the four, so beside a playing client three more links
        // can wait for a login and the next one is dropped.
        if (finishing_ || pending_.size() >= 4) {
            s->abort();
            s->deleteLater();
            continue;
        }
        pending_.insert(s, QByteArray());
        connect(s, &QTcpSocket::readyRead, this, [this, s] { OnData(s); });
        connect(s, &QTcpSocket::disconnected, this, [this, s] { OnDisconnected(s); });
        // A link that does not log in soon is closed.
        QTimer::singleShot(loginWaitMs_, s, [this, s] {
            if (s != client_) s->abort();
        });
    }
}

bool PracticeServer::Admit(QTcpSocket* s, const Wire::Frame& f) {
    // The first frame of a link must log in with the name and ticket this server issued: a login once,
    // a reconnect after that (which replaces a link the server may not yet have seen fail).
    Wire::Login login;
    // Comparing with seated_ makes the kind of login depend on the state: before seating only a
    // plain login passes, afterwards only a reconnect.
    bool ok = Wire::ReadLogin(f, login) && login.name == opt_.table.clientAccount &&
              login.ticket == opt_.ticket && login.reconnect == seated_;
    if (!ok) {
        Err(QStringLiteral("refused a login on the practice table"));
        Wire::Frame r = f[3] == Wire::kReconnect ? Wire::ReconnectReply(false) : Wire::LoginReply(false, 0);
        s->write(reinterpret_cast<const char*>(r.data()), Wire::kSize);
        // Unlike abort, this sends what is already written before closing, so the client still
        // reads the refusal.
        s->disconnectFromHost();
        return false;
    }
    // client_ is cleared first because abort emits disconnected at once, and OnDisconnected would
    // count the replaced link as dropped. The table must hear "unlinked" too: it ignores a second
    // "linked" in a row and would not begin a rejoin.
    if (client_) {
        QTcpSocket* old = client_;
        client_ = nullptr;
        table_->SetClientLinked(false, Now());
        old->abort();
    }
    client_ = s;
    cutLink_ = nullptr;
    ++linkNo_;
    if (login.reconnect) ++reconnects_;
    Wire::Frame reply = login.reconnect ? Wire::ReconnectReply(true)
                                        : Wire::LoginReply(true, opt_.table.promptSeconds,
                                                           adverts_ ? adverts_->Address() : QByteArray());
    // Written before the table learns of the link, so the login reply is the first frame the
    // client reads.
    s->write(reinterpret_cast<const char*>(reply.data()), Wire::kSize);
    table_->SetClientLinked(true, Now());
    if (match_) match_->Start(Now());
    if (prizes_ && !login.reconnect) prizes_->Start();
    // Seated only after SetClientLinked, so the seating frames already have a link to go to. A
    // reconnect skips this and is served by the table's rejoin.
    if (!seated_) {
        seated_ = true;
        table_->Seat(Now());
    }
    return true;
}

void PracticeServer::OnData(QTcpSocket* s) {
    if (!pending_.contains(s)) return;
    pending_[s].append(s->readAll());
    // TCP keeps no frame borders: one read may bring half a frame or several, and the rest stays
    // buffered. The link is looked up again on each pass because handling a frame can remove it.
    while (pending_.contains(s) && pending_[s].size() >= Wire::kSize) {
        QByteArray& buf = pending_[s];
        Wire::Frame f;
        std::copy_n(reinterpret_cast<const uint8_t*>(buf.constData()), Wire::kSize, f.begin());
        // Taken out before any handler runs, since buf refers into the hash and must not be used
        // once a handler has changed it.
        buf.remove(0, Wire::kSize);
        if (s != client_) {
            if (!Admit(s, f)) {
                pending_.remove(s);
                return;
            }
            continue;
        }
        if (f[3] == Wire::kContinue && Wire::Low(f, 0) == 0 && Wire::Low(f, 1) == 0 && Wire::Low(f, 2) == 0 &&
            Wire::Low(f, 3) == 0) {
            // The leave frame: the player left the practice table, which ends the practice.
            Out(QStringLiteral("the player left the table"));
            Finish();
            return;
        }
        if (opt_.cut) LogReceived(f);
        // The match and then the prizes are asked first; a frame one of them takes never reaches
        // the table.
        if (match_ && match_->FromClient(f, Now())) continue;
        if (prizes_ && prizes_->FromClient(f)) continue;
        table_->FromClient(f, Now());
    }
}

void PracticeServer::OnDisconnected(QTcpSocket* s) {
    pending_.remove(s);
    if (s == client_) {
        client_ = nullptr;
        // A link the server cut itself is expected to close and is no fault; any other loss of the
        // logged-in link counts as dropped. After Finish neither matters.
        const bool cut = s == cutLink_;
        cutLink_ = nullptr;
        if (cut && !finishing_) {
            table_->SetClientLinked(false, Now()); // the client reconnects by itself
        } else if (!finishing_) {
            ++faults_.dropped;
            Err(QStringLiteral("the client's link was lost"));
            table_->SetClientLinked(false, Now());
        }
    }
    s->deleteLater();
}

void PracticeServer::OnTick() {
    if (match_) match_->Advance(Now());
    table_->Advance(Now());
    if (table_->phase() == Table::Phase::Finished && !finishing_ && WatchShownToTheEnd()) Finish();
}

// Only an exit ahead of Finish is a fault: after the leave frame finishing_ is already set when
// the process ends.
void PracticeServer::OnClientFinished() {
    if (finishing_) return;
    ++faults_.clientExit;
    Err(QStringLiteral("the client ended"));
    Finish();
}

QString PracticeServer::FinalLine() const {
    const Table::Stats& s = table_->stats();
    return QStringLiteral("practice: hands %1, wins %2, drawn %3, claims %4, refused %5, unanswered %6, "
                          "missing ready %7, dropped %8, client exit %9")
        .arg(s.hands)
        .arg(s.wins)
        .arg(s.drawn)
        .arg(s.claims)
        .arg(s.refused)
        .arg(s.unanswered)
        .arg(s.missingReady)
        .arg(faults_.dropped)
        .arg(faults_.clientExit);
}

void PracticeServer::Finish() {
    if (finishing_) return;
    // Set before the wait below, which can emit the process's finished signal and lead back here;
    // the guard keeps Finished from being emitted twice.
    finishing_ = true;
    tick_.stop();
    if (opt_.table.watch) Out(WatchLine());
    Out(FinalLine());
    const Table::Stats& s = table_->stats();
    // Wins and drawn hands are no faults. A single refused frame or lost link is enough for exit
    // code 1.
    int faults = s.refused + s.unanswered + s.missingReady + faults_.dropped + faults_.clientExit;
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(3000)) process_.kill();
    }
    emit Finished(faults == 0 ? 0 : 1);
}
