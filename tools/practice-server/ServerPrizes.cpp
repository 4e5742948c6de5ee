// The practice server's goods and prizes: set up beside the table when asked for.
#include "Server.h"

#include <cstdio>

// Start calls this only with a client seat of 0 or more, so the captured seat is a usable index
// for the gold hooks.
bool PracticeServer::StartPrizes(QString* error) {
    PrizePlay::Options o;
    o.ownConfig = !match_; // the match's configuration has the goods too
    o.seed = opt_.table.seed;
    o.clientNick = QString::fromLatin1(opt_.table.clientAccount);
    o.spectator = opt_.table.watch;
    prizes_ = std::make_unique<PrizePlay>(o);
    if (!prizes_->Listen(error)) return false;
    prizes_->toClient = [this](const Wire::Frame& f) {
        if (client_ && client_->state() == QAbstractSocket::ConnectedState)
            client_->write(reinterpret_cast<const char*>(f.data()), Wire::kSize);
    };
    prizes_->say = [](const QString& line) {
        std::fputs(line.toLocal8Bit().constData(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };
    const int seat = opt_.table.clientSeat;
    prizes_->clientGold = [this, seat] { return table_->seat(seat).gold; };
    prizes_->addClientGold = [this, seat](int64_t d) { table_->AddGold(seat, d); };
    // The table calls this once the hand is paid, so clientGold already includes the result;
    // winner is -1 for a drawn hand. The prizes run before the hook that was there, which is the
    // match's when both are on.
    table_->handOver = [this, seat, prev = table_->handOver](int winner) {
        prizes_->HandOver(winner, seat);
        if (prev) prev(winner);
    };
    return true;
}
