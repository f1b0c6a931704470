#include "bench/bench_support.h"

namespace {

using namespace quelvar::bench;

// Per 512 samples Brasquel transforms both channels forward and back once.
void BrasquelFloor(benchmark::State& state) { RunFftFloor(state, 512, 2, 2); }
BENCHMARK(BrasquelFloor)->Name("Brasquel/floor");

void BrasquelAtWidth(benchmark::State& state) {
    const float width = static_cast<float>(state.range(0)) / 100.0f;
    RunEffect(state, "Brasquel", {{0, 0.75f}, {1, width}});
}
BENCHMARK(BrasquelAtWidth)->Name("Brasquel/width%")->Arg(0)->Arg(50)->Arg(100);

}  // namespace
