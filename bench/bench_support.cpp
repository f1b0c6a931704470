#include "bench/bench_support.h"

#include <fftw3.h>

#include <random>
#include <stdexcept>

#include "framework/fft.h"
#include "host/vst_host.h"

namespace quelvar {
namespace bench {

namespace {

void Run(benchmark::State& state, const host::Instance& effect,
         const std::vector<std::pair<int, float>>& parameters) {
    // The instance is started with the fixed rate and block size before the parameters are set, so
    // each value lands on a started instance.
    effect.start(static_cast<float>(kRate), kBlock);
    for (const auto& [index, value] : parameters) effect.setParameter(index, value);

    // 64 blocks of noise, 32768 samples per channel, are cycled so successive calls see different
    // input; the block index wraps from 63 back to 0.
    constexpr int kBlocks = 64;
    std::mt19937 generator(7);
    std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
    std::vector<float> in[2], out[2];
    for (int c = 0; c < 2; ++c) {
        in[c].resize(kBlock * kBlocks);
        out[c].resize(kBlock * kBlocks);
        for (float& s : in[c]) s = uniform(generator);
    }
    int block = 0;
    for (auto _ : state) {
        float* inputs[2] = {in[0].data() + block * kBlock, in[1].data() + block * kBlock};
        float* outputs[2] = {out[0].data() + block * kBlock, out[1].data() + block * kBlock};
        effect.processReplacing(inputs, outputs, kBlock);
        benchmark::DoNotOptimize(outputs[0][0]);
        block = (block + 1) % kBlocks;
    }
    // kIsRate divides the audio seconds by the run's elapsed time: 1000 iterations of 512 samples
    // are 11.6 s of audio, and in 0.1 s that reports 116 times real time.
    state.counters["x_realtime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kBlock / kRate, benchmark::Counter::kIsRate);
}

}  // namespace

void RunEffect(benchmark::State& state, const std::string& product,
               const std::vector<std::pair<int, float>>& parameters) {
    std::string error;
    auto library =
        host::PluginLibrary::open(std::string(QUELVAR_PLUGIN_DIR) + "/" + product + ".so", error);
    // An unopened library skips the benchmark with the loader's message, so it reports no counter
    // and has no ratio.
    if (!library) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The library stays open, held by the local above, until Run returns and the instance is no
    // longer used.
    Run(state, *host::Instance::create(*library), parameters);
}

void RunEffect(benchmark::State& state, vst::AEffect* effect,
               const std::vector<std::pair<int, float>>& parameters) {
    const host::Instance instance(effect);
    Run(state, instance, parameters);
}

void RunFftFloor(benchmark::State& state, int hop, int forward, int inverse) {
    using QuelvarEffects::FftPlan;
    using QuelvarEffects::FftwComplex;
    using QuelvarEffects::FftwReal;
    FftwReal time(1024);
    FftwComplex spectrum(513);
    // Any fixed non-zero signal will do, since only the transform time is measured.
    for (size_t i = 0; i < time.size(); ++i) time[i] = static_cast<float>(i % 17) * 0.01f;
    const FftPlan toSpectrum = FftPlan::forward(1024, time, spectrum);
    const FftPlan toTime = FftPlan::inverse(1024, spectrum, time);
    for (auto _ : state) {
        for (int i = 0; i < forward; ++i) toSpectrum.execute();
        for (int i = 0; i < inverse; ++i) toTime.execute();
        benchmark::DoNotOptimize(time[0]);
    }
    // Each iteration stands for `hop` samples of audio, so the counter compares directly with an
    // effect run at that hop.
    state.counters["x_realtime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * hop / kRate, benchmark::Counter::kIsRate);
}

}  // namespace bench
}  // namespace quelvar
