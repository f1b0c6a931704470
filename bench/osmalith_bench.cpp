#include "bench/bench_support.h"

namespace {

using namespace quelvar::bench;

// Render Level 1..4: 2, 4, 8 or 16 frames per 1024 samples.
float RenderLevel(int64_t level) { return 0.25f * static_cast<float>(level - 1) + 0.1f; }
int Hop(int64_t level) { return 512 >> (level - 1); }

// Per hop Osmalith transforms both channels forward and back once.
void OsmalithFloor(benchmark::State& state) { RunFftFloor(state, Hop(state.range(0)), 2, 2); }
BENCHMARK(OsmalithFloor)->Name("Osmalith/floor/level")->DenseRange(1, 4);

void OsmalithAtLevel(benchmark::State& state) {
    RunEffect(state, "Osmalith", {{9, RenderLevel(state.range(0))}});
}
BENCHMARK(OsmalithAtLevel)->Name("Osmalith/level")->DenseRange(1, 4);

}  // namespace
