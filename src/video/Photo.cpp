#include "video/Photo.h"

#include "platform/SafeFile.h"
#include "video/BmpFrame.h"

#include <QDir>
#include <QFileInfo>

namespace Photo {

QString BaseName(const QDateTime& when) {
    return when.toString(QStringLiteral("yyyyMMddHHmmss"));
}

Result Save(const QString& folder, const QDateTime& when, const QByteArray& frame, QString* path) {
    if (frame.isEmpty() || !BmpFrame::Check(frame)) return Result::NoFrame;
    const QDir dir(folder);
    // A link there would take the photo to wherever it leads.
    if (!SafeFile::OwnFolder(folder)) return Result::Failed;
    const QString base = BaseName(when);
    QString name = dir.filePath(base + QStringLiteral(".bmp"));
    for (int n = 2; QFileInfo::exists(name); ++n) {
        if (n > 999) return Result::Failed;
        name = dir.filePath(QStringLiteral("%1_%2.bmp").arg(base).arg(n));
    }
    if (!SafeFile::Replace(name, frame)) return Result::Failed;
    if (path) *path = name;
    return Result::Saved;
}

} // namespace Photo
