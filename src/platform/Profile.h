#pragma once
// INI profile functions with the Windows semantics: sections and keys compared without case, the first
// match wins, the file holds code page 936 bytes and is created on the first write.
#include <QString>
#include <QtGlobal>
#include <optional>
#include <utility>
#include <vector>

namespace Profile {

// An INI file of the program folder is a few kilobytes; one above this, or anything but a regular file
// (a FIFO, a device), reads as missing and is never written.
constexpr qint64 kMaxFileBytes = 8 << 20;

// Value of key in section, or def when the file, section or key is missing. Surrounding spaces and one
// pair of matching quotes are removed; the value is cut to size - 1 bytes.
QString GetString(const QString& section, const QString& key, const QString& def, const QString& file,
                  int size = 1024);

// Every key line of the first section of that name, in file order, each value as GetString returns it;
// the file is read once. Empty when the file or section is missing.
std::vector<std::pair<QString, QString>> GetSection(const QString& section, const QString& file,
                                                    int size = 1024);

// Writes key = value. No value deletes the key; no key deletes the whole section.
// Returns false when the file cannot be written (missing folder, read-only file, or something other than
// a regular file within kMaxFileBytes at the name: said on stderr).
bool WriteString(const QString& section, const std::optional<QString>& key,
                 const std::optional<QString>& value, const QString& file);

// Writes every key = value of the list into the section, as WriteString one after the other would, with
// one read and one write of the file.
bool WriteSection(const QString& section, const std::vector<std::pair<QString, QString>>& keys,
                  const QString& file);

} // namespace Profile
