/*
 * Saves the settlement sheet of a finished hand to a text file and later puts it back on the Score
 * window. Writer and reader build their key names with the same small helpers, so a key changed
 * there stays matched on both sides. Names and list lines are escaped when saved and unescaped
 * when loaded. Saving gathers the whole section before writing it, and loading checks each number
 * before it serves as a picture index, a line count or a colour.
 */
#include "claims/HandRecord.h"
#include "claims/OperateSettle.h"

#include "claims/Score.h"
#include "dispatch/MsgDecode.h"
#include "link/TextNumber.h"
#include "link/classIniFile.h"
#include "platform/Profile.h"
#include "platform/ProgramFolder.h"
#include "platform/ResImage.h"
#include "table/Image_Resource.h"

#include <QLabel>
#include <QListWidget>
#include <cmath>

namespace {

QString section(int16_t juNum) {
    return QStringLiteral("juNum:") + QString::number(juNum);
}
QString nameKey(int i) {
    return QStringLiteral("name( %1 )").arg(i);
}
QString avatarKey(int i) {
    return QStringLiteral("PicIndex( %1 )").arg(i);
}
QString countKey(int j) {
    return QStringLiteral("count( %1 )").arg(j);
}
QString lineKey(int j, int k) {
    return countKey(j) + QStringLiteral("( %1 )").arg(k);
}
QString colourKey(int j) {
    return countKey(j) + QStringLiteral(" ForeColor");
}

constexpr QChar kEsc = QLatin1Char('\\');

} // namespace

QString HandRecordPath() {
    return ProgramFolder::File(QStringLiteral("info.qv"));
}

// Doubling the backslash keeps the mapping reversible: a text that really holds a backslash
// followed by n comes back as those two characters and not as a line feed.
QString EscapeRecordValue(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        if (c == kEsc)
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QChar(0))
            out += QStringLiteral("\\0");
        else
            out += c;
    }
    // The profile reader takes a value in matching quotes as the text between them.
    if (out.startsWith(QLatin1Char('"')) || out.startsWith(QLatin1Char('\''))) out.prepend(kEsc);
    return out;
}

// A backslash before r, n or 0 gives the control character; before another character it gives that
// character, which undoes both the doubled backslash and the escaped leading quote.
QString UnescapeRecordValue(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        // A lone backslash at the very end has no partner and is kept as it stands.
        if (s[i] != kEsc || i + 1 >= s.size()) {
            out += s[i];
            continue;
        }
        const QChar n = s[++i];
        if (n == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else if (n == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (n == QLatin1Char('0'))
            out += QChar(0);
        else
            out += n;
    }
    return out;
}

void SaveScoreRecord(int16_t juNum) {
    // The hand's keys are collected and written with one write of the file.
    std::vector<std::pair<QString, QString>> keys;
    Score& s = Score::instance();
    for (int i = 0; i < 4; ++i) {
        keys.emplace_back(nameKey(i), EscapeRecordValue(ScoreIcons[i].name));
        keys.emplace_back(avatarKey(i), EscapeRecordValue(ScoreIcons[i].PicIndex));
    }
    for (int j = 0; j < 8; ++j) {
        QListWidget* l = s.State[j];
        // A list that does not exist is saved with count 0, because LoadScoreRecord takes a
        // missing count key as the end of the record.
        const int n = l ? l->count() : 0;
        keys.emplace_back(countKey(j), QString::number(n));
        for (int k = 0; k < n; ++k)
            keys.emplace_back(lineKey(j, k), EscapeRecordValue(l->item(k)->text()));
    }
    for (int j = 0; j < 4; ++j)
        keys.emplace_back(colourKey(j), QString::number(ListForeColor(s.State[j])));
    Profile::WriteSection(section(juNum), keys, HandRecordPath());
}

void LoadScoreRecord(int16_t juNum) {
    if (juNum == 0) return;
    classIniFile file;
    file.INIFileName_Let(HandRecordPath());
    const IniSection ini = file.GetIniSection(section(juNum)); // one read, however many lines
    Score& s = Score::instance();
    for (int i = 0; i < 4; ++i) {
        if (s.ID[i]) s.ID[i]->setText(UnescapeRecordValue(ini.Get(nameKey(i))));
        const QString pic = ini.Get(avatarKey(i));
        if (!pic.isEmpty()) {
            // Only an index the sheet can have written picks an avatar.
            const double p = Val(pic);
            if (p >= 0 && p <= 19 && p == std::trunc(p)) {
                const int id = static_cast<int>(Val(ResAvatar[static_cast<int>(p)]));
                Image_Resource::LoadResPicture(id, QStringLiteral("GIF"), s.Tou[i]);
            }
        }
    }
    // The colours are reset before the lists are read, so a record that breaks off at a missing
    // count does not keep the colours of the sheet shown before.
    for (int i = 0; i < 4; ++i) {
        SetListForeColor(s.State[i], 0);
        SetLabelForeColor(s.ID[i], 255);
    }
    for (int j = 0; j < 8; ++j) {
        const QString c = ini.Get(countKey(j));
        if (c.isEmpty()) return;
        QListWidget* l = s.State[j];
        if (!l) continue;
        // A count no sheet can have is taken as no lines.
        const double v = Val(c);
        const int n = v >= 0 && v <= 100000 ? static_cast<int>(v) : 0;
        while (l->count() < n)
            l->addItem(QStringLiteral(" "));
        while (l->count() > n)
            delete l->takeItem(l->count() - 1);
        for (int k = 0; k < n; ++k) {
            const QString line = UnescapeRecordValue(ini.Get(lineKey(j, k)));
            l->item(k)->setText(line.isEmpty() ? QStringLiteral(" ") : line);
        }
    }
    for (int j = 0; j < 4; ++j) {
        const double v = Val(ini.Get(colourKey(j)));
        const double r = std::nearbyint(v);
        // A saved value outside 0..0xFFFFFF falls back to colour 0.
        SetListForeColor(s.State[j], r >= 0 && r <= 0xFFFFFF ? static_cast<int32_t>(r) : 0);
    }
}
