// Cost of encoding one frame into the send ring and of decoding and dispatching one received frame.
#include "dispatch/MsgDecode.h"
#include "link/Frame.h"

#include <benchmark/benchmark.h>
#include <cstring>

namespace {

void BM_Bianma(benchmark::State& state) {
    ResetNetBuffers();
    MsgHead h;
    h.cmd = 2;
    h.seat = 4;
    h.Value[3] = 0x4011;
    Frame out;
    for (auto _ : state) {
        Bianma(h);
        TakeSendFrame(out); // keep the ring from filling
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_Bianma);

void BM_JiemaAndMsgDecode(benchmark::State& state) {
    ResetNetBuffers();
    Frame f{};
    f[3] = 9;
    f[6] = 2;
    f[9] = 44;
    for (int i = 0; i < kRingFrames; ++i)
        std::memcpy(RecvBuf + i * kFrameSize, f.data(), kFrameSize);
    for (auto _ : state) {
        RecvRead = 0;
        RecvWrite = kFrameSize;
        Jiema(RecvBuf);
        MsgDecode(Rinfo);
        benchmark::DoNotOptimize(Rinfo);
    }
}
BENCHMARK(BM_JiemaAndMsgDecode);

} // namespace

BENCHMARK_MAIN();
