#include "effects/tarnwick/tarnwick.h"

#include "framework/sample_rate.h"
#include "framework/utilities.h"

namespace QuelvarEffects {
namespace Tarnwick {
namespace {

constexpr int32_t kUniqueId = 0x2D2D2EC0;
// What hosts are told; the frame pipeline itself delays by 1024 samples.
constexpr int32_t kReportedDelay = 512;
constexpr const char* kEffectName = "Tarnwick v1.5";
constexpr int kDecibelTextSize = 9;  // eight characters and the terminating zero

// Transition Len's unit value as seconds of history.
float TransitionSeconds(float v) { return (1.0f - v) * (1.0f - v) * 0.5f; }

void LevelText(float v, char* text) {
    vst::AudioEffect::dB2string(2.0f * v, text, kDecibelTextSize);
}
void SecondsText(float v, char* text) { ftoa(TransitionSeconds(v), text); }
// The pans and the bias, -1..1.
void BipolarText(float v, char* text) { ftoa(2.0f * v - 1.0f, text); }

const ParameterInfo<Program> kParameters[kNumParams] = {
    {"Transient Lvl", "dB", &Program::transientLevel, LevelText},
    {"Stable Lvl", "dB", &Program::stableLevel, LevelText},
    {"Transient Pan", "", &Program::transientPan, BipolarText},
    {"Stable Pan", "", &Program::stablePan, BipolarText},
    {"Transition Len", "sec", &Program::transitionLength, SecondsText},
    {"Transition Bias", "", &Program::transitionBias, BipolarText},
};

}  // namespace

int GuardedSampleRate(float rate) { return static_cast<int>(SupportedRateOr44100(rate)); }

int AverageLength(float transitionLength, int guardedRate) {
    const float samples = TransitionSeconds(transitionLength) * static_cast<float>(guardedRate);
    return MAX(1, static_cast<int>(samples) / kHop);
}

BaseDLL::BaseDLL(vst::HostCallback host) : ProgramBankEffect(host, kParameters, kEffectName) {
    setUniqueID(kUniqueId);
    setInitialDelay(kReportedDelay);
    suspend();
}

// Host thread, also during a block; also the end of construction. The frame pipeline returns
// to silence at the next block. The running means stay: after a suspend the first frames are
// judged against the history from before it.
void BaseDLL::suspend() {
    InputCopyingEffect::suspend();
    RequestStreamRestart();
    meters.RequestSuspend();
}

void BaseDLL::RestartStream() { pipeline.Clear(); }

// Any host thread; the audio thread reads the rate at its next block.
void BaseDLL::setSampleRate(float rate) {
    InputCopyingEffect::setSampleRate(rate);
    guardedRate.store(GuardedSampleRate(rate), std::memory_order_relaxed);
}

// Audio thread, once per host call. A new Transition Len, or a new rate, resizes the running
// means as the next frame starts, never while a frame reads them.
void BaseDLL::startBlock() {
    const float length = value(kTransitionLength);
    splitter.SetAverageLength(AverageLength(length, guardedRate.load(std::memory_order_relaxed)));
}

// Audio thread. The frames delay the signal by 1024 samples; at neutral settings it comes
// back unchanged but for its DC and Nyquist components.
void BaseDLL::process(float** inputs, float** outputs, int32_t frames) {
    pipeline.Process(inputs, outputs, frames, [this] { SpectralGenerate(); });
}

void BaseDLL::SpectralGenerate() {
    const SplitSettings settings{
        value(kTransientLevel), value(kStableLevel),    value(kTransientPan),
        value(kStablePan),      value(kTransitionBias),
    };
    const fftwf_complex* const in[2] = {pipeline.inSpectrum(0), pipeline.inSpectrum(1)};
    fftwf_complex* const out[2] = {pipeline.outSpectrum(0), pipeline.outSpectrum(1)};
    splitter.SpectralGenerate(in, out, settings);
    if (meters.Wanted()) meters.Push(splitter.LastFrameLevels(settings));
}

}  // namespace Tarnwick
}  // namespace QuelvarEffects
