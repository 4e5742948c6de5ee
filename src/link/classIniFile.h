#pragma once
// One INI file with the Windows profile semantics: sections and keys match case-insensitively, the first
// match wins, text is stored as code page 936 and the file is created on the first write.
#include <QString>

class classIniFile {
  public:
    void INIFileName_Let(const QString& path) { INIFileName = path; }
    QString INIFileName_Get() const { return INIFileName; }

    void WriteIniKey(const QString& strSection, const QString& strKey, const QString& strValue);
    // The stored value without blanks at either end and without NUL characters; at most 1023 characters;
    // empty when the file, section or key is missing.
    QString GetIniKey(const QString& strSection, const QString& strKey) const;
    void DelIniKey(const QString& SectionName, const QString& KeyWord);
    void DelIniSec(const QString& SectionName);

    QString INIFileName;
};
