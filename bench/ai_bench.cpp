// The computer player's decisions, with Google Benchmark: a discard chosen from 14 tiles, a pung and a
// chow judged on 13, the complete-hand test, and a whole robot turn on a laid-out table (pictures moved,
// frames queued). Each reports decisions per second; the budget is 1 ms a decision.
#include "ai/AI.h"
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "platform/Clock.h"
#include "table/Image_Resource.h"
#include "table/Mod_Sound.h"
#include "table/NewGame.h"
#include "table/SeatRec.h"
#include "ui/table/InputState.h"

#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace {

// Hands dealt from shuffled walls with a fixed seed, so every run scores the same hands.
std::vector<std::vector<int16_t>> Hands(int size) {
    std::vector<int16_t> wall;
    for (int s : {0x10, 0x20, 0x40, 0x80})
        for (int n = 1; n <= (s == 0x10 ? 7 : 9); ++n)
            for (int copy = 0; copy < 4; ++copy)
                wall.push_back(static_cast<int16_t>(s | n));
    std::mt19937 rng(7);
    std::vector<std::vector<int16_t>> out;
    for (int h = 0; h < 64; ++h) {
        std::shuffle(wall.begin(), wall.end(), rng);
        std::vector<int16_t> hand(wall.begin(), wall.begin() + size);
        std::sort(hand.begin(), hand.end(), [](int16_t a, int16_t b) { return a > b; });
        out.push_back(hand);
    }
    return out;
}

void Seat(const std::vector<int16_t>& hand) {
    SeatRec& c = custom[0];
    c.First = 4;
    c.sum = static_cast<int16_t>(hand.size());
    for (size_t i = 0; i < hand.size(); ++i)
        c.mj[4 + i] = MJSlot{1, hand[i], static_cast<int16_t>(40 + 4 + i)};
}

void Rate(benchmark::State& state) {
    state.counters["decisions/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ChooseDiscard(benchmark::State& state) {
    const auto hands = Hands(14);
    size_t i = 0;
    for (auto _ : state) {
        Seat(hands[i++ % hands.size()]);
        benchmark::DoNotOptimize(AI::ChooseDiscard());
    }
    Rate(state);
}
BENCHMARK(BM_ChooseDiscard);

// The claim judgement on the tile that one hand's neighbour would discard: a pung or a chow test.
void BM_WantClaim(benchmark::State& state) {
    const auto hands = Hands(13);
    const int16_t kind = static_cast<int16_t>(state.range(0));
    size_t i = 0;
    for (auto _ : state) {
        const auto& h = hands[i++ % hands.size()];
        Seat(h);
        benchmark::DoNotOptimize(AI::WantClaim(kind, h[i % h.size()]));
    }
    Rate(state);
}
BENCHMARK(BM_WantClaim)->Arg(1)->Arg(2)->ArgNames({"kind"});

void BM_IsHuHand(benchmark::State& state) {
    const auto hands = Hands(14);
    size_t i = 0;
    for (auto _ : state) {
        Seat(hands[i++ % hands.size()]);
        benchmark::DoNotOptimize(AI::IsHuHand());
    }
    Rate(state);
}
BENCHMARK(BM_IsHuHand);

// A whole robot turn that must discard: pass, evaluation, discard frame, centre picture, gap closed and
// the hand re-sorted with its faces redrawn.
void BM_RobotTurn(benchmark::State& state) {
    const auto hands = Hands(14);
    size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Seat(hands[i++ % hands.size()]);
        opSent = 0;
        ResetNetBuffers();
        state.ResumeTiming();
        AI::AutoPlay();
    }
    Rate(state);
}
BENCHMARK(BM_RobotTurn);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Clock::InstallFake();
    SoundOn = 0;
    RobotMode = -1;
    Image_Resource::InitResIds();
    MainForm& f = MainForm::instance();
    f.Pic1->resize(1024, 768);
    NewGame::InitDeskLayout();
    NewGame::InitDeskPanels();
    NewGame::InitGameData();
    NewGame::ClearDesk();
    custom[0].seat = 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    MainForm::destroyInstance();
    return 0;
}
