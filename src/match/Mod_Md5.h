#pragma once
// MD5 digests (RFC 1321) as 32 lowercase hexadecimal digits.
#include <QByteArray>
#include <QString>

namespace Mod_Md5 {
// Digest of the text's code page 936 bytes; an empty text gives an empty string, not a digest.
QString MD5String(const QString& text);
// Digest of the first count bytes.
QString MD5ByteArray(qsizetype count, const QByteArray& bytes);
// Digest of the whole file; a file that cannot be read counts as empty (the caller checks that it
// exists first).
QString FileMD5(const QString& path);
} // namespace Mod_Md5
