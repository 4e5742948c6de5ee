// The practice server's match: set up beside the table when --match is given.
#include "Server.h"

#include <cstdio>

bool PracticeServer::StartMatch(QString* error) {
    MatchPlay::Options o;
    o.clientNick = QString::fromLatin1(opt_.table.clientAccount);
    match_ = std::make_unique<MatchPlay>(o);
    if (!match_->Listen(error)) return false;
    match_->toClient = [this](const Wire::Frame& f) {
        if (client_ && client_->state() == QAbstractSocket::ConnectedState)
            client_->write(reinterpret_cast<const char*>(f.data()), Wire::kSize);
    };
    match_->say = [](const QString& line) {
        std::fputs(line.toLocal8Bit().constData(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };
    return true;
}
