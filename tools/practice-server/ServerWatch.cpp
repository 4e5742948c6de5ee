// The practice server with a spectator: the client watches one seat of four computer players.
#include "Server.h"

namespace {
// The spectator's client runs somewhat behind the table; the practice ends once it has shown the last hand.
constexpr int64_t kLastHandShownMs = 12000;
} // namespace

QString PracticeServer::WatchCommandLine() const {
    // A spectator's line: name, ticket, host, port and room title, each ended by "$", then the user number
    // of the watched player (no "$" at the end).
    QStringList f;
    f << QString::fromLatin1(opt_.table.clientAccount) << QString::fromLatin1(opt_.ticket)
      << QStringLiteral("127.0.0.1") << QString::number(port()) << opt_.roomTitle;
    return f.join(QLatin1Char('$')) + QLatin1Char('$') + QString::number(1000 + opt_.table.clientSeat);
}

bool PracticeServer::WatchShownToTheEnd() {
    if (!opt_.table.watch || !client_) return true;
    if (watchFinishedAt_ < 0) watchFinishedAt_ = Now();
    return Now() - watchFinishedAt_ >= kLastHandShownMs;
}

QString PracticeServer::WatchLine() const {
    const Table::WatchCounts& w = table_->watchCounts();
    return QStringLiteral("watch: seat %1, %2, spectator frames %3, keep-alives %4, others %5")
        .arg(opt_.table.clientSeat)
        .arg(w.joinedUnderWay ? QStringLiteral("joined a hand under way")
                              : QStringLiteral("joined between hands"))
        .arg(w.frames)
        .arg(w.keepAlives)
        .arg(w.others);
}
