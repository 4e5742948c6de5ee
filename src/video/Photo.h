#pragma once
// Photos of a seat's video: the frame as it is, a complete ".bmp" file, in the program folder's "photo".
#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace Photo {

enum class Result { Saved, NoFrame, Failed };

// "yyyyMMddHHmmss" of the moment, zero-padded, so that names sort by time and never coincide for two
// different moments.
QString BaseName(const QDateTime& when);
// Writes the frame as folder/BaseName.bmp, or BaseName_2.bmp, _3 ... when that name is taken. The file
// is written under a temporary name and renamed when complete, so no half-written photo is left behind.
// NoFrame: the frame is empty or not a sane BMP (nothing written). Failed: among others, the folder is
// not one of our own (a link, another user's, open to others: SafeFile::Folder::Own). The folder is opened
// once and everything is written through it, so a link put at its name meanwhile takes nothing. path gets
// the file written.
Result Save(const QString& folder, const QDateTime& when, const QByteArray& frame, QString* path = nullptr);

} // namespace Photo
