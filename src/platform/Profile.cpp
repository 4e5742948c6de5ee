#include "platform/Profile.h"
#include "platform/Gbk.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cstdio>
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

// The lines of the file. *usable is false when something other than a regular file within the cap
// stands at the name (a FIFO, a device, a folder, a larger file, one we may not read): it reads as
// empty, and a write refuses it rather than write through it or replace what it could not read.
std::vector<Line> readLines(const QString& file, bool* usable) {
    std::vector<Line> lines;
    QByteArray all;
    const SafeFile::Found found = SafeFile::Read(file, Profile::kMaxFileBytes, &all);
    *usable = found != SafeFile::Found::Other;
    if (found != SafeFile::Found::File) return lines;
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

bool isAscii(QByteArrayView b) {
    for (char c : b)
        if (static_cast<uint8_t>(c) >= 0x80) return false;
    return true;
}

bool isAscii(QStringView s) {
    for (QChar c : s)
        if (c.unicode() >= 0x80) return false;
    return true;
}

// The key lines of one section by name, for many look-ups. Positions count the section's lines where
// they stand, then the keys added after its last non-empty line. An ASCII name decodes to itself and
// compares without case as its lower-case bytes; other names are compared one by one, as findKey does.
class SectionIndex {
  public:
    SectionIndex(const std::vector<Line>& lines, int h) {
        const int end = sectionEnd(lines, h);
        insertAt_ = end;
        while (insertAt_ > h + 1 && trimmed(lines[static_cast<size_t>(insertAt_ - 1)].text).isEmpty())
            --insertAt_;
        for (int i = h + 1; i < end; ++i)
            if (lines[static_cast<size_t>(i)].key) add(*lines[static_cast<size_t>(i)].key, i);
    }
    int insertAt() const { return insertAt_; }
    void add(const QByteArray& name, int at) {
        if (isAscii(name)) {
            const QByteArray lower = name.toLower();
            if (!ascii_.contains(lower)) ascii_.insert(lower, at);
        } else
            other_.emplace_back(name, at);
    }
    // Position of the first key line of that name, or -1.
    int find(const QString& key) const {
        int best = -1;
        const auto take = [&best](int at) {
            if (best < 0 || at < best) best = at;
        };
        if (isAscii(QStringView(key))) {
            if (const auto it = ascii_.constFind(key.toLatin1().toLower()); it != ascii_.cend()) take(*it);
        } else {
            for (auto it = ascii_.cbegin(); it != ascii_.cend(); ++it)
                if (sameName(it.key(), key)) take(*it);
        }
        for (const auto& [name, at] : other_)
            if ((best < 0 || at < best) && sameName(name, key)) take(at);
        return best;
    }

  private:
    int insertAt_ = 0;
    QHash<QByteArray, int> ascii_; // lower-case name, first position
    std::vector<std::pair<QByteArray, int>> other_;
};

bool refused(const QString& file) {
    std::fprintf(stderr, "%s: not a regular file of at most %lld bytes, not written\n",
                 QFile::encodeName(file).constData(), static_cast<long long>(Profile::kMaxFileBytes));
    return false;
}

bool writeLines(const std::vector<Line>& lines, const QString& file) {
    QByteArray out;
    for (const Line& l : lines) {
        out += l.text;
        out += "\r\n";
    }
    return SafeFile::Replace(file, out);
}

} // namespace

namespace Profile {

QString GetString(const QString& section, const QString& key, const QString& def, const QString& file,
                  int size) {
    bool usable = false;
    const std::vector<Line> lines = readLines(file, &usable);
    const int h = findSection(lines, section);
    if (h < 0) return def;
    const int k = findKey(lines, h, key);
    if (k < 0) return def;
    return valueText(lines[k].value, size);
}

std::vector<std::pair<QString, QString>> GetSection(const QString& section, const QString& file, int size) {
    std::vector<std::pair<QString, QString>> out;
    bool usable = false;
    const std::vector<Line> lines = readLines(file, &usable);
    const int h = findSection(lines, section);
    if (h < 0) return out;
    const int end = sectionEnd(lines, h);
    for (int i = h + 1; i < end; ++i)
        if (lines[i].key) out.emplace_back(fromAnsi(*lines[i].key), valueText(lines[i].value, size));
    return out;
}

bool WriteString(const QString& section, const std::optional<QString>& key,
                 const std::optional<QString>& value, const QString& file) {
    bool usable = false;
    std::vector<Line> lines = readLines(file, &usable);
    if (!usable) return refused(file);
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
    bool usable = false;
    std::vector<Line> lines = readLines(file, &usable);
    if (!usable) return refused(file);
    if (keys.empty()) return writeLines(lines, file);
    int h = findSection(lines, section);
    if (h < 0) {
        Line hl;
        hl.text = '[' + toAnsi(section) + ']';
        hl.section = toAnsi(section);
        lines.push_back(hl);
        h = static_cast<int>(lines.size()) - 1;
    }
    // New keys go after the section's last non-empty line, in the order given; key lines are never
    // empty, so that place stays the same while the section fills. Keys are found through an index
    // instead of a scan per key, which made a long section quadratic.
    SectionIndex index(lines, h);
    std::vector<Line> added;
    for (const auto& [key, value] : keys) {
        Line nl;
        nl.key = toAnsi(key);
        nl.value = toAnsi(value);
        nl.text = *nl.key + '=' + nl.value;
        const int at = index.find(key);
        if (at < 0) {
            index.add(*nl.key, index.insertAt() + static_cast<int>(added.size()));
            added.push_back(std::move(nl));
        } else if (at < index.insertAt()) {
            lines[static_cast<size_t>(at)] = std::move(nl);
        } else {
            added[static_cast<size_t>(at - index.insertAt())] = std::move(nl);
        }
    }
    lines.insert(lines.begin() + index.insertAt(), std::make_move_iterator(added.begin()),
                 std::make_move_iterator(added.end()));
    return writeLines(lines, file);
}

} // namespace Profile
