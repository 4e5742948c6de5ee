/*
 * Turns a header into a 272-byte frame, stamps the echo token and copies the frame into the send
 * ring, then marks sending as pending.
 */
#include "link/Frame.h"

// Encoder and raw queueing into the send ring (least form until the link's codec lands).
namespace {
void Queue(const Frame& f) {
    for (int i = 0; i < kFrameSize; ++i) {
        SendBuf[SendWrite] = f[i];
        SendWrite = (SendWrite + 1) % kRingSize;
    }
    SendPending = true;
    SendTicks = 0;
}
} // namespace

void Bianma(const MsgHead& info) {
    Frame f{};
    f[2] = static_cast<uint8_t>((info.cmd >> 8) & 255);
    f[3] = static_cast<uint8_t>(info.cmd & 255);
    f[5] = info.spare;
    f[6] = info.seat;
    f[7] = info.op;
    // Values go high byte first: 300 becomes 1, 44 and -1 becomes 255, 255.
    for (int k = 0; k < 4; ++k) {
        const uint16_t v = static_cast<uint16_t>(info.Value[k]);
        f[8 + 2 * k] = static_cast<uint8_t>(v >> 8);
        f[9 + 2 * k] = static_cast<uint8_t>(v & 255);
    }
    if (f[3] == 7) {
        f[17] = KouUse;
        KouUse = 0;
    }
    // For commands 7 and 2 OpByte replaces the op given in the header.
    if (f[3] == 7 || f[3] == 2) f[7] = OpByte;
    f[260] = EchoToken[0];
    f[261] = EchoToken[1];
    Queue(f);
}

void SendRawFrame(Frame& buf) {
    buf[260] = EchoToken[0];
    buf[261] = EchoToken[1];
    Queue(buf);
}
