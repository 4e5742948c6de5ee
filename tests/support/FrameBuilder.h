#pragma once
// Builders for server frames as the client receives them, and readers for the frames it sends.
#include "link/Frame.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace FrameBuilder {

// A frame with the command in byte 3, the seat bit in byte 6, the operation byte in 7 and the four
// values as 16-bit big-endian numbers in bytes 8 to 15 (negative values in two's complement).
Frame Make(int cmd, uint8_t seat = 0, std::array<int, 4> values = {0, 0, 0, 0}, uint8_t op = 0,
           uint8_t spare = 0);
// Code page 936 text from byte at (no terminator is written beyond what the frame already holds).
Frame& PutText(Frame& f, int at, const QString& text);
Frame& PutLE32(Frame& f, int at, uint32_t v);
Frame& PutEcho(Frame& f, uint8_t a, uint8_t b);

QByteArray Bytes(const Frame& f);
QByteArray Bytes(const std::vector<Frame>& frames);
Frame FromBytes(const QByteArray& b, int offset = 0);
// Splits a byte stream into whole frames (a trailing partial frame is left out).
std::vector<Frame> Split(const QByteArray& b);

// Readers of a frame's header as the server sees it.
int Cmd(const Frame& f);
int Value(const Frame& f, int k); // signed 16-bit
// Text from byte at up to the first NUL (or the end), decoded from code page 936.
QString Text(const Frame& f, int at, int maxBytes);

} // namespace FrameBuilder
