#pragma once
// Whole-file writes of the program folder's files. The bytes go into a fresh file of the target's folder
// (created exclusively), which is renamed over the name once complete: a link standing at the name is
// replaced by the file, never written through, and a failed write leaves the name as it was.
#include <QByteArray>
#include <QString>

namespace SafeFile {

// Replaces the file at path with data. An existing file keeps its permission bits; a new one gets the
// usual ones (0666 less the umask). False, with nothing changed, when the folder is missing or takes no
// new file, when the name is a folder or a file we may not write, or when the write fails.
bool Replace(const QString& path, const QByteArray& data);

} // namespace SafeFile
