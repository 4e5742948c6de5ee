// The practice server's match: set up beside the table when --match is given.
#include "Server.h"

#include <cstdio>

// The hooks are set only after Listen has succeeded, so a failed start leaves the table without
// calls into the match.
bool PracticeServer::StartMatch(QString* error) {
    MatchPlay::Options o;
    o.leadSeconds = opt_.matchLeadSeconds;
    o.roundSeconds = opt_.matchRoundSeconds;
    match_ = std::make_unique<MatchPlay>(o);
    if (!match_->Listen(error)) return false;
    // Match frames go straight to the socket, not through WriteToClient: they trigger no cuts, and
    // without a connected link they are dropped.
    match_->toClient = [this](const Wire::Frame& f) {
        if (client_ && client_->state() == QAbstractSocket::ConnectedState)
            client_->write(reinterpret_cast<const char*>(f.data()), Wire::kSize);
    };
    match_->say = [](const QString& line) {
        std::fputs(line.toLocal8Bit().constData(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };
    // Read from the table at each call, because Reseat moves the computer players between seats.
    match_->seats = [this] {
        std::array<MatchPlay::Seat, 4> all;
        for (int i = 0; i < 4; ++i) {
            const Table::SeatState& s = table_->seat(i);
            all[size_t(i)] = {s.account, s.nick, s.total, i == opt_.table.clientSeat};
        }
        return all;
    };
    match_->betweenHands = [this] { return table_->phase() == Table::Phase::Waiting; };
    match_->reseat = [this] { table_->SeatAgain(); };
    // Called at the very start of StartHand, before the hand number rises and the old hands are
    // cleared.
    table_->beforeHand = [this] { match_->BeforeHand(); };
    // The prizes may watch the hands too: each keeps the other's hook.
    table_->handOver = [this, prev = table_->handOver](int winner) {
        if (prev) prev(winner);
        match_->HandOver();
    };
    return true;
}
