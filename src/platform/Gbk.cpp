/*
 * Converts text both ways through one decoder and one encoder, each made on first use and shared
 * by later calls.
 */
#include "platform/Gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace Gbk {

namespace {
QStringDecoder& decoder() {
    static QStringDecoder dec("GBK");
    return dec;
}
QStringEncoder& encoder() {
    static QStringEncoder enc("GBK");
    return enc;
}
} // namespace

QString Decode(QByteArrayView bytes) {
    QStringDecoder& dec = decoder();
    // An earlier text cut inside a double-byte character must not leak its lead byte into this
    // one.
    dec.resetState();
    return dec.decode(bytes);
}

QByteArray Encode(QStringView text) {
    QStringEncoder& enc = encoder();
    enc.resetState();
    return enc.encode(text);
}

bool Available() {
    return decoder().isValid();
}

} // namespace Gbk
