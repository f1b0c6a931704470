#include <cmath>

#include "bench/bench_support.h"

namespace {

using namespace quelvar::bench;

// Per 512 samples each channel's engine transforms forward and back once; while any point
// moves, both filters are also rebuilt (one inverse and one forward transform each).
void VeltraneFloorStatic(benchmark::State& state) { RunFftFloor(state, 512, 2, 2); }
BENCHMARK(VeltraneFloorStatic)->Name("Veltrane/floor/static");
void VeltraneFloorMoving(benchmark::State& state) { RunFftFloor(state, 512, 4, 4); }
BENCHMARK(VeltraneFloorMoving)->Name("Veltrane/floor/moving");

// The first factory program, two points standing still.
void VeltraneStatic(benchmark::State& state) { RunEffect(state, "Veltrane", {}); }
BENCHMARK(VeltraneStatic)->Name("Veltrane/static");

// Five points with sine interpolation, each pan swinging fully at 1 Hz: the curve moves every
// block, so both filters are rebuilt every block.
void VeltraneMoving(benchmark::State& state) {
    const float oneHertz = std::sqrt(0.9f * 0.050251257f);
    std::vector<std::pair<int, float>> parameters = {{0, 1.0f}, {1, 1.0f / 6.0f}};
    for (int q = 0; q < 5; ++q) {
        const int first = 2 + 10 * q;
        parameters.push_back({first + 0, 0.5f});                         // pan
        parameters.push_back({first + 1, static_cast<float>(5 - q) / 6.0f});  // pitch
        parameters.push_back({first + 2, oneHertz});                     // pan LFO 1 Hz
        parameters.push_back({first + 4, 1.0f});                         // pan LFO amplitude
        parameters.push_back({first + 6, 0.2f * static_cast<float>(q)});  // pan LFO phase
    }
    RunEffect(state, "Veltrane", parameters);
}
BENCHMARK(VeltraneMoving)->Name("Veltrane/moving");

}  // namespace
