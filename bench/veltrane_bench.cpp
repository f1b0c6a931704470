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
BENCHMARK(VeltraneFloorMoving)->Name("Veltrane/floor/moving-pitch");

// The first factory program, two points standing still.
void VeltraneStatic(benchmark::State& state) { RunEffect(state, "Veltrane", {}); }
BENCHMARK(VeltraneStatic)->Name("Veltrane/static");

// Five points with sine interpolation, each pan swinging fully at 1 Hz (and, with
// `pitchSwing`, each pitch by that many semitones at 1 Hz): the curve moves every block, so
// both filters are rebuilt every block. While only pans move the curve's shape between the
// points' pitches can be reused; moving pitches recompute it for every bin.
void RunMoving(benchmark::State& state, float pitchSwing) {
    const float oneHertz = std::sqrt(0.9f * 0.050251257f);
    std::vector<std::pair<int, float>> parameters = {{0, 1.0f}, {1, 1.0f / 6.0f}};
    for (int q = 0; q < 5; ++q) {
        const int first = 2 + 10 * q;
        parameters.push_back({first + 0, 0.5f});                              // pan
        parameters.push_back({first + 1, static_cast<float>(5 - q) / 6.0f});  // pitch
        parameters.push_back({first + 2, oneHertz});                          // pan LFO 1 Hz
        parameters.push_back({first + 3, oneHertz});                          // pitch LFO 1 Hz
        parameters.push_back({first + 4, 1.0f});                              // pan LFO amplitude
        parameters.push_back({first + 5, pitchSwing / 48.0f});                // pitch LFO amplitude
        parameters.push_back({first + 6, 0.2f * static_cast<float>(q)});      // pan LFO phase
    }
    RunEffect(state, "Veltrane", parameters);
}
void VeltraneMoving(benchmark::State& state) { RunMoving(state, 0.0f); }
BENCHMARK(VeltraneMoving)->Name("Veltrane/moving");
void VeltraneMovingPitch(benchmark::State& state) { RunMoving(state, 9.6f); }
BENCHMARK(VeltraneMovingPitch)->Name("Veltrane/moving-pitch");

}  // namespace
