#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <utility>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeFile {

namespace {

// A new file of the folder dir, opened with O_EXCL so it cannot be anything that stood there; -1 when
// none can be made.
int createFresh(int dir, const QString& prefix, int mode, QByteArray* name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = QFile::encodeName(prefix + QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8,
                                                                    16, QLatin1Char('0')));
        const int fd =
            ::openat(dir, name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool replaceAt(int dir, const QByteArray& target, const QByteArray& data) {
    struct stat st {};
    const bool exists = ::fstatat(dir, target.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    // What a write in place would refuse is refused here too; a link is not looked through.
    if (exists && S_ISDIR(st.st_mode)) return false;
    if (exists && S_ISREG(st.st_mode) && ::faccessat(dir, target.constData(), W_OK, 0) != 0) return false;

    QByteArray fresh;
    const int fd = createFresh(dir, QStringLiteral(".save-"), 0666, &fresh);
    if (fd < 0) return false;
    bool ok = true;
    if (exists && S_ISREG(st.st_mode)) ok = ::fchmod(fd, st.st_mode & 07777) == 0;
    ok = ok && WriteAll(fd, data);
    if (ok) (void)::fdatasync(fd); // as a save in place: a folder that cannot sync still takes the file
    ok = ::close(fd) == 0 && ok;
    // rename(2) replaces the name itself, never what a link there points to.
    ok = ok && ::renameat(dir, fresh.constData(), dir, target.constData()) == 0;
    if (!ok) ::unlinkat(dir, fresh.constData(), 0);
    return ok;
}

// Reads the regular file at name (relative to dir) into out: whole when it holds at most maxBytes, or its
// first maxBytes when head is set. follow: whether a link at name is looked through.
Found readAt(int dir, const QByteArray& name, qint64 maxBytes, bool head, bool follow, QByteArray* out) {
    out->clear();
    struct stat st {};
    // Looked at before the open, so that a FIFO or device is never opened at all.
    if (::fstatat(dir, name.constData(), &st, follow ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Found::Nothing : Found::Other;
    if (!S_ISREG(st.st_mode) || (!head && st.st_size > maxBytes)) return Found::Other;
    // Non-blocking, and checked again on the open file: the name may have changed since.
    const int fd = ::openat(dir, name.constData(),
                            O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
    if (fd < 0) return errno == ENOENT ? Found::Nothing : Found::Other;
    Found found = Found::Other;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (head || st.st_size <= maxBytes)) {
        // The size may change between the check and the read: read one byte past the cap to see.
        QByteArray bytes(static_cast<qsizetype>(std::min<qint64>(st.st_size, maxBytes) + 1),
                         Qt::Uninitialized);
        qint64 have = 0;
        for (;;) {
            if (have == bytes.size()) {
                if (have > maxBytes) break;
                bytes.resize(std::min<qint64>(have * 2 + 4096, maxBytes + 1));
            }
            const ssize_t n = ::read(fd, bytes.data() + have, static_cast<size_t>(bytes.size() - have));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                have = -1;
                break;
            }
            if (n == 0) break;
            have += n;
        }
        if (have >= 0 && (head || have <= maxBytes)) {
            bytes.truncate(std::min(have, maxBytes));
            *out = std::move(bytes);
            found = Found::File;
        }
    }
    ::close(fd);
    return found;
}

} // namespace

bool WriteAll(int fd, const QByteArray& data) {
    const char* p = data.constData();
    qint64 left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= n;
    }
    return true;
}

bool Replace(const QString& path, const QByteArray& data) {
    const QFileInfo info(path);
    const int dir =
        ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    const bool ok = replaceAt(dir, QFile::encodeName(info.fileName()), data);
    ::close(dir);
    return ok;
}

Found Read(const QString& path, qint64 maxBytes, QByteArray* out) {
    return readAt(AT_FDCWD, QFile::encodeName(path), maxBytes, false, true, out);
}

Found ReadHead(const QString& path, qint64 n, QByteArray* out) {
    return readAt(AT_FDCWD, QFile::encodeName(path), n, true, true, out);
}

bool OwnFolder(const QString& path) {
    return Folder::Own(path).IsOpen();
}

Folder::~Folder() {
    if (fd_ >= 0) ::close(fd_);
}

Folder::Folder(Folder&& other) noexcept : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

Folder& Folder::operator=(Folder&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

Folder Folder::Own(const QString& path) {
    const QFileInfo info(path);
    const QByteArray leaf = QFile::encodeName(info.fileName());
    if (leaf.isEmpty() || leaf == "." || leaf == "..") return {};
    const QString parentPath = info.absolutePath();
    int parent = ::open(QFile::encodeName(parentPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0 && errno == ENOENT && QDir().mkpath(parentPath))
        parent = ::open(QFile::encodeName(parentPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) return {};
    // Made, opened and judged relative to the folder it stands in, without following a link at its name.
    int fd = -1;
    if (::mkdirat(parent, leaf.constData(), 0700) == 0 || errno == EEXIST)
        fd = ::openat(parent, leaf.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    ::close(parent);
    if (fd < 0) return {};
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
    if (ok && (st.st_mode & 07777) != 0700) ok = ::fchmod(fd, 0700) == 0;
    if (!ok) {
        ::close(fd);
        return {};
    }
    return Folder(fd, info.absoluteFilePath());
}

Folder Folder::At(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd < 0 ? Folder() : Folder(fd, QFileInfo(path).absoluteFilePath());
}

Folder Folder::Duplicate() const {
    const int fd = fd_ < 0 ? -1 : ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    return fd < 0 ? Folder() : Folder(fd, path_);
}

bool Folder::StillAtPath() const {
    struct stat here {};
    struct stat there {};
    return fd_ >= 0 && ::fstat(fd_, &here) == 0 &&
           ::lstat(QFile::encodeName(path_).constData(), &there) == 0 && here.st_dev == there.st_dev &&
           here.st_ino == there.st_ino;
}

namespace {

// A plain entry name; anything with a separator (or "." and "..") would leave the folder.
bool plain(const QByteArray& name) {
    return !name.isEmpty() && !name.contains('/') && name != "." && name != "..";
}

} // namespace

bool Folder::Exists(const QString& name) const {
    const QByteArray n = QFile::encodeName(name);
    struct stat st {};
    return fd_ >= 0 && plain(n) && ::fstatat(fd_, n.constData(), &st, 0) == 0;
}

bool Folder::Replace(const QString& name, const QByteArray& data) const {
    const QByteArray n = QFile::encodeName(name);
    return fd_ >= 0 && plain(n) && replaceAt(fd_, n, data);
}

Found Folder::Read(const QString& name, qint64 maxBytes, QByteArray* out) const {
    out->clear();
    const QByteArray n = QFile::encodeName(name);
    if (fd_ < 0 || !plain(n)) return Found::Other;
    return readAt(fd_, n, maxBytes, false, false, out);
}

bool Folder::Rename(const QString& from, const QString& to) const {
    const QByteArray f = QFile::encodeName(from), t = QFile::encodeName(to);
    return fd_ >= 0 && plain(f) && plain(t) && ::renameat(fd_, f.constData(), fd_, t.constData()) == 0;
}

bool Folder::Remove(const QString& name) const {
    const QByteArray n = QFile::encodeName(name);
    return fd_ >= 0 && plain(n) && (::unlinkat(fd_, n.constData(), 0) == 0 || errno == ENOENT);
}

int Folder::CreateFresh(const QString& prefix, int mode, QString* name) const {
    if (fd_ < 0 || QFile::encodeName(prefix).contains('/')) return -1;
    QByteArray n;
    const int fd = createFresh(fd_, prefix, mode, &n);
    if (fd >= 0 && name) *name = QFile::decodeName(n);
    return fd;
}

} // namespace SafeFile
