#pragma once
// Whole-file reads and writes of the program folder's files. The bytes go into a fresh file of the
// target's folder (created exclusively), which is renamed over the name once complete: a link standing at
// the name is replaced by the file, never written through, and a failed write leaves the name as it was.
// Reads take regular files only, up to a cap, so a FIFO or a device at a name cannot hold or fill the
// table. The folders the program writes server-named files and photos into are its own.
#include <QByteArray>
#include <QString>

namespace SafeFile {

// Replaces the file at path with data. An existing file keeps its permission bits; a new one gets the
// usual ones (0666 less the umask). False, with nothing changed, when the folder is missing or takes no
// new file, when the name is a folder or a file we may not write, or when the write fails.
bool Replace(const QString& path, const QByteArray& data);

// What Read found at a name.
enum class Found {
    File,    // a regular file (a link to one is followed), read whole
    Nothing, // no file and no link there (or a link that leads nowhere)
    Other,   // a FIFO, device, socket or folder (never opened in a way that waits), a file above the cap,
             // or one we may not read
};
// The bytes of the regular file at path when it holds at most maxBytes (out is cleared otherwise).
Found Read(const QString& path, qint64 maxBytes, QByteArray* out);

// Whether path is a folder of our own: created when missing; a real folder, not a link to one, owned by
// this user; it is then given mode 0700. False, with a link and whatever it leads to left as they are,
// otherwise.
bool OwnFolder(const QString& path);

} // namespace SafeFile
