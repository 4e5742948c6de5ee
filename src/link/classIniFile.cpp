/*
 * Passes INI reads, writes and deletions to the Profile functions, with INIFileName as the target,
 * so the name has to be set before the other calls. Values read singly or by section go through
 * cleaned(), which makes both ways return the same form.
 */
#include "link/classIniFile.h"

#include "platform/Profile.h"

void classIniFile::WriteIniKey(const QString& strSection, const QString& strKey, const QString& strValue) {
    Profile::WriteString(strSection, strKey, strValue, INIFileName);
}

namespace {
QString cleaned(QString v) {
    v = v.trimmed();
    v.remove(QChar(0));
    return v;
}
} // namespace

QString classIniFile::GetIniKey(const QString& strSection, const QString& strKey) const {
    return cleaned(Profile::GetString(strSection, strKey, QString(), INIFileName, 1024));
}

IniSection classIniFile::GetIniSection(const QString& strSection) const {
    IniSection out;
    for (const auto& [key, value] : Profile::GetSection(strSection, INIFileName, 1024))
        out.Add(key, value);
    return out;
}

void IniSection::Add(const QString& key, const QString& value) {
    // Case-folded here and in Get, so "Name" and "NAME" meet in one entry.
    const QString k = key.toCaseFolded();
    if (!values_.contains(k)) values_.insert(k, cleaned(value));
}

QString IniSection::Get(const QString& key) const {
    return values_.value(key.toCaseFolded());
}

void classIniFile::DelIniKey(const QString& SectionName, const QString& KeyWord) {
    // An absent value, unlike an empty one, asks for the key's removal.
    Profile::WriteString(SectionName, KeyWord, std::nullopt, INIFileName);
}

void classIniFile::DelIniSec(const QString& SectionName) {
    Profile::WriteString(SectionName, std::nullopt, std::nullopt, INIFileName);
}
