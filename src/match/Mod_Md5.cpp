/*
 * Computes MD5 digests of a byte array, a text or a file, all through one local context class.
 * Input goes in through update, which gathers it into 64-byte blocks and hands each full block to
 * transform; finish adds the padding and the length and returns the hex text. A context serves one
 * digest, because finish feeds the padding through the same state.
 */
#include "match/Mod_Md5.h"

#include <QFile>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

// The MD5 context: four state words, the byte count and the block buffer.
class Md5 {
  public:
    Md5() : state_{0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u} {}

    void update(const uint8_t* p, size_t n) {
        while (n > 0) {
            const size_t at = static_cast<size_t>(count_ % 64);
            // Takes no more than the block still has room for: 70 bytes into an empty context go
            // in as 64, which triggers a transform, and then 6, which wait. Input may therefore be
            // cut into pieces anywhere without changing the digest.
            const size_t take = std::min(n, 64 - at);
            std::memcpy(block_.data() + at, p, take);
            count_ += take;
            p += take;
            n -= take;
            if (at + take == 64) transform(block_.data());
        }
    }

    QString finish() {
        // The length must be taken before the padding, because update counts the padding bytes
        // too.
        const uint64_t bits = count_ * 8;
        const uint8_t pad = 0x80;
        update(&pad, 1);
        const uint8_t zero = 0;
        // Zeros run up to position 56 so that the 8 length bytes end the block exactly. A 3-byte
        // input gets 0x80 and 52 zeros; a 60-byte one gets 0x80 and 59 zeros and spills into a
        // second block.
        while (count_ % 64 != 56)
            update(&zero, 1);
        uint8_t len[8];
        for (int i = 0; i < 8; ++i)
            len[i] = static_cast<uint8_t>(bits >> (8 * i));
        update(len, 8);
        QByteArray out(16, '\0');
        for (int w = 0; w < 4; ++w)
            for (int b = 0; b < 4; ++b)
                out[w * 4 + b] = static_cast<char>(state_[w] >> (8 * b));
        return QString::fromLatin1(out.toHex());
    }

  private:
    // Valid for c from 1 to 31, as a shift by 32 is undefined; the amounts in S run from 4 to 23.
    static uint32_t rotl(uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }

    void transform(const uint8_t* blk) {
        static const uint32_t K[64] = {
            0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
            0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
            0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
            0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
            0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
            0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
            0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
            0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
        static const int S[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                  5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                  4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                  6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
        uint32_t M[16];
        // Words are assembled lowest byte first by shifts, so the result does not depend on the
        // machine's byte order.
        for (int i = 0; i < 16; ++i)
            M[i] = uint32_t(blk[i * 4]) | uint32_t(blk[i * 4 + 1]) << 8 | uint32_t(blk[i * 4 + 2]) << 16 |
                   uint32_t(blk[i * 4 + 3]) << 24;
        uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
        for (int i = 0; i < 64; ++i) {
            uint32_t f;
            int g;
            if (i < 16) {
                f = (b & c) | (~b & d);
                g = i;
            } else if (i < 32) {
                f = (d & b) | (~d & c);
                g = (5 * i + 1) % 16;
            } else if (i < 48) {
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
            } else {
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
            }
            // The old d is kept because the next lines move the words along; a is replaced last,
            // since the new b still needs its old value.
            const uint32_t t = d;
            d = c;
            c = b;
            b = b + rotl(a + f + K[i] + M[g], S[i]);
            a = t;
        }
        state_[0] += a;
        state_[1] += b;
        state_[2] += c;
        state_[3] += d;
    }

    std::array<uint32_t, 4> state_;
    uint64_t count_ = 0;
    std::array<uint8_t, 64> block_{};
};

} // namespace

namespace Mod_Md5 {

QString MD5ByteArray(qsizetype count, const QByteArray& bytes) {
    // A negative count becomes 0 and one past the end becomes the size, so the read stays inside
    // the array.
    count = std::clamp<qsizetype>(count, 0, bytes.size());
    Md5 m;
    m.update(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(count));
    return m.finish();
}

QString MD5String(const QString& text) {
    if (text.isEmpty()) return QString();
    QStringEncoder enc("GBK");
    const QByteArray bytes = enc.encode(text);
    return MD5ByteArray(bytes.size(), bytes);
}

QString FileMD5(const QString& path) {
    // Read in pieces, so a large file costs no more memory than one piece.
    Md5 m;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        QByteArray piece;
        while (!(piece = f.read(64 * 1024)).isEmpty())
            m.update(reinterpret_cast<const uint8_t*>(piece.constData()), static_cast<size_t>(piece.size()));
    }
    return m.finish();
}

} // namespace Mod_Md5
