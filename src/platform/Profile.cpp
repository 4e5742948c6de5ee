#include "platform/Profile.h"
#include "platform/Gbk.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <vector>

namespace {

QByteArray toAnsi(const QString& s) {
    return Gbk::Encode(s);
}

QString fromAnsi(const QByteArray& b) {
    return Gbk::Decode(b);
}

bool sameName(const QByteArray& a, const QString& b) {
    return fromAnsi(a).compare(b, Qt::CaseInsensitive) == 0;
}

QByteArray trimmed(const QByteArray& b) {
    int s = 0, e = static_cast<int>(b.size());
    while (s < e && (b[s] == ' ' || b[s] == '\t'))
        ++s;
    while (e > s && (b[e - 1] == ' ' || b[e - 1] == '\t'))
        --e;
    return b.mid(s, e - s);
}

struct Line {
    QByteArray text;                   // without the line end
    std::optional<QByteArray> section; // set for a section header
    std::optional<QByteArray> key;     // set for a key line
    QByteArray value;
};

std::vector<Line> readLines(const QString& file, bool* exists) {
    std::vector<Line> lines;
    QFile f(file);
    *exists = f.open(QIODevice::ReadOnly);
    if (!*exists) return lines;
    const QByteArray all = f.readAll();
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = all.indexOf('\n', start);
        if (end < 0) end = all.size();
        QByteArray t = all.mid(start, end - start);
        if (t.endsWith('\r')) t.chop(1);
        Line l;
        l.text = t;
        const QByteArray tt = trimmed(t);
        if (tt.startsWith('[')) {
            const qsizetype close = tt.indexOf(']');
            l.section = trimmed(tt.mid(1, close < 0 ? tt.size() - 1 : close - 1));
        } else if (const qsizetype eq = t.indexOf('='); eq >= 0) {
            l.key = trimmed(t.left(eq));
            l.value = trimmed(t.mid(eq + 1));
        }
        lines.push_back(std::move(l));
        start = end + 1;
    }
    return lines;
}

// Index of the first header of the section, or -1.
int findSection(const std::vector<Line>& lines, const QString& section) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].section && sameName(*lines[i].section, section)) return static_cast<int>(i);
    return -1;
}

// End (exclusive) of the section whose header is at index h.
int sectionEnd(const std::vector<Line>& lines, int h) {
    size_t i = static_cast<size_t>(h) + 1;
    while (i < lines.size() && !lines[i].section)
        ++i;
    return static_cast<int>(i);
}

int findKey(const std::vector<Line>& lines, int h, const QString& key) {
    const int end = sectionEnd(lines, h);
    for (int i = h + 1; i < end; ++i)
        if (lines[i].key && sameName(*lines[i].key, key)) return i;
    return -1;
}

// A stored value as the reader returns it: one pair of matching quotes removed, cut to size - 1 bytes.
QString valueText(QByteArray v, int size) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    if (size < 1) return QString();
    if (v.size() > size - 1) {
        v.truncate(size - 1);
        // Do not leave half of a double-byte character at the end.
        int lead = 0;
        for (qsizetype i = 0; i < v.size(); ++i) {
            if (lead) {
                lead = 0;
            } else if (static_cast<uint8_t>(v[i]) >= 0x81 && static_cast<uint8_t>(v[i]) <= 0xFE) {
                lead = 1;
            }
        }
        if (lead) v.chop(1);
    }
    return fromAnsi(v);
}

// key = value in the first section of that name, as WriteString writes it, in memory.
void setKey(std::vector<Line>& lines, const QString& section, const QString& key, const QString& value) {
    const int h = findSection(lines, section);
    const int k = h < 0 ? -1 : findKey(lines, h, key);
    Line nl;
    nl.text = toAnsi(key) + '=' + toAnsi(value);
    nl.key = toAnsi(key);
    nl.value = toAnsi(value);
    if (k >= 0) {
        lines[k] = nl;
    } else if (h >= 0) {
        // After the section's last non-empty line.
        int at = sectionEnd(lines, h);
        while (at > h + 1 && trimmed(lines[at - 1].text).isEmpty())
            --at;
        lines.insert(lines.begin() + at, nl);
    } else {
        Line hl;
        hl.text = '[' + toAnsi(section) + ']';
        hl.section = toAnsi(section);
        lines.push_back(hl);
        lines.push_back(nl);
    }
}

bool writeLines(const std::vector<Line>& lines, const QString& file) {
    QByteArray out;
    for (const Line& l : lines) {
        out += l.text;
        out += "\r\n";
    }
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(out);
    return f.commit();
}

} // namespace

namespace Profile {

QString GetString(const QString& section, const QString& key, const QString& def, const QString& file,
                  int size) {
    bool exists = false;
    const std::vector<Line> lines = readLines(file, &exists);
    const int h = findSection(lines, section);
    if (h < 0) return def;
    const int k = findKey(lines, h, key);
    if (k < 0) return def;
    return valueText(lines[k].value, size);
}

std::vector<std::pair<QString, QString>> GetSection(const QString& section, const QString& file, int size) {
    std::vector<std::pair<QString, QString>> out;
    bool exists = false;
    const std::vector<Line> lines = readLines(file, &exists);
    const int h = findSection(lines, section);
    if (h < 0) return out;
    const int end = sectionEnd(lines, h);
    for (int i = h + 1; i < end; ++i)
        if (lines[i].key) out.emplace_back(fromAnsi(*lines[i].key), valueText(lines[i].value, size));
    return out;
}

bool WriteString(const QString& section, const std::optional<QString>& key,
                 const std::optional<QString>& value, const QString& file) {
    bool exists = false;
    std::vector<Line> lines = readLines(file, &exists);
    const int h = findSection(lines, section);
    if (!key) {
        if (h < 0) return true;
        lines.erase(lines.begin() + h, lines.begin() + sectionEnd(lines, h));
        return writeLines(lines, file);
    }
    const int k = h < 0 ? -1 : findKey(lines, h, *key);
    if (!value) {
        if (k < 0) return true;
        lines.erase(lines.begin() + k);
        return writeLines(lines, file);
    }
    setKey(lines, section, *key, *value);
    return writeLines(lines, file);
}

bool WriteSection(const QString& section, const std::vector<std::pair<QString, QString>>& keys,
                  const QString& file) {
    bool exists = false;
    std::vector<Line> lines = readLines(file, &exists);
    for (const auto& [key, value] : keys)
        setKey(lines, section, key, value);
    return writeLines(lines, file);
}

} // namespace Profile
