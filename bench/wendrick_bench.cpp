#include "bench/bench_support.h"
#include "effects/wendrick/wendrick.h"
#include "framework/vector_maths.h"
#include "host/vst_host.h"

namespace {

using namespace quelvar::bench;
using QuelvarEffects::MathsPath;

// Render Level values giving 2, 4, 8 and 16 overlaps.
float RenderLevelFor(int overlaps) {
    switch (overlaps) {
    case 2: return 0.0f;
    case 4: return 0.3f;
    case 8: return 0.6f;
    default: return 1.0f;
    }
}

// Num Grooves for 4 and for 10 grooves, the most there can be.
constexpr float kFourGrooves = 0.25f;
constexpr float kTenGrooves = 1.0f;

std::vector<std::pair<int, float>> Settings(const benchmark::State& state, float grooves) {
    return {{0, RenderLevelFor(static_cast<int>(state.range(0)))}, {1, grooves}};
}

// Per hop Wendrick transforms both channels forward and back once.
void WendrickFloor(benchmark::State& state) {
    RunFftFloor(state, 1024 / static_cast<int>(state.range(0)), 2, 2);
}
BENCHMARK(WendrickFloor)->Name("Wendrick/floor/overlaps")->Arg(2)->Arg(4)->Arg(8)->Arg(16);

// The plug-in as a host loads it, with the best vector maths the machine has.
void WendrickAtOverlaps(benchmark::State& state) {
    RunEffect(state, "Wendrick", Settings(state, kTenGrooves));
}
BENCHMARK(WendrickAtOverlaps)->Name("Wendrick/overlaps")->Arg(2)->Arg(4)->Arg(8)->Arg(16);
void WendrickFour(benchmark::State& state) {
    RunEffect(state, "Wendrick", Settings(state, kFourGrooves));
}
BENCHMARK(WendrickFour)->Name("Wendrick/4-grooves/overlaps")->Arg(2)->Arg(4)->Arg(8)->Arg(16);

// Built here with AVX2 maths, the goal's machine; the per-bin passes take the AVX2 clones.
void WendrickAvx2(benchmark::State& state, float grooves) {
    const MathsPath before = QuelvarEffects::ActiveMathsPath();
    if (QuelvarEffects::UseMathsPath(MathsPath::kAvx2) != MathsPath::kAvx2) {
        state.SkipWithError("AVX2 maths not available here");
        return;
    }
    auto* effect = new QuelvarEffects::Wendrick::BaseDLL(quelvar::host::hostCallback);
    RunEffect(state, effect->getAeffect(), Settings(state, grooves));
    QuelvarEffects::UseMathsPath(before);
}
void WendrickAvx2Ten(benchmark::State& state) { WendrickAvx2(state, kTenGrooves); }
BENCHMARK(WendrickAvx2Ten)->Name("Wendrick-avx2/overlaps")->Arg(2)->Arg(4)->Arg(8)->Arg(16);
void WendrickAvx2Four(benchmark::State& state) { WendrickAvx2(state, kFourGrooves); }
BENCHMARK(WendrickAvx2Four)
    ->Name("Wendrick-avx2/4-grooves/overlaps")
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(16);

}  // namespace
