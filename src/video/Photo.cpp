#include "video/Photo.h"

#include "platform/SafeFile.h"
#include "video/BmpFrame.h"

#include <QDir>

namespace Photo {

QString BaseName(const QDateTime& when) {
    return when.toString(QStringLiteral("yyyyMMddHHmmss"));
}

Result Save(const QString& folder, const QDateTime& when, const QByteArray& frame, QString* path) {
    if (frame.isEmpty() || !BmpFrame::Check(frame)) return Result::NoFrame;
    // A link there would take the photo to wherever it leads; the folder is opened once, and the photo and
    // its staging file are made through that handle, so a link put there meanwhile takes nothing.
    const SafeFile::Folder album = SafeFile::Folder::Own(folder);
    if (!album.IsOpen()) return Result::Failed;
    const QString base = BaseName(when);
    QString name = base + QStringLiteral(".bmp");
    for (int n = 2; album.Exists(name); ++n) {
        if (n > 999) return Result::Failed;
        name = QStringLiteral("%1_%2.bmp").arg(base).arg(n);
    }
    if (!album.Replace(name, frame)) return Result::Failed;
    if (path) *path = QDir(folder).filePath(name);
    return Result::Saved;
}

} // namespace Photo
