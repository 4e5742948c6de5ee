#pragma once
// The 272-byte frame shared by both directions, the two frame rings and the frame codec.
#include <QString>
#include <array>
#include <cstdint>

constexpr int kFrameSize = 272;
constexpr int kRingSize = 0x22000; // 139,264 bytes = 512 frames
// A ring holding 512 frames would look empty, so at most 511 wait in it.
constexpr int kRingFrames = kRingSize / kFrameSize - 1;

// Decoded header of one frame.
struct MsgHead {
    int16_t cmd = 0;
    uint8_t spare = 0;
    uint8_t seat = 0;
    uint8_t op = 0;
    int16_t Value[4] = {0, 0, 0, 0};
};

using Frame = std::array<uint8_t, kFrameSize>;

// Last frame taken from the receive ring and its header.
extern Frame Msg;
extern MsgHead Rinfo;
extern uint8_t EchoToken[2];
extern QString ChatText;
extern uint8_t OpByte;
extern uint8_t KouUse;
extern Frame LoginFrame;
// Player names from command 3, by server seat index (not relative seat).
extern QString PlayerName[4];

extern uint8_t SendBuf[kRingSize];
extern uint8_t RecvBuf[kRingSize];
extern int32_t SendWrite, SendRead, RecvWrite, RecvRead;
extern bool SendPending;
extern int32_t SendTicks;
extern bool DataArrived;
extern int32_t RecvIdleTicks;

void ResetNetBuffers();
// Encodes one frame from the header (and ChatText for command 19) into the send ring.
void Bianma(const MsgHead& info);
// Queues a prepared frame; writes EchoToken into bytes 260 and 261 of buf first.
void SendRawFrame(Frame& buf);
// Takes the frame at RecvRead into Msg and Rinfo (at least one whole frame must be queued); bytes
// waiting behind the ring move into the room it leaves.
void Jiema(uint8_t* ring);

// Bytes waiting in each ring.
int32_t SendQueued();
int32_t RecvQueued();
// Appends a finished frame to the send ring (the common tail of every send-ring writer: Bianma,
// SendRawFrame and the match sender). When the ring already holds 511 frames the frame waits in an
// overflow queue and moves into the ring as frames leave, so nothing queued is lost or overwritten.
void QueueSendFrame(const uint8_t* frame);
// Called after every frame queued for sending (the table window wakes its tick with it).
extern void (*OnSendQueued)();
// Frames waiting behind a full send ring.
int SendOverflowCount();
// Takes the next frame of the send ring into out (the send pump); false when no whole frame waits.
bool TakeSendFrame(Frame& out);
// Room left in the receive ring for socket bytes: 0 while it is full or bytes wait behind it. The
// socket is read only this far; the rest waits in the socket (TCP's flow control holds the server).
int RecvRoom();
// Appends received bytes to the receive ring. What does not fit waits, in order, behind the ring and
// moves in as frames leave it (Jiema); callers hand over at most RecvRoom() bytes from the socket, or
// a bounded tail (the bytes behind a proxy reply, the last bytes of a closed connection).
void AppendRecvBytes(const uint8_t* data, int size);
// Bytes waiting behind the receive ring.
int RecvBacklog();
// Drops the bytes of an incomplete frame at the end of the received bytes: a new connection starts on
// a frame boundary, so the rest of a frame from the old one must not shift every later frame.
void DropPartialRecvFrame();
