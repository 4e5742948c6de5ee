// Frame codec and the two rings.
#include "link/Frame.h"
#include "link/MainForm.h"
#include "platform/Process.h"
#include "support/ClientState.h"
#include "support/FrameBuilder.h"
#include "table/SeatRec.h"

#include <gtest/gtest.h>

namespace FB = FrameBuilder;

namespace {

// The sequence number a test put at byte 100.
int seqOf(const Frame& f) {
    // The number is stored low byte first, so 599 (0x0257) sits as 0x57, 0x02, 0, 0. Header values
    // go the other way round, high byte first, so the two readers must not be swapped.
    return f[100] | f[101] << 8 | f[102] << 16 | f[103] << 24;
}

// The codec works on global rings, indexes and header records, so the reset before each test is
// what lets a test expect its first frame at index 0.
class FrameTest : public ::testing::Test {
  protected:
    // Tests that read absolute values of SendWrite or RecvRead depend on this reset having put
    // both rings back to their start.
    void SetUp() override { ClientState::Reset(); }

    // The frame the last writer put into the send ring.
    Frame lastQueued() {
        Frame f{};
        // SendWrite already points past the newest frame, so the copy starts one frame back.
        // Adding kRingSize first keeps the dividend from going negative: after a wrap SendWrite is
        // 0 and the frame lies in the last kFrameSize bytes of the buffer.
        const int32_t at = (SendWrite + kRingSize - kFrameSize) % kRingSize;
        for (int i = 0; i < kFrameSize; ++i)
            f[static_cast<size_t>(i)] = SendBuf[(at + i) % kRingSize];
        return f;
    }
    // Puts bytes into the receive ring as the socket's data event does.
    void receive(const QByteArray& b) {
        MainForm& f = MainForm::instance();
        // Fake mode has to be on before the bytes are handed over, so that they reach the ring
        // without a network peer.
        f.Winsock1.SetFake(true);
        f.Winsock1.FakeReceive(b);
    }
};

TEST_F(FrameTest, EncoderWritesHeaderValuesBigEndianAndTheOperationByte) {
    OpByte = 0x21;
    EchoToken[0] = 0xAB;
    EchoToken[1] = 0xCD;
    MsgHead h;
    h.cmd = 2;
    h.spare = 9;
    h.seat = 4;
    h.op = 0x77;
    h.Value[0] = -1;
    h.Value[1] = 300;
    h.Value[2] = 0;
    h.Value[3] = 5;
    // Each value takes two bytes from byte 8 on, high byte first: -1 becomes FF FF and 300
    // (0x012C) becomes 01 2C. The header's op differs from OpByte on purpose, so that byte 7 shows
    // which one was taken.
    Bianma(h);
    const Frame f = lastQueued();
    const uint8_t want[] = {0xFF, 0xFF, 0x01, 0x2C, 0x00, 0x00, 0x00, 0x05};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(f[static_cast<size_t>(8 + i)], want[i]) << "byte " << 8 + i;
    EXPECT_EQ(f[2], 0);
    EXPECT_EQ(f[3], 2);
    EXPECT_EQ(f[5], 9);
    EXPECT_EQ(f[6], 4);
    EXPECT_EQ(f[7], 0x21) << "commands 2 and 7 carry OpByte, not the header's op";
    EXPECT_EQ(f[260], 0xAB);
    EXPECT_EQ(f[261], 0xCD);
    EXPECT_TRUE(SendPending);
    EXPECT_EQ(SendTicks, 0);

    // Only the command changes here, so byte 7 going from 0x21 to 0x77 can come from nothing but
    // the choice by command.
    h.cmd = 24;
    Bianma(h);
    EXPECT_EQ(lastQueued()[7], 0x77) << "other commands keep their own op";
}

TEST_F(FrameTest, DecoderValuesByCommand) {
    // The same two bytes give different values by command: 01 2C reads as 0x2C = 44 for command 9,
    // but as 0x012C = 300 for command 17. With the sign kept, FF FE is -2 and 80 00 is -32768.
    struct Case {
        int byte2, cmd, hi, lo, want;
    } cases[] = {
        {0, 9, 0x01, 0x2C, 44},   // low byte only
        {0, 17, 0x01, 0x2C, 300}, // signed 16-bit
        {0, 15, 0xFF, 0xFE, -2},  {0, 17, 0x80, 0x00, -32768},
        {1, 5, 0x00, 0x07, 7}, // byte 2 is ignored: command 5
    };
    for (const Case& c : cases) {
        ClientState::Reset();
        // The seat argument 0x13 has a high nibble that must be dropped, leaving 3.
        Frame f = FB::Make(0, 0x13);
        f[2] = static_cast<uint8_t>(c.byte2);
        f[3] = static_cast<uint8_t>(c.cmd);
        f[8] = static_cast<uint8_t>(c.hi);
        f[9] = static_cast<uint8_t>(c.lo);
        std::copy(f.begin(), f.end(), RecvBuf);
        // The bytes were copied straight into the buffer, so the write index is moved by hand;
        // without that the ring would count nothing as queued.
        RecvWrite = kFrameSize;
        Jiema(RecvBuf);
        EXPECT_EQ(Rinfo.cmd, c.cmd);
        EXPECT_EQ(Rinfo.Value[0], c.want) << "command " << c.cmd;
        EXPECT_EQ(Rinfo.seat, 3) << "seat is the low nibble";
        EXPECT_EQ(RecvRead, kFrameSize);
        // Besides the decoded fields in Rinfo, the decoder leaves the whole raw frame in Msg,
        // which later tests use to tell frames apart.
        EXPECT_EQ(Msg, f);
    }
}

TEST_F(FrameTest, PlayerNameFrameAppendsToTheServerSeatEntry) {
    // The seat travels as a bit value, not as an index: 4 is bit 2, so the name belongs in
    // PlayerName[2].
    Frame f = FB::Make(3, 4);
    FB::PutText(f, 16, QStringLiteral("alice"));
    std::copy(f.begin(), f.end(), RecvBuf);
    RecvWrite = kFrameSize;
    Jiema(RecvBuf);
    EXPECT_EQ(PlayerName[2], QStringLiteral("alice"));
    EXPECT_TRUE(PlayerName[0].isEmpty());
}

TEST_F(FrameTest, ChatFrameTextIsCutAndTheNameFollowsAtByte217) {
    custom[0].name = QStringLiteral("bob");
    // 120 characters are more than the 100 bytes a chat text may take, so the text fills bytes 16
    // to 115 and byte 116 must be the zero that ends it.
    ChatText = QString(120, QLatin1Char('x'));
    MsgHead h;
    h.cmd = 19;
    h.Value[0] = 1;
    Bianma(h);
    Frame f = lastQueued();
    EXPECT_EQ(FB::Text(f, 16, 200), QString(100, QLatin1Char('x')));
    EXPECT_EQ(f[116], 0);
    EXPECT_EQ(f[216], 0);
    EXPECT_EQ(FB::Text(f, 217, 16), QStringLiteral("bob"));
    // Encoding uses up the chat text, so it has to be set again before the next chat frame; an
    // empty text would queue nothing.
    EXPECT_TRUE(ChatText.isEmpty());

    // Double-byte text: two bytes per character, no name for a plain chat line.
    ChatText = QStringLiteral("你好");
    // Value[0] decides whether the name is added: with 1 it follows at byte 217, with 0 that byte
    // stays zero although custom[0].name is still set.
    h.Value[0] = 0;
    Bianma(h);
    f = lastQueued();
    EXPECT_EQ(FB::Text(f, 16, 200), QStringLiteral("你好"));
    // Two characters of two bytes each fill bytes 16 to 19, so the end mark is at byte 20.
    EXPECT_EQ(f[20], 0);
    EXPECT_EQ(f[217], 0);
}

TEST_F(FrameTest, EmptyChatQueuesNothing) {
    MsgHead h;
    h.cmd = 19;
    // ChatText is empty after the reset, so the encoder must give up without moving the write
    // index or marking anything as pending.
    Bianma(h);
    EXPECT_EQ(SendWrite, 0);
    EXPECT_FALSE(SendPending);
}

TEST_F(FrameTest, ClaimTakesKouUseOnce) {
    KouUse = 3;
    MsgHead h;
    h.cmd = 7;
    Bianma(h);
    EXPECT_EQ(lastQueued()[17], 3);
    EXPECT_EQ(KouUse, 0);
    // The first encoding copied KouUse into byte 17 and set it to 0, so the same header now yields
    // 0 there.
    Bianma(h);
    EXPECT_EQ(lastQueued()[17], 0);
}

TEST_F(FrameTest, RawFrameGetsTheEchoToken) {
    EchoToken[0] = 1;
    EchoToken[1] = 2;
    Frame f = FB::Make(45, 1, {1032, 0, 0, 0});
    // The frame is changed in place: the token goes into bytes 260 and 261 before queueing, which
    // is why the queued copy equals the caller's frame afterwards.
    SendRawFrame(f);
    EXPECT_EQ(f[260], 1) << "written into the caller's frame too";
    EXPECT_EQ(lastQueued(), f);
    EXPECT_TRUE(SendPending);
}

TEST_F(FrameTest, SendRingWrapsAfter512FramesAndNeverSplitsAFrame) {
    Frame out;
    for (int i = 0; i < 512; ++i) {
        MsgHead h;
        h.cmd = 24;
        h.Value[0] = static_cast<int16_t>(i);
        Bianma(h);
        // Taking each frame out at once keeps the ring nearly empty, so this loop tests the
        // indexes moving round the buffer and not a full ring.
        ASSERT_TRUE(TakeSendFrame(out));
        EXPECT_EQ(FB::Value(out, 0), i);
        EXPECT_EQ(SendWrite % kFrameSize, 0);
    }
    // 512 frames fill kRingSize exactly, so both indexes come back to 0 and no frame is ever split
    // across the end.
    EXPECT_EQ(SendWrite, 0);
    EXPECT_EQ(SendRead, 0);
    MsgHead h;
    h.cmd = 24;
    h.Value[0] = 513;
    Bianma(h);
    EXPECT_EQ(SendWrite, kFrameSize);
    EXPECT_EQ(SendBuf[3], 24);
    // 513 is 0x0201, so its low byte 1 stands at byte 9 of the frame written at the start of the
    // buffer.
    EXPECT_EQ(SendBuf[9], 513 & 0xFF);
}

TEST_F(FrameTest, FullSendRingKeepsEveryFrameInOrder) {
    const int total = 600; // more than the ring holds
    for (int i = 0; i < total; ++i) {
        MsgHead h;
        h.cmd = 24;
        h.Value[0] = static_cast<int16_t>(i);
        Bianma(h);
    }
    // Equal read and write indexes mean an empty ring. One frame's space therefore stays free, or
    // a full ring would look the same as an empty one.
    EXPECT_EQ(SendQueued(), kRingFrames * kFrameSize) << "the ring itself never looks empty";
    EXPECT_EQ(SendOverflowCount(), total - kRingFrames);
    Frame out;
    // The frames that did not fit must follow those from the ring, so the values have to run from
    // 0 to 599 without a gap.
    for (int i = 0; i < total; ++i) {
        ASSERT_TRUE(TakeSendFrame(out)) << i;
        EXPECT_EQ(FB::Value(out, 0), i);
    }
    EXPECT_FALSE(TakeSendFrame(out));
}

TEST_F(FrameTest, ReceivedChunksKeepEveryByte) {
    Frame a = FB::Make(9, 1, {1, 2, 3, 4});
    Frame b = FB::Make(5, 2, {0, 0, 0, 0x33});
    const QByteArray stream = FB::Bytes({a, b});
    // 273 bytes are one frame of 272 and the first byte of the next, so one byte must remain after
    // the first decode.
    receive(stream.left(273));
    EXPECT_EQ(RecvQueued(), 273);
    EXPECT_TRUE(DataArrived);
    EXPECT_EQ(RecvIdleTicks, 0);
    Jiema(RecvBuf);
    EXPECT_EQ(Rinfo.cmd, 9);
    EXPECT_EQ(RecvQueued(), 1);
    // The rest in odd pieces.
    receive(stream.mid(273, 101));
    // The pieces add up to the second frame: 1 byte left over, 101 in the middle and 170 at the
    // end make 272.
    receive(stream.mid(374));
    EXPECT_EQ(RecvQueued(), kFrameSize);
    Jiema(RecvBuf);
    EXPECT_EQ(Msg, b);
}

TEST_F(FrameTest, ClosedConnectionDropsItsPartialFrame) {
    const Frame a = FB::Make(9, 1);
    const Frame b = FB::Make(5, 1, {0, 0, 0, 0x21});
    receive(FB::Bytes(a) + FB::Bytes(b).left(100));
    // The close cuts off the 100 bytes of the unfinished frame. Left in place, they would be read
    // as the start of the next connection's first frame and shift all that follows.
    MainForm::instance().Winsock1_Close();
    EXPECT_EQ(RecvQueued(), kFrameSize) << "the whole frame stays";
    // The next connection's frames stay aligned.
    receive(FB::Bytes(b));
    Jiema(RecvBuf);
    EXPECT_EQ(Msg, a);
    Jiema(RecvBuf);
    EXPECT_EQ(Msg, b);
}

TEST_F(FrameTest, DirectConnectStartsOnAFrameBoundary) {
    // One whole frame and 31 stray bytes: connecting anew must remove the stray bytes by itself,
    // since no close event did it.
    receive(FB::Bytes(FB::Make(9, 1)) + QByteArray(31, '\x7f'));
    MainForm::instance().ConnectDirect(); // a reconnect after an error, without a close event
    EXPECT_EQ(RecvQueued(), kFrameSize);
}

TEST_F(FrameTest, BytesBeyondAFullReceiveRingWaitInTheSocketAndFollowInOrder) {
    const int total = 600; // more than the ring holds
    std::vector<Frame> frames;
    for (int i = 0; i < total; ++i) {
        Frame f = FB::Make(60, 1);
        FB::PutLE32(f, 100, i);
        frames.push_back(f);
    }
    receive(FB::Bytes(frames));
    MainForm& form = MainForm::instance();
    // One byte stays free so that full and empty differ. That makes 511 whole frames and 271 bytes
    // of the next one, so the ring ends inside a frame.
    EXPECT_EQ(RecvQueued(), kRingSize - 1) << "the ring is filled, never overfilled";
    EXPECT_EQ(RecvRoom(), 0);
    EXPECT_EQ(form.Winsock1.BytesAvailable(), total * kFrameSize - (kRingSize - 1)) << "the rest waits";
    for (int i = 0; i < total; ++i) {
        ASSERT_GE(RecvQueued(), kFrameSize) << "frame " << i;
        Jiema(RecvBuf);
        ASSERT_EQ(seqOf(Msg), i);
        // Each decode frees room for one frame, and this call moves waiting bytes into it. Without
        // it the loop would run dry after the 511 whole frames.
        form.TakeSocketBytes();
    }
    EXPECT_EQ(RecvQueued(), 0);
}

TEST_F(FrameTest, TailOfAClosedConnectionWaitsBehindTheRingWithoutItsPartialFrame) {
    std::vector<Frame> frames;
    for (int i = 0; i < 520; ++i) {
        Frame f = FB::Make(60, 1);
        FB::PutLE32(f, 100, i);
        frames.push_back(f);
    }
    // The bytes are appended without a socket that could hold the surplus, so what the ring cannot
    // take goes to the backlog. The temporary byte array lives until the end of this statement,
    // long enough for the call.
    AppendRecvBytes(reinterpret_cast<const uint8_t*>(FB::Bytes(frames).constData()), 520 * kFrameSize);
    const QByteArray partial(100, '\x7f');
    AppendRecvBytes(reinterpret_cast<const uint8_t*>(partial.constData()), 100);
    EXPECT_EQ(RecvBacklog(), 520 * kFrameSize + 100 - (kRingSize - 1));
    DropPartialRecvFrame();
    // The ring is full up to the middle of a frame and the unfinished frame lies at the end of the
    // backlog, so only the sum of both can be a whole number of frames.
    EXPECT_EQ((RecvQueued() + RecvBacklog()) % kFrameSize, 0) << "the next connection starts aligned";
    // No call here moves the backlog explicitly; decoding alone has to bring it into the ring in
    // order.
    for (int i = 0; i < 520; ++i) {
        ASSERT_GE(RecvQueued(), kFrameSize) << "frame " << i;
        Jiema(RecvBuf);
        ASSERT_EQ(seqOf(Msg), i);
    }
    EXPECT_EQ(RecvQueued() + RecvBacklog(), 0);
}

} // namespace
