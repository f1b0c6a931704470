#include "bench/bench_support.h"

namespace {

using namespace quelvar::bench;

// Render Level values giving 2, 4, 8 and 16 overlaps.
float RenderLevelFor(int overlaps) {
    switch (overlaps) {
    case 2: return 0.0f;
    case 4: return 0.3f;
    case 8: return 0.6f;
    default: return 1.0f;
    }
}

// Per hop Wendrick transforms both channels forward and back once.
void WendrickFloor(benchmark::State& state) {
    RunFftFloor(state, 1024 / static_cast<int>(state.range(0)), 2, 2);
}
BENCHMARK(WendrickFloor)->Name("Wendrick/floor/overlaps")->Arg(2)->Arg(4)->Arg(8)->Arg(16);

// Ten grooves, the most there can be.
void WendrickAtOverlaps(benchmark::State& state) {
    RunEffect(state, "Wendrick", {{0, RenderLevelFor(static_cast<int>(state.range(0)))}, {1, 1.0f}});
}
BENCHMARK(WendrickAtOverlaps)->Name("Wendrick/overlaps")->Arg(2)->Arg(4)->Arg(8)->Arg(16);

}  // namespace
