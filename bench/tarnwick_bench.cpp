#include "bench/bench_support.h"

namespace {

using namespace quelvar::bench;

// Per 512 samples Tarnwick transforms both channels forward and back once.
void TarnwickFloor(benchmark::State& state) { RunFftFloor(state, 512, 2, 2); }
BENCHMARK(TarnwickFloor)->Name("Tarnwick/floor");

void TarnwickDefault(benchmark::State& state) { RunEffect(state, "Tarnwick", {}); }
BENCHMARK(TarnwickDefault)->Name("Tarnwick/default");

}  // namespace
