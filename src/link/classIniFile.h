#pragma once
// One INI file: reads, writes and deletes its keys and sections through the profile functions.
#include <QHash>
#include <QString>

// One section of an INI file, read at once: keys looked up without case, the first of a name wins.
class IniSection {
  public:
    void Add(const QString& key, const QString& value);
    // As classIniFile::GetIniKey returns it: "" when missing.
    QString Get(const QString& key) const;

  private:
    QHash<QString, QString> values_;
};

class classIniFile {
  public:
    void INIFileName_Let(const QString& New_IniPath) { INIFileName = New_IniPath; }
    QString INIFileName_Get() const { return INIFileName; }

    void WriteIniKey(const QString& strSection, const QString& strKey, const QString& strValue);
    // The value, or "" when the file, section or key is missing; at most 1023 bytes of it.
    QString GetIniKey(const QString& strSection, const QString& strKey) const;
    // The whole section, from one read of the file (for callers that read many of its keys).
    IniSection GetIniSection(const QString& strSection) const;
    void DelIniKey(const QString& SectionName, const QString& KeyWord);
    void DelIniSec(const QString& SectionName);

  private:
    QString INIFileName;
};
