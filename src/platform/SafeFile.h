#pragma once
// Whole-file reads and writes of the program folder's files. The bytes go into a fresh file of the
// target's folder (created exclusively), which is renamed over the name once complete: a link standing at
// the name is replaced by the file, never written through, and a failed write leaves the name as it was.
// Reads take regular files only, up to a cap, so a FIFO or a device at a name cannot hold or fill the
// table. The folders the program writes server-named files and photos into are its own, and every name
// operation in them goes through the folder as it was opened.
#include <QByteArray>
#include <QString>

namespace SafeFile {

// Replaces the file at path with data. An existing file keeps its permission bits; a new one gets the
// usual ones (0666 less the umask). False, with nothing changed, when the folder is missing or takes no
// new file, when the name is a folder or a file we may not write, or when the write fails.
bool Replace(const QString& path, const QByteArray& data);

// Writes all of data to the open file fd (a short write is continued); false on an error.
bool WriteAll(int fd, const QByteArray& data);

// What Read found at a name.
enum class Found {
    File,    // a regular file (a link to one is followed), read whole
    Nothing, // no file and no link there (or a link that leads nowhere)
    Other,   // a FIFO, device, socket or folder (never opened in a way that waits), a file above the cap,
             // or one we may not read
};
// The bytes of the regular file at path when it holds at most maxBytes (out is cleared otherwise).
Found Read(const QString& path, qint64 maxBytes, QByteArray* out);
// The first bytes (at most n) of the regular file at path, by the same rule, whatever its size.
Found ReadHead(const QString& path, qint64 n, QByteArray* out);

// Whether path is a folder of our own: created when missing; a real folder, not a link to one, owned by
// this user; it is then given mode 0700. False, with a link and whatever it leads to left as they are,
// otherwise.
bool OwnFolder(const QString& path);

// An open folder. Names given to it are plain names of its entries; each operation is made relative to
// the open folder, so a link or another folder put at its path afterwards changes nothing: whatever is
// written, renamed or removed stays in the folder that was opened, wherever it stands by then.
class Folder {
  public:
    Folder() = default;
    ~Folder();
    Folder(Folder&& other) noexcept;
    Folder& operator=(Folder&& other) noexcept;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    // The folder at path as OwnFolder judges it, opened without following a link at its name, from the
    // folder it stands in; not open when OwnFolder would say false.
    static Folder Own(const QString& path);
    // The folder at path as it is (links followed), for a folder the caller made for itself.
    static Folder At(const QString& path);
    // A second handle of the same folder.
    Folder Duplicate() const;

    bool IsOpen() const { return fd_ >= 0; }
    const QString& Path() const { return path_; }
    // Whether the folder still stands at its path (not moved away, nor replaced by a link).
    bool StillAtPath() const;

    // Something stands at name (a link is looked through: one that leads nowhere is nothing).
    bool Exists(const QString& name) const;
    // As SafeFile::Replace, in this folder.
    bool Replace(const QString& name, const QByteArray& data) const;
    // As SafeFile::Read, in this folder; a link at name is not followed (Other).
    Found Read(const QString& name, qint64 maxBytes, QByteArray* out) const;
    // rename(2) within the folder: replaces the name `to` itself, never what a link there leads to.
    bool Rename(const QString& from, const QString& to) const;
    // Removes the name (a link is removed, not what it leads to); true when nothing stands there now.
    bool Remove(const QString& name) const;
    // A new file of the folder named prefix and eight hex digits, created exclusively with mode (less the
    // umask), open for writing; -1 when none can be made. name gets the name chosen.
    int CreateFresh(const QString& prefix, int mode, QString* name) const;

  private:
    Folder(int fd, const QString& path) : fd_(fd), path_(path) {}
    int fd_ = -1;
    QString path_;
};

} // namespace SafeFile
