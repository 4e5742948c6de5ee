/*
 * Writes and reads the fixed-size frames that the tests exchange with the client. Make lays out
 * the header, and the Put functions then patch bytes in place and return the same frame, so calls
 * can be chained. Bytes joins frames into a stream, and Split cuts one up again through FromBytes.
 */
#include "support/FrameBuilder.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace FrameBuilder {

// Bytes that no parameter sets stay zero. Each value is cut to 16 bits and stored high byte first:
// -2 becomes 0xFFFE, so FF then FE.
Frame Make(int cmd, uint8_t seat, std::array<int, 4> values, uint8_t op, uint8_t spare) {
    Frame f{};
    f[2] = static_cast<uint8_t>((cmd >> 8) & 0xFF);
    f[3] = static_cast<uint8_t>(cmd & 0xFF);
    f[5] = spare;
    f[6] = seat;
    f[7] = op;
    for (int k = 0; k < 4; ++k) {
        const uint16_t v = static_cast<uint16_t>(static_cast<int16_t>(values[static_cast<size_t>(k)]));
        f[static_cast<size_t>(8 + 2 * k)] = static_cast<uint8_t>(v >> 8);
        f[static_cast<size_t>(9 + 2 * k)] = static_cast<uint8_t>(v & 0xFF);
    }
    return f;
}

Frame& PutText(Frame& f, int at, const QString& text) {
    QStringEncoder enc("GBK");
    const QByteArray b = enc.encode(text);
    // Text that would run past the frame's end is cut by bytes, which can split a two-byte
    // character.
    for (int i = 0; i < b.size() && at + i < kFrameSize; ++i)
        f[static_cast<size_t>(at + i)] = static_cast<uint8_t>(b[i]);
    return f;
}

Frame& PutLE32(Frame& f, int at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        f[static_cast<size_t>(at + i)] = static_cast<uint8_t>(v >> (8 * i));
    return f;
}

Frame& PutEcho(Frame& f, uint8_t a, uint8_t b) {
    f[260] = a;
    f[261] = b;
    return f;
}

QByteArray Bytes(const Frame& f) {
    return QByteArray(reinterpret_cast<const char*>(f.data()), kFrameSize);
}

QByteArray Bytes(const std::vector<Frame>& frames) {
    QByteArray out;
    for (const Frame& f : frames)
        out += Bytes(f);
    return out;
}

// Bytes missing from b stay zero, so a short input still gives a full frame.
Frame FromBytes(const QByteArray& b, int offset) {
    Frame f{};
    for (int i = 0; i < kFrameSize && offset + i < b.size(); ++i)
        f[static_cast<size_t>(i)] = static_cast<uint8_t>(b[offset + i]);
    return f;
}

std::vector<Frame> Split(const QByteArray& b) {
    std::vector<Frame> out;
    for (int at = 0; at + kFrameSize <= b.size(); at += kFrameSize)
        out.push_back(FromBytes(b, at));
    return out;
}

int Cmd(const Frame& f) {
    return f[3];
}

int Value(const Frame& f, int k) {
    // The signed cast restores negative values: FF FE reads as 65534, then becomes -2.
    return static_cast<int16_t>(
        static_cast<uint16_t>(f[static_cast<size_t>(8 + 2 * k)] << 8 | f[static_cast<size_t>(9 + 2 * k)]));
}

QString Text(const Frame& f, int at, int maxBytes) {
    QByteArray b;
    for (int i = at; i < at + maxBytes && i < kFrameSize && f[static_cast<size_t>(i)] != 0; ++i)
        b.append(static_cast<char>(f[static_cast<size_t>(i)]));
    QStringDecoder dec("GBK");
    return dec.decode(b);
}

} // namespace FrameBuilder
