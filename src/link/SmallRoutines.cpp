/*
 * Collects independent helpers for bit and power arithmetic, pauses, list and tile text, and the
 * wealth rates in SeatWealthRate. The text helpers measure differently: ListAddWrapped counts
 * display cells through isSingleByte, while PadLeft counts QString characters, so a Chinese
 * character is two cells to the first and one place to the second.
 */
#include "link/SmallRoutines.h"
#include "platform/Gbk.h"

#include "platform/Clock.h"

#include <QListWidget>
#include <QStringEncoder>

int32_t SeatWealthRate[4] = {0, 0, 0, 0};

// Counts the halvings needed to reach 1: 8 goes 4, 2, 1 and gives 3.
uint8_t SeatIdx(uint8_t bit) {
    uint8_t n = 0;
    while (bit > 1) {
        bit /= 2;
        ++n;
    }
    return n;
}

int16_t Pow2(int16_t n) {
    int32_t r = 1;
    // The cap at 14 keeps the result at 16384 or below; 2 to the power 15 would not fit in
    // int16_t.
    for (int i = 0; i < n && i < 14; ++i)
        r *= 2;
    return static_cast<int16_t>(r);
}

void SleepSec(float seconds) {
    Clock::SleepSec(seconds);
}
void WaitSec(float seconds) {
    Clock::WaitSec(seconds);
}

bool isSingleByte(const QString& ch) {
    if (ch.isEmpty()) return true;
    const QChar c = ch.at(0);
    if (c.unicode() < 0x80) return true;
    return Gbk::Encode(QString(c)).size() <= 1;
}

void ListAddWrapped(QListWidget* list, const QString& text, int width) {
    if (!list) return;
    QString t = text;
    const int nul = t.indexOf(QChar(0));
    if (nul >= 0) t.truncate(nul);
    if (t.isEmpty()) return;
    QString line;
    int w = 0;
    for (int i = 0; i < t.size(); ++i) {
        const QString ch = t.mid(i, 1);
        line += ch;
        w += isSingleByte(ch) ? 1 : 2;
        // The width is tested after adding, so a two-cell character can overshoot by one: with
        // width 5, three Chinese characters make a line of 6.
        if (w >= width || i == t.size() - 1) {
            list->addItem(QStringLiteral(" ") + line);
            line.clear();
            w = 0;
        }
    }
}

QString PadLeft(const QString& s, int n) {
    if (s.size() >= n) return s;
    return QString(n - s.size(), QLatin1Char(' ')) + s;
}

QString TileName(int number, int suit) {
    static const char* const kHonours[] = {"东风", "南风", "西风", "北风", "红中", "发财", "白板"};
    switch (suit) {
    case 1:
        if (number >= 1 && number <= 7) return QString::fromUtf8(kHonours[number - 1]);
        return {};
    case 2:
        return QString::number(number) + QStringLiteral("条");
    case 4:
        return QString::number(number) + QStringLiteral("万");
    case 8:
        return QString::number(number) + QStringLiteral("筒");
    default:
        return {};
    }
}

int32_t getMinWealthRate() {
    int32_t m = 0;
    // Seeds m with the first positive rate, since a start of 0 could not be undercut: {0, 30, 10,
    // 0} gives 30 here, then 10 below.
    for (int i = 0; i < 4; ++i) {
        if (SeatWealthRate[i] > 0) {
            m = SeatWealthRate[i];
            break;
        }
    }
    for (int i = 1; i < 4; ++i)
        if (SeatWealthRate[i] > 0 && SeatWealthRate[i] < m) m = SeatWealthRate[i];
    return m;
}

QString TrimSpaces(const QString& s) {
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] == QLatin1Char(' '))
        ++a;
    while (b > a && s[b - 1] == QLatin1Char(' '))
        --b;
    return s.mid(a, b - a);
}
