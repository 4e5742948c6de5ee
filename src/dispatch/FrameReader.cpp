/*
 * Turns byte ranges of a frame into numbers and text. A read of one or more bytes first asks
 * have(), which checks the range and remembers a failure. A failed read gives zero or an empty
 * text, which real data can give too, so only isValid() tells them apart. The text methods differ
 * in how they pair bytes and where they stop.
 */
#include "dispatch/FrameReader.h"
#include "platform/Gbk.h"

#include <QStringDecoder>
#include <array>

QString DecodeGbk(const char* bytes, size_t n) {
    // Without the code page each byte becomes one character, so a double-byte character shows as
    // two.
    if (!Gbk::Available()) return QString::fromLatin1(bytes, static_cast<qsizetype>(n));
    return Gbk::Decode(QByteArrayView(bytes, static_cast<qsizetype>(n)));
}

namespace {
// A lone byte as one character: ASCII as it stands, anything above as the replacement character.
QChar SingleByteChar(uint8_t b) {
    return b < 0x80 ? QChar(b) : QChar(QChar::ReplacementCharacter);
}
} // namespace

bool FrameReader::have(size_t pos, size_t n) {
    // Compares n with the space left instead of adding pos + n, which could wrap. With size 10 and
    // pos 8, n = 4 fails because only 2 bytes remain.
    if (!ok_ || pos > size_ || n > size_ - pos) {
        ok_ = false;
        return false;
    }
    return true;
}

uint8_t FrameReader::u8(size_t pos) {
    return have(pos, 1) ? data_[pos] : 0;
}

uint16_t FrameReader::u16le(size_t pos) {
    if (!have(pos, 2)) return 0;
    return static_cast<uint16_t>(data_[pos] | (data_[pos + 1] << 8));
}

uint32_t FrameReader::u32le(size_t pos) {
    if (!have(pos, 4)) return 0;
    uint32_t v = 0;
    // Goes from the highest byte down, so the byte at pos ends up lowest.
    for (int k = 3; k >= 0; --k)
        v = (v << 8) | data_[pos + k];
    return v;
}

uint64_t FrameReader::u64le(size_t pos) {
    if (!have(pos, 8)) return 0;
    uint64_t v = 0;
    for (int k = 7; k >= 0; --k)
        v = (v << 8) | data_[pos + k];
    return v;
}

double FrameReader::numberLe(size_t pos, int n) {
    // A count of zero or less gives 0 without turning the reader invalid.
    if (n <= 0 || !have(pos, static_cast<size_t>(n))) return 0;
    double v = 0;
    // Bytes 1, 2 give 2 * 256 + 1 = 513.
    for (int k = n - 1; k >= 0; --k)
        v = v * 256 + data_[pos + k];
    return v;
}

QString FrameReader::byteText(size_t pos, size_t len) {
    if (!have(pos, len)) return {};
    QString s;
    for (size_t i = 0; i < len; ++i) {
        const uint8_t b = data_[pos + i];
        if (b == 0) break;
        s += SingleByteChar(b);
    }
    return s;
}

QString FrameReader::nameText(size_t pos, size_t len) {
    if (!have(pos, len)) return {};
    QString s;
    size_t i = 0;
    while (i < len) {
        const uint8_t b = data_[pos + i];
        if (b == 0) break;
        if (b >= 0x80 && i + 1 < len) {
            const char pair[2] = {static_cast<char>(b), static_cast<char>(data_[pos + i + 1])};
            s += DecodeGbk(pair, 2);
            i += 2;
        } else {
            s += SingleByteChar(b);
            i += 1;
        }
    }
    return s;
}

QString FrameReader::pairText(size_t pos, size_t len) {
    if (!have(pos, len)) return {};
    QString s;
    // Steps by two whatever the bytes are, so two ASCII letters are decoded as one pair.
    for (size_t i = 0; i < len; i += 2) {
        const uint8_t b = data_[pos + i];
        if (b == 0) break;
        const uint8_t t = i + 1 < len ? data_[pos + i + 1] : 0;
        if (t == 0) {
            // An odd text ends in a pair with a zero second byte: the zero is dropped.
            s += SingleByteChar(b);
        } else {
            const char pair[2] = {static_cast<char>(b), static_cast<char>(t)};
            s += DecodeGbk(pair, 2);
        }
    }
    return s;
}

QString FrameReader::gbkSpaced(size_t pos, size_t len) {
    if (!have(pos, len)) return {};
    QByteArray buf(reinterpret_cast<const char*>(data_ + pos), static_cast<qsizetype>(len));
    // Zeros do not end the text here: the whole field is decoded and its padding stays as spaces.
    for (auto& c : buf)
        if (c == 0) c = ' ';
    return DecodeGbk(buf.constData(), static_cast<size_t>(buf.size()));
}
