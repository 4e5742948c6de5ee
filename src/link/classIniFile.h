#pragma once
// One INI file: reads, writes and deletes its keys and sections through the profile functions.
#include <QString>

class classIniFile {
  public:
    void INIFileName_Let(const QString& New_IniPath) { INIFileName = New_IniPath; }
    QString INIFileName_Get() const { return INIFileName; }

    void WriteIniKey(const QString& strSection, const QString& strKey, const QString& strValue);
    // The value, or "" when the file, section or key is missing; at most 1023 bytes of it.
    QString GetIniKey(const QString& strSection, const QString& strKey) const;
    void DelIniKey(const QString& SectionName, const QString& KeyWord);
    void DelIniSec(const QString& SectionName);

  private:
    QString INIFileName;
};
