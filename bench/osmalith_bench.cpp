#include "bench/bench_support.h"
#include "effects/osmalith/osmalith.h"
#include "framework/vector_maths.h"
#include "host/vst_host.h"

namespace {

using namespace quelvar::bench;
using QuelvarEffects::MathsPath;

// Render Level 1..4: 2, 4, 8 or 16 frames per 1024 samples.
float RenderLevel(int64_t level) { return 0.25f * static_cast<float>(level - 1) + 0.1f; }
int Hop(int64_t level) { return 512 >> (level - 1); }

// Per hop Osmalith transforms both channels forward and back once.
void OsmalithFloor(benchmark::State& state) { RunFftFloor(state, Hop(state.range(0)), 2, 2); }
BENCHMARK(OsmalithFloor)->Name("Osmalith/floor/level")->DenseRange(1, 4);

// The plug-in as a host loads it, with the best vector maths the machine has.
void OsmalithAtLevel(benchmark::State& state) {
    RunEffect(state, "Osmalith", {{9, RenderLevel(state.range(0))}});
}
BENCHMARK(OsmalithAtLevel)->Name("Osmalith/level")->DenseRange(1, 4);

// Built here with a chosen maths path; the per-bin passes still take the AVX2 clones.
void OsmalithWithMaths(benchmark::State& state, MathsPath path) {
    const MathsPath before = QuelvarEffects::ActiveMathsPath();
    if (QuelvarEffects::UseMathsPath(path) != path) {
        state.SkipWithError("maths path not available here");
        return;
    }
    auto* effect = new QuelvarEffects::Osmalith::BaseDLL(quelvar::host::hostCallback);
    RunEffect(state, effect->getAeffect(), {{9, RenderLevel(state.range(0))}});
    QuelvarEffects::UseMathsPath(before);
}
void OsmalithAvx2(benchmark::State& state) { OsmalithWithMaths(state, MathsPath::kAvx2); }
BENCHMARK(OsmalithAvx2)->Name("Osmalith-avx2/level")->DenseRange(1, 4);
void OsmalithScalar(benchmark::State& state) { OsmalithWithMaths(state, MathsPath::kScalar); }
BENCHMARK(OsmalithScalar)->Name("Osmalith-scalar/level")->DenseRange(1, 4);

}  // namespace
