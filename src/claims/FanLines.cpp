/*
 * Turns the FenInfo bytes of a hand into the text rows of the score window, one list per seat.
 * ShowFanList appends row after row and pads the columns that have nothing to say, so that the
 * rows of the four lists line up. On the way it records the dealing-in seat and the robbed-kong
 * seat in the shared variables below. It does not clear the lists, so a second call adds its rows
 * under the first.
 */
#include "claims/FanLines.h"

#include "claims/Score.h"
#include "link/SmallRoutines.h"
#include "table/SeatRec.h"

#include <QListWidget>
#include <cmath>

int16_t DianPaoFlag = 0;
int16_t DianPaoSeat = 0;
int16_t QiangGangSeat = -1;

// Counts from the own seat, which gives 0: with own index 1 and other index 3 the result is (1 + 4
// - 3) % 4 = 2. The second + 4 and % 4 keep it in 0 to 3 should the first remainder be negative.
int16_t RelSeatOfBit(int bit) {
    const int own = SeatIdx(custom[0].seat);
    const int other = SeatIdx(static_cast<uint8_t>(bit & 0xFF));
    return static_cast<int16_t>(((own + 4 - other) % 4 + 4) % 4);
}

QString AmountText(double v) {
    if (v == 0 || !std::isfinite(v)) return QStringLiteral("0");
    if (v == std::trunc(v)) return QString::number(v, 'f', 0);
    QString s = QString::number(v, 'f', 6);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    // A value such as 0.0000001 prints as 0.000000 and is cut to "0.", so the point has to go as
    // well.
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s;
}

namespace {

// Entries from the command-17 records are frame bytes.
int fen(int seat, int entry) {
    // An entry stored as a negative number comes back as 0 to 255, for example -128 as 128, which
    // the comparisons below need.
    return FenInfo[seat][entry] & 0xFF;
}

void add(int seat, const QString& line) {
    if (QListWidget* l = Score::instance().State[seat]) l->addItem(line);
}

// One row: the seat's own text, and the filler in every other column.
void row(int seat, const QString& own, const QString& others) {
    for (int j = 0; j < 4; ++j)
        add(j, j == seat ? own : others);
}

QString shortest(double v) {
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

} // namespace

namespace Operate {

void ShowFanList() {
    DianPaoFlag = 0;
    DianPaoSeat = 0;

    QString fan;
    for (int i = 0; i < 4; ++i) {
        // Tests run from the highest value down, so a nibble of 12 names only the first pattern.
        // The upper nibble is judged separately: byte 136 has 8 in both halves and gives two
        // names.
        const int low = fen(i, 4) & 15;
        if (low >= 8)
            fan += QStringLiteral("清一色");
        else if (low >= 4)
            fan += QStringLiteral("风一色");
        else if (low >= 1)
            fan += QStringLiteral("一条龙");
        if (fen(i, 4) / 16 >= 8) fan += QStringLiteral("十三幺");
        const int pairs = fen(i, 3) & 15;
        if (pairs >= 8)
            fan += QStringLiteral("三豪华七对");
        else if (pairs >= 4)
            fan += QStringLiteral("超豪华七对");
        else if (pairs >= 2)
            fan += QStringLiteral("豪华七对");
        else if (pairs >= 1)
            fan += QStringLiteral("七对");
    }
    if (fan.isEmpty()) {
        for (int i = 0; i < 4; ++i)
            if (fen(i, 4) == 64) fan = QStringLiteral("屁胡");
    }
    int mult = 0;
    for (int i = 0; i < 4; ++i)
        mult = std::max(mult, fen(i, 47));

    // Fan row.
    for (int i = 0; i < 4; ++i) {
        if (i == WinSeat)
            add(i, QStringLiteral(" ") + fan +
                       (fan.size() == 2 ? QStringLiteral("   ×") : QStringLiteral(" ×")) +
                       QString::number(mult));
        else
            add(i, fen(i, 12) >= 1 ? QStringLiteral(" 杠上炮") : QStringLiteral("    "));
    }
    // Dealer row.
    for (int i = 0; i < 4; ++i)
        add(i, fen(i, 14) == 1 ? QStringLiteral(" 庄家   ×2") : QStringLiteral(" "));
    // Robbed-kong row.
    for (int i = 0; i < 4; ++i) {
        if (fen(i, 10) > 0) {
            add(i, QStringLiteral(" 抢杠 "));
            QiangGangSeat = RelSeatOfBit(fen(i, 10));
        } else {
            add(i, QStringLiteral(" "));
        }
    }
    // Optional rows, present only when some seat qualifies.
    auto any = [](auto pred) {
        for (int i = 0; i < 4; ++i)
            if (pred(i)) return true;
        return false;
    };
    // Each of these optional rows goes into all four lists or none; adding it only for the
    // qualifying seat would shift the rows below out of line.
    if (any([](int i) { return fen(i, 11) == 1; }))
        for (int i = 0; i < 4; ++i)
            add(i, fen(i, 11) == 1 ? QStringLiteral(" 杠开   ×2") : QStringLiteral("  "));
    if (any([](int i) { return fen(i, 15) != 0; })) {
        for (int i = 0; i < 4; ++i) {
            const int n = fen(i, 15);
            // 2^n in full: counts above 14 do not fit the 16-bit power.
            add(i,
                n != 0 ? QStringLiteral(" 扣牌   ×") + shortest(std::ldexp(1.0, n)) : QStringLiteral("    "));
        }
    }
    if (any([](int i) { return fen(i, 16) >= 2; }))
        for (int i = 0; i < 4; ++i)
            add(i, fen(i, 16) >= 2 ? QStringLiteral(" 双八张 ×2") : QStringLiteral("  "));
    for (int i = 0; i < 4; ++i)
        if (fen(i, 73) > 0) row(i, QStringLiteral(" 海捞   ×2"), QString());
    for (int i = 0; i < 4; ++i) {
        // The factor is 4 to the power n, so a count of 2 shows ×16.
        const int n = fen(i, 74);
        if (n > 0)
            row(i,
                QStringLiteral("扣单风") + QString::number(n) + QStringLiteral("个 ×") +
                    shortest(std::pow(4.0, n)),
                QString());
    }
    // Closing rows.
    for (int i = 0; i < 4; ++i)
        add(i, QStringLiteral("  "));
    for (int i = 0; i < 4; ++i)
        add(i, QStringLiteral("--------------------------"));
    // Dealing-in and self-draw rows.
    for (int i = 0; i < 4; ++i) {
        const int kind = fen(i, 6);
        if (kind == 1) {
            DianPaoFlag = -1;
            DianPaoSeat = static_cast<int16_t>(i);
            add(i, QStringLiteral(" 点炮   ×2"));
            // Completes the row in the other columns: with seat 2 dealing in and seat 0 winning,
            // seat 0 gets 吃炮, and seats 1 and 3 get a blank provided their own entry is 0.
            for (int j = 0; j < 4; ++j) {
                if (j != WinSeat && fen(j, 6) == 0) add(j, QString());
                if (j == WinSeat) add(j, QStringLiteral(" 吃炮    "));
            }
        } else if (kind == 2) {
            row(i, QStringLiteral(" 自摸   ×2"), QStringLiteral("    "));
        }
    }
}

} // namespace Operate
