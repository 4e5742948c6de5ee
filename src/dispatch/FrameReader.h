#pragma once
// Reads fields of a received frame by position. A read that would pass the end of the buffer turns the
// reader invalid and yields zeros from then on, so a handler reads everything it needs and checks once.
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>

class FrameReader {
  public:
    FrameReader(const uint8_t* data, size_t size)
        : data_(data), size_(data ? size : 0), ok_(data != nullptr) {}
    template <size_t N> explicit FrameReader(const std::array<uint8_t, N>& a) : FrameReader(a.data(), N) {}

    bool isValid() const { return ok_; }
    size_t size() const { return size_; }

    uint8_t u8(size_t pos);
    // Little-endian unsigned numbers of 2, 4 and 8 bytes.
    uint16_t u16le(size_t pos);
    uint32_t u32le(size_t pos);
    uint64_t u64le(size_t pos);
    // Little-endian 64-bit two's complement.
    int64_t i64le(size_t pos) { return static_cast<int64_t>(u64le(pos)); }
    // Little-endian unsigned number of n bytes folded in double precision (exact up to 2^53).
    double numberLe(size_t pos, int n);

    // Text of a fixed field of len bytes, ending at its first zero byte or at its width:
    // one character per byte, no double-byte handling.
    QString byteText(size_t pos, size_t len);
    // Code page 936 with a lead-byte test: a byte of 0x80 or more takes the next byte with it,
    // except in the field's last position, where it stands alone.
    QString nameText(size_t pos, size_t len);
    // Code page 936 read two bytes at a time; the first byte of a pair alone decides where it ends.
    QString pairText(size_t pos, size_t len);
    // The field decoded as code page 936 with every zero byte taken as a space.
    QString gbkSpaced(size_t pos, size_t len);

  private:
    bool have(size_t pos, size_t n);

    const uint8_t* data_;
    size_t size_;
    bool ok_;
};

// Code page 936 bytes to text.
QString DecodeGbk(const char* bytes, size_t n);
