#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeFile {

namespace {

bool writeAll(int fd, const QByteArray& data) {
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

// A new file of dir, opened with O_EXCL so it cannot be anything that stood there; -1 when none can be made.
int createFresh(const QString& dir, QByteArray* name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString n =
            QStringLiteral(".save-%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        *name = QFile::encodeName(QDir(dir).filePath(n));
        const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

} // namespace

bool Replace(const QString& path, const QByteArray& data) {
    const QByteArray target = QFile::encodeName(path);
    struct stat st {};
    const bool exists = ::lstat(target.constData(), &st) == 0;
    // What a write in place would refuse is refused here too; a link is not looked through.
    if (exists && S_ISDIR(st.st_mode)) return false;
    if (exists && S_ISREG(st.st_mode) && ::access(target.constData(), W_OK) != 0) return false;

    QByteArray fresh;
    const int fd = createFresh(QFileInfo(path).absolutePath(), &fresh);
    if (fd < 0) return false;
    bool ok = true;
    if (exists && S_ISREG(st.st_mode)) ok = ::fchmod(fd, st.st_mode & 07777) == 0;
    ok = ok && writeAll(fd, data);
    if (ok) (void)::fdatasync(fd); // as a save in place: a folder that cannot sync still takes the file
    ok = ::close(fd) == 0 && ok;
    // rename(2) replaces the name itself, never what a link there points to.
    ok = ok && std::rename(fresh.constData(), target.constData()) == 0;
    if (!ok) ::unlink(fresh.constData());
    return ok;
}

Found Read(const QString& path, qint64 maxBytes, QByteArray* out) {
    out->clear();
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // Looked at before the open, so that a FIFO or device is never opened at all.
    if (::stat(name.constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Found::Nothing : Found::Other;
    if (!S_ISREG(st.st_mode) || st.st_size > maxBytes) return Found::Other;
    // Non-blocking, and checked again on the open file: the name may have changed since.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? Found::Nothing : Found::Other;
    Found found = Found::Other;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= maxBytes) {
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
        if (have >= 0 && have <= maxBytes) {
            bytes.truncate(have);
            *out = std::move(bytes);
            found = Found::File;
        }
    }
    ::close(fd);
    return found;
}

bool OwnFolder(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) {
        if (errno != ENOENT) return false;
        if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
        if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) return false;
    }
    // Opened without following a link, then judged and closed on what was opened.
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
    if (ok && (st.st_mode & 07777) != 0700) ok = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return ok;
}

} // namespace SafeFile
