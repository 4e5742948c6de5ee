// Cost of encoding one frame into the send ring and of decoding and dispatching one received frame.
#include "dispatch/MsgDecode.h"
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "platform/Clock.h"
#include "table/Image_Resource.h"
#include "table/Mod_Sound.h"
#include "table/NewGame.h"
#include "table/SeatRec.h"

#include <QApplication>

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

// Decodes and dispatches one frame of command cmd from seat bit 2 (value 0 = 44).
void JiemaAndMsgDecode(benchmark::State& state, uint8_t cmd) {
    ResetNetBuffers();
    Frame f{};
    f[3] = cmd;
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
// The transport and dispatch cost alone: a frame whose arm changes no control. Arms that redraw the table
// cost what the drawing costs (bench_table measures that).
void BM_JiemaAndMsgDecode(benchmark::State& state) {
    JiemaAndMsgDecode(state, 24);
}
BENCHMARK(BM_JiemaAndMsgDecode);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Clock::InstallFake();
    SoundOn = 0;
    Image_Resource::InitResIds();
    MainForm& f = MainForm::instance();
    f.Pic1->resize(1024, 768);
    NewGame::InitDeskLayout();
    NewGame::InitDeskPanels();
    NewGame::InitGameData();
    NewGame::ClearDesk();
    for (int k = 0; k < 4; ++k)
        custom[k].seat = static_cast<uint8_t>(1 << k);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
