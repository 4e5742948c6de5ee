/*
 * Reads numbers from text in two ways: Val ignores whatever follows the leading number, while
 * TextToNumber rejects it.
 */
#include "link/TextNumber.h"

#include <cmath>

#include <QRegularExpression>

double Val(const QString& s) {
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch m = re.match(s);
    if (!m.hasMatch()) return 0;
    const double v = m.captured(1).toDouble();
    // An overflowing number such as 1e999 counts as 0.
    return std::isfinite(v) ? v : 0.0;
}

std::optional<double> TextToNumber(const QString& s) {
    bool ok = false;
    const double v = s.trimmed().toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
}
