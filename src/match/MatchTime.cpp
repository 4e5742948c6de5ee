// Time texts of the match side: durations, the server calendar's clock texts and "hh:mm:ss".
#include "match/Mod_Match.h"

#include <QDateTime>
#include <QTimeZone>

namespace Mod_Match {

// Turns n into a duration text with the zero parts left out: 3725 gives "1小时2分5秒" and 3605 gives
// "1小时5秒". With dateFlag set, n is a moment, not a length.
QString TimeNumToStr(int64_t n, bool dateFlag) {
    if (dateFlag) {
        // The server's seconds as they stand: no time-zone shift.
        const QDateTime t = QDateTime::fromSecsSinceEpoch(n, Qt::UTC);
        return t.toString(G_MatchType == 1 ? QStringLiteral("hh:mm:ss") : QStringLiteral("MM-dd hh:mm:ss"));
    }
    const int64_t days = n / 86400;
    const int64_t r = n % 86400;
    QString s;
    if (r < 1) {
        s = QStringLiteral("0秒");
    } else if (r < 3600) {
        if (r >= 60) s += QString::number(r / 60) + QStringLiteral("分");
        if (r % 60 >= 1) s += QString::number(r % 60) + QStringLiteral("秒");
    } else {
        s = QString::number(r / 3600) + QStringLiteral("小时");
        const int64_t m = r % 3600;
        if (m >= 60) s += QString::number(m / 60) + QStringLiteral("分");
        if (m % 60 >= 1) s += QString::number(m % 60) + QStringLiteral("秒");
    }
    // Days go in front of whatever the rest gave, so exactly 86400 reads "1天0秒"; a negative n has
    // no positive days or rest and reads "0秒".
    if (days > 0) s = QString::number(days) + QStringLiteral("天") + s;
    return s;
}

// Hours are not wrapped at a day: 90000 gives "25:00:00". Anything below 1 gives zeros.
QString SecondsToHMS(int32_t s) {
    if (s < 1) return QStringLiteral("00:00:00");
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return two(s / 3600) + QLatin1Char(':') + two((s % 3600) / 60) + QLatin1Char(':') + two(s % 60);
}

} // namespace Mod_Match
