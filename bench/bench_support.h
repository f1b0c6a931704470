// Shared pieces of the benchmarks: an effect's processReplacing on stereo noise at 44.1 kHz,
// and its floor, a loop doing only the transforms the effect must do for the same audio.
// Both report "x_realtime" (seconds of audio per second of one core); bench_main prints each
// effect's ratio to its floor after the runs.
#pragma once

#include <benchmark/benchmark.h>

#include "platform/vst/aeffect.h"

#include <string>
#include <utility>
#include <vector>

namespace quelvar {
namespace bench {

constexpr int kBlock = 512;
constexpr double kRate = 44100.0;

// Runs `product`'s processReplacing in 512-sample blocks of stereo noise after setting the
// given (index, value) parameters.
void RunEffect(benchmark::State& state, const std::string& product,
               const std::vector<std::pair<int, float>>& parameters);

// The same for an effect built in this process, so that the benchmark chooses its vector
// maths (QuelvarEffects::UseMathsPath) in the framework copy the effect uses.
void RunEffect(benchmark::State& state, vst::AEffect* effect,
               const std::vector<std::pair<int, float>>& parameters);

// Executes, per `hop` samples of audio, `forward` forward and `inverse` inverse 1024-point
// real transforms (all channels counted).
void RunFftFloor(benchmark::State& state, int hop, int forward, int inverse);

// Naming: an effect run "<Effect>/<setting>" is compared with "<Effect>/floor/<setting>", or
// with the floor of a shorter <setting> (its leading parts dropped), else with "<Effect>/floor".
// "<Effect>-<variant>/..." runs take the floors of "<Effect>".

}  // namespace bench
}  // namespace quelvar
