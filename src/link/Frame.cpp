/*
 * Carries 272-byte frames between the program and the socket through two byte rings. Outgoing
 * frames are built by Bianma or stamped by SendRawFrame, then pass through QueueSendFrame to
 * TakeSendFrame. Incoming bytes enter through AppendRecvBytes and leave one frame at a time
 * through Jiema, which fills Msg and Rinfo. In both rings equal read and write positions mean
 * empty, so neither may be filled completely; the surplus waits in order in a queue behind its
 * ring.
 */
#include "link/Frame.h"

#include "link/ChatRecv.h"
#include "link/SmallRoutines.h"
#include "table/SeatRec.h"

#include <QStringEncoder>
#include <cstring>
#include <deque>

Frame Msg{};
MsgHead Rinfo;
uint8_t EchoToken[2] = {0, 0};
QString ChatText;
uint8_t OpByte = 0;
uint8_t KouUse = 0;
Frame LoginFrame{};
QString PlayerName[4];

uint8_t SendBuf[kRingSize];
uint8_t RecvBuf[kRingSize];
int32_t SendWrite = 0, SendRead = 0, RecvWrite = 0, RecvRead = 0;
bool SendPending = false;
int32_t SendTicks = 0;
bool DataArrived = false;
int32_t RecvIdleTicks = 0;
void (*OnSendQueued)() = nullptr;

namespace {

std::deque<Frame> g_sendOverflow;
QByteArray g_recvBacklog; // received bytes that wait for room in the receive ring

// Adding kRingSize keeps the difference positive once write has wrapped: write 272 and read
// 138,992 give 544 bytes, two frames.
int32_t queued(int32_t write, int32_t read) {
    return (write + kRingSize - read) % kRingSize;
}

// Copies n bytes into a ring from pos, wrapping at its end; returns the new position.
int32_t ringPut(uint8_t* ring, int32_t pos, const uint8_t* src, int n) {
    // With pos 139,200 and n 272, 64 bytes fill the end, 208 go to the start, and 208 is returned.
    // Room is not checked here; callers must ensure it.
    const int first = std::min(n, kRingSize - pos);
    std::memcpy(ring + pos, src, static_cast<size_t>(first));
    if (n > first) std::memcpy(ring, src + first, static_cast<size_t>(n - first));
    return (pos + n) % kRingSize;
}

int32_t ringGet(const uint8_t* ring, int32_t pos, uint8_t* dst, int n) {
    const int first = std::min(n, kRingSize - pos);
    std::memcpy(dst, ring + pos, static_cast<size_t>(first));
    if (n > first) std::memcpy(dst + first, ring, static_cast<size_t>(n - first));
    return (pos + n) % kRingSize;
}

// Writes text as code page 936 bytes from pos, never past end (inclusive); returns the next position.
int writeAnsi(Frame& f, int pos, const QString& text, int end) {
    QStringEncoder enc("GBK", QStringConverter::Flag::Default);
    // Encoding one character at a time lets the limit drop a two-byte character whole instead of
    // leaving half of it in the frame.
    for (const QChar c : text) {
        const QByteArray b = enc.encode(QString(c));
        if (pos + b.size() - 1 > end) break;
        for (char ch : b)
            f[static_cast<size_t>(pos++)] = static_cast<uint8_t>(ch);
    }
    return pos;
}

} // namespace

void ResetNetBuffers() {
    SendWrite = SendRead = RecvWrite = RecvRead = 0;
    g_sendOverflow.clear();
    g_recvBacklog.clear();
}

int32_t SendQueued() {
    return queued(SendWrite, SendRead);
}
int32_t RecvQueued() {
    return queued(RecvWrite, RecvRead);
}
int SendOverflowCount() {
    return static_cast<int>(g_sendOverflow.size());
}

void QueueSendFrame(const uint8_t* frame) {
    // Once a frame waits in the overflow, later ones must line up behind it even if the ring has
    // room, or they would overtake it.
    if (!g_sendOverflow.empty() || SendQueued() >= kRingFrames * kFrameSize) {
        Frame f;
        std::memcpy(f.data(), frame, kFrameSize);
        g_sendOverflow.push_back(f);
    } else {
        SendWrite = ringPut(SendBuf, SendWrite, frame, kFrameSize);
    }
    SendPending = true;
    SendTicks = 0;
    if (OnSendQueued) OnSendQueued();
}

bool TakeSendFrame(Frame& out) {
    if (SendQueued() < kFrameSize) return false;
    SendRead = ringGet(SendBuf, SendRead, out.data(), kFrameSize);
    // The frame just taken freed exactly one frame of room, so the oldest waiting frame always
    // fits.
    if (!g_sendOverflow.empty()) {
        SendWrite = ringPut(SendBuf, SendWrite, g_sendOverflow.front().data(), kFrameSize);
        g_sendOverflow.pop_front();
    }
    return true;
}

namespace {
constexpr int kRecvCapacity = kRingSize - 1; // a ring holding kRingSize bytes would look empty

void moveRecvBacklog() {
    const int n = std::min<int>(kRecvCapacity - RecvQueued(), static_cast<int>(g_recvBacklog.size()));
    if (n <= 0) return;
    RecvWrite = ringPut(RecvBuf, RecvWrite, reinterpret_cast<const uint8_t*>(g_recvBacklog.constData()), n);
    g_recvBacklog.remove(0, n);
}
} // namespace

int RecvRoom() {
    return g_recvBacklog.isEmpty() ? kRecvCapacity - RecvQueued() : 0;
}

int RecvBacklog() {
    return static_cast<int>(g_recvBacklog.size());
}

void AppendRecvBytes(const uint8_t* data, int size) {
    if (size <= 0) return;
    // New bytes go behind the backlog even when the ring has room, which keeps the stream in
    // order.
    g_recvBacklog.append(reinterpret_cast<const char*>(data), size);
    moveRecvBacklog();
}

void DropPartialRecvFrame() {
    // RecvRead stands on a frame boundary, so the remainder is the cut-off frame. With 1,000 bytes
    // in the ring and no backlog, 184 are dropped and three whole frames stay.
    int partial = (RecvQueued() + RecvBacklog()) % kFrameSize;
    const int fromBacklog = std::min(partial, RecvBacklog());
    g_recvBacklog.chop(fromBacklog);
    partial -= fromBacklog;
    RecvWrite = (RecvWrite + kRingSize - partial) % kRingSize;
}

void Bianma(const MsgHead& info) {
    Frame f{};
    const uint16_t cmd = static_cast<uint16_t>(info.cmd);
    f[2] = static_cast<uint8_t>(cmd >> 8);
    f[3] = static_cast<uint8_t>(cmd & 0xFF);
    f[5] = info.spare;
    f[6] = info.seat;
    f[7] = info.op;
    for (int k = 0; k < 4; ++k) {
        const uint16_t v = static_cast<uint16_t>(info.Value[k]);
        f[static_cast<size_t>(8 + 2 * k)] = static_cast<uint8_t>(v >> 8);
        f[static_cast<size_t>(9 + 2 * k)] = static_cast<uint8_t>(v & 0xFF);
    }
    if (f[3] == 19) {
        // Without text no frame is queued at all.
        if (ChatText.isEmpty()) return;
        // 100 characters of at most two bytes fill bytes 16 to 215 exactly.
        writeAnsi(f, 16, ChatText.left(100), 215);
        if (info.Value[0] >= 1 && info.Value[0] <= 3) writeAnsi(f, 217, custom[0].name, 259);
        ChatText.clear();
    }
    if (f[3] == 7) {
        // KouUse counts for one command-7 frame only and is cleared once written.
        f[17] = KouUse;
        KouUse = 0;
    }
    if (f[3] == 7 || f[3] == 2) f[7] = OpByte;
    f[260] = EchoToken[0];
    f[261] = EchoToken[1];
    QueueSendFrame(f.data());
}

void SendRawFrame(Frame& buf) {
    buf[260] = EchoToken[0];
    buf[261] = EchoToken[1];
    QueueSendFrame(buf.data());
}

void Jiema(uint8_t* ring) {
    RecvRead = ringGet(ring, RecvRead, Msg.data(), kFrameSize);
    moveRecvBacklog();
    Rinfo.cmd = Msg[3];
    Rinfo.spare = Msg[5];
    Rinfo.seat = Msg[6] & 15;
    Rinfo.op = Msg[7];
    const bool isSigned = Rinfo.cmd == 15 || Rinfo.cmd == 17;
    for (int k = 0; k < 4; ++k) {
        const uint8_t hi = Msg[static_cast<size_t>(8 + 2 * k)];
        const uint8_t lo = Msg[static_cast<size_t>(9 + 2 * k)];
        // Commands 15 and 17 carry signed 16-bit values, high byte first; the others use the low
        // byte alone. Bytes 255, 255 give -1 for the former and 255 for the latter.
        Rinfo.Value[k] = isSigned ? static_cast<int16_t>(static_cast<uint16_t>(hi << 8 | lo)) : lo;
    }
    if (Rinfo.cmd == 3) {
        QString& name = PlayerName[SeatIdx(Rinfo.seat)];
        for (int i = 16; i <= 31 && Msg[static_cast<size_t>(i)] != 0; ++i)
            name.append(QChar(Msg[static_cast<size_t>(i)]));
    }
    // This comes last because the chat step reads Msg and Rinfo; it may also overwrite Rinfo.seat
    // with the relative seat.
    if (Rinfo.cmd == 19) ChatRecv::OnChatFrame();
}
