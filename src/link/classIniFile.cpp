#include "link/classIniFile.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

namespace {

QStringList readLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringDecoder dec("GBK");
    QString text = dec.decode(f.readAll());
    text.remove(QLatin1Char('\r'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

bool writeLines(const QString& path, const QStringList& lines) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QStringEncoder enc("GBK");
    QString text;
    for (const QString& l : lines)
        text += l + QStringLiteral("\r\n");
    const QByteArray b = enc.encode(text);
    return f.write(b) == b.size();
}

// Section name of a "[name]" line, or a null string for any other line.
QString sectionOf(const QString& line) {
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return {};
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Range [begin, end) of the body of the first section of that name; begin = -1 when absent.
void findSection(const QStringList& lines, const QString& section, int& begin, int& end) {
    begin = -1;
    end = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QString s = sectionOf(lines[i]);
        if (begin < 0) {
            if (!s.isNull() && sameName(s, section.trimmed())) begin = i + 1;
        } else if (!s.isNull()) {
            end = i;
            return;
        }
    }
    if (begin >= 0) end = static_cast<int>(lines.size());
}

int findKey(const QStringList& lines, int begin, int end, const QString& key) {
    for (int i = begin; i < end; ++i) {
        const int eq = lines[i].indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        if (sameName(lines[i].left(eq).trimmed(), key.trimmed())) return i;
    }
    return -1;
}

} // namespace

void classIniFile::WriteIniKey(const QString& strSection, const QString& strKey, const QString& strValue) {
    QStringList lines = readLines(INIFileName);
    int begin, end;
    findSection(lines, strSection, begin, end);
    const QString line = strKey + QLatin1Char('=') + strValue;
    if (begin < 0) {
        lines << QLatin1Char('[') + strSection + QLatin1Char(']') << line;
    } else {
        const int k = findKey(lines, begin, end, strKey);
        if (k >= 0) {
            lines[k] = line;
        } else {
            // After the section's last non-blank line.
            int at = end;
            while (at > begin && lines[at - 1].trimmed().isEmpty())
                --at;
            lines.insert(at, line);
        }
    }
    writeLines(INIFileName, lines);
}

QString classIniFile::GetIniKey(const QString& strSection, const QString& strKey) const {
    const QStringList lines = readLines(INIFileName);
    int begin, end;
    findSection(lines, strSection, begin, end);
    if (begin < 0) return {};
    const int k = findKey(lines, begin, end, strKey);
    if (k < 0) return {};
    QString v = lines[k].mid(lines[k].indexOf(QLatin1Char('=')) + 1);
    v.truncate(1023);
    v = v.trimmed();
    v.remove(QChar(0));
    return v;
}

void classIniFile::DelIniKey(const QString& SectionName, const QString& KeyWord) {
    QStringList lines = readLines(INIFileName);
    int begin, end;
    findSection(lines, SectionName, begin, end);
    if (begin < 0) return;
    const int k = findKey(lines, begin, end, KeyWord);
    if (k < 0) return;
    lines.removeAt(k);
    writeLines(INIFileName, lines);
}

void classIniFile::DelIniSec(const QString& SectionName) {
    QStringList lines = readLines(INIFileName);
    int begin, end;
    findSection(lines, SectionName, begin, end);
    if (begin < 0) return;
    lines.erase(lines.begin() + (begin - 1), lines.begin() + end);
    writeLines(INIFileName, lines);
}
