#pragma once
// Server frames for the dispatcher tests: the support builder, with byte-by-byte additions.
#include "link/Frame.h"
#include "support/FrameBuilder.h"

#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <cstdint>
#include <initializer_list>

struct FrameBuild {
    Frame f{};

    explicit FrameBuild(int cmd, int seat = 0, std::initializer_list<int> values = {})
        : f(FrameBuilder::Make(cmd, static_cast<uint8_t>(seat), ValuesOf(values))) {}
    static std::array<int, 4> ValuesOf(std::initializer_list<int> values) {
        std::array<int, 4> v{0, 0, 0, 0};
        int k = 0;
        for (int x : values)
            if (k < 4) v[static_cast<size_t>(k++)] = x;
        return v;
    }
    // Value k as a big-endian 16-bit pair (bytes 8 + 2k, 9 + 2k).
    FrameBuild& value(int k, int v) {
        f[8 + 2 * k] = static_cast<uint8_t>((v >> 8) & 255);
        f[9 + 2 * k] = static_cast<uint8_t>(v & 255);
        return *this;
    }
    FrameBuild& op(int b) { return at(7, {b}); }
    FrameBuild& at(int pos, std::initializer_list<int> bytes) {
        for (int b : bytes)
            f[pos++] = static_cast<uint8_t>(b);
        return *this;
    }
    FrameBuild& le(int pos, uint64_t v, int n) {
        for (int i = 0; i < n; ++i)
            f[pos + i] = static_cast<uint8_t>((v >> (8 * i)) & 255);
        return *this;
    }
    // Code page 936 bytes of a text from pos (no terminator written).
    FrameBuild& gbk(int pos, const QString& s) {
        FrameBuilder::PutText(f, pos, s);
        return *this;
    }
    FrameBuild& echo(int a, int b) {
        FrameBuilder::PutEcho(f, static_cast<uint8_t>(a), static_cast<uint8_t>(b));
        return *this;
    }
    operator const Frame&() const { return f; }
};

// Header as the frame decoder gives it: signed pairs for commands 15 and 17, low bytes otherwise.
inline MsgHead HeadOf(const Frame& f) {
    MsgHead h;
    h.cmd = f[3];
    h.spare = f[5];
    h.seat = f[6] & 15;
    h.op = f[7];
    for (int k = 0; k < 4; ++k) {
        const int hi = f[8 + 2 * k], lo = f[9 + 2 * k];
        if (h.cmd == 15 || h.cmd == 17)
            h.Value[k] = static_cast<int16_t>(static_cast<uint16_t>(hi * 256 + lo));
        else
            h.Value[k] = static_cast<int16_t>(lo);
    }
    return h;
}

inline QByteArray Gbk(const QString& s) {
    QStringEncoder enc("GBK");
    return enc.encode(s);
}
