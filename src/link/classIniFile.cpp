#include "link/classIniFile.h"

#include "platform/Profile.h"

void classIniFile::WriteIniKey(const QString& strSection, const QString& strKey, const QString& strValue) {
    Profile::WriteString(strSection, strKey, strValue, INIFileName);
}

QString classIniFile::GetIniKey(const QString& strSection, const QString& strKey) const {
    QString v = Profile::GetString(strSection, strKey, QString(), INIFileName, 1024).trimmed();
    v.remove(QChar(0));
    return v;
}

void classIniFile::DelIniKey(const QString& SectionName, const QString& KeyWord) {
    Profile::WriteString(SectionName, KeyWord, std::nullopt, INIFileName);
}

void classIniFile::DelIniSec(const QString& SectionName) {
    Profile::WriteString(SectionName, std::nullopt, std::nullopt, INIFileName);
}
