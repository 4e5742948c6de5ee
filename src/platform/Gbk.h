#pragma once
// Code page 936 text, the encoding of the wire and of INI files. The converters are opened once: opening
// one by name costs far more than the short texts it converts. Each call starts from a fresh state, so
// a result is what a newly made converter gives.
#include <QByteArray>
#include <QString>

namespace Gbk {

QString Decode(QByteArrayView bytes);
QByteArray Encode(QStringView text);
// False when the platform has no code page 936 converter.
bool Available();

} // namespace Gbk
