#include "effects/wendrick/wendrick.h"

#include <cmath>

#include "framework/sample_rate.h"
#include "framework/utilities.h"

namespace QuelvarEffects {
namespace Wendrick {
namespace {

constexpr int32_t kUniqueId = 0x2D2D2DF8;
constexpr const char* kEffectName = "Wendrick v1.5";
constexpr int32_t kDbTextSize = 9;  // eight characters and the terminator

int32_t ReportedDelay(int overlaps) { return VocoderLatency(overlaps); }

// The roundings Wendrick's vocoder was tuned with.
constexpr VocoderRounding kRounding = {true, true};

}  // namespace

int OverlapsOf(float renderLevel) { return VocoderOverlaps(renderLevel); }

int GrooveCountOf(float numGrooves) {
    const float v = MAX(0.0f, MIN(1.0f, numGrooves));
    return static_cast<int>(8.0f * v + 0.5f) + 2;
}

namespace {

void GainText(float v, char* text) { vst::AudioEffect::dB2string(1.2f * v, text, kDbTextSize); }
void BipolarText(float v, char* text) { ftoa(2.0f * v - 1.0f, text); }

}  // namespace

const ParameterInfo<Program> kParameters[kNumParams] = {
    {"Render Level", "", &Program::renderLevel,
     [](float v, char* text) { itoa(static_cast<int>(3.99f * v) + 1, text); }},
    {"Num Grooves", "", &Program::numGrooves,
     [](float v, char* text) { itoa(GrooveCountOf(v), text); }},
    {"Range", "st", &Program::range, [](float v, char* text) { ftoa(48.0f * v, text); }},
    {"Speed", "Hz", &Program::speed,
     [](float v, char* text) { ftoa((v >= 0.5f ? 1.0f : -1.0f) * SpeedHz(v), text); }},
    {"Pitch Bias", "", &Program::pitchBias, BipolarText},
    {"Volume Bias", "", &Program::volumeBias, BipolarText},
    {"Loudest Pitch", "%", &Program::loudestPitch,
     [](float v, char* text) { itoa(static_cast<int>(80.0f * v + 10.0f), text); }},
    {"Dry Out Lvl", "Db", &Program::dryOut, GainText},
    {"Wet Out Lvl", "Db", &Program::wetOut, GainText},
};

BaseDLL::BaseDLL(vst::HostCallback host) : ProgramBankEffect(host, kParameters, kEffectName) {
    overlaps = OverlapsOf(value(kRenderLevel));
    grooves.setCount(GrooveCountOf(value(kNumGrooves)));
    setUniqueID(kUniqueId);
    setInitialDelay(ReportedDelay(overlaps));
    reset();
}

void BaseDLL::setSampleRate(float rate) {
    InputCopyingEffect::setSampleRate(rate);
    hostRate.store(rate, std::memory_order_relaxed);
}

// Host thread, also during a block. The stream restarts at the next block with the Render
// Level and Num Grooves then current; the host is told that Render Level's delay now.
void BaseDLL::suspend() {
    InputCopyingEffect::suspend();
    setInitialDelay(ReportedDelay(OverlapsOf(value(kRenderLevel))));
    RequestStreamRestart();
}

void BaseDLL::RestartStream() {
    overlaps = OverlapsOf(value(kRenderLevel));
    grooves.setCount(GrooveCountOf(value(kNumGrooves)));
    reset();
}

// Any host thread, after the value is stored. Only the delay follows at once: the stream is
// reconfigured by the next block. A new Render Level's delay is stored before the host is told,
// so it reads the new one.
void BaseDLL::ParameterChanged(int32_t index, float previous, float v) {
    if (index != kRenderLevel || v == previous) return;
    ReportDelayOf(kRenderLevel, [](float level) { return ReportedDelay(OverlapsOf(level)); });
}

void BaseDLL::reconfigure() {
    const int n = OverlapsOf(value(kRenderLevel));
    const int g = GrooveCountOf(value(kNumGrooves));
    if (n == overlaps && g == grooves.count()) return;
    overlaps = n;
    grooves.setCount(g);
    reset();
}

void BaseDLL::reset() {
    grooves.reset();
    // The dropout watch's bookkeeping. The watch itself stays off: lowering Render Level from
    // the audio thread would call the host from there.
    dropoutTime = std::time(nullptr);
    dropoutSamples = 16777215;
    for (PhaseVocoderChannel& c : channel) c.Clear();
    writePos = 0;
    shownPhase.store(grooves.phase(), std::memory_order_relaxed);
    shownCount.store(grooves.count(), std::memory_order_relaxed);
}

// Audio thread, once per host block.
void BaseDLL::startBlock() {
    reconfigure();
    const float rate = SupportedRateOr44100(hostRate.load(std::memory_order_relaxed));
    geometry = VocoderGeometry::make(overlaps, rate, kRounding);
    frameSeconds = static_cast<float>(geometry.hop) / rate;
    if (writePos == 0) writePos = geometry.keep;
}

// Audio thread. Each sample enters the input FIFO and the sample mixed 1024 samples earlier
// leaves the output FIFO; a frame runs whenever the input FIFO is full.
void BaseDLL::process(float** inputs, float** outputs, int32_t frames) {
    StreamStereo(channel[0], channel[1], writePos, geometry.keep, inputs, outputs, frames, [this] {
        analysisFrame();
        writePos = geometry.keep;
    });
}

void BaseDLL::analysisFrame() {
    GrooveSettings settings;
    settings.range = value(kRange);
    settings.speed = value(kSpeed);
    settings.pitchBias = value(kPitchBias);
    settings.volumeBias = value(kVolumeBias);
    settings.loudestPitch = value(kLoudestPitch);
    const float dryGain = 1.2f * value(kDryOut);
    const float wetGain = (1.2f * value(kWetOut) / (512.0f * static_cast<float>(overlaps))) * 2.0f /
                          std::sqrt(static_cast<float>(grooves.count()));

    grooves.update(frameSeconds, settings);
    shownPhase.store(grooves.phase(), std::memory_order_relaxed);
    sources.build(grooves);
    for (PhaseVocoderChannel& c : channel) c.Analyse(geometry);
    gatherer.gather(grooves, sources, channel[0], channel[1]);
    for (PhaseVocoderChannel& c : channel) c.Synthesise(geometry, wetGain, dryGain);
}

float BaseDLL::GetAmpFromUnitPitch(float u, float volumeBias) const {
    return FadeAmplitude(u, value(kLoudestPitch), FadePower(volumeBias));
}

float BaseDLL::GetPhaseFromUnitPitch(float u) const {
    const float pitchPower =
        static_cast<float>(std::pow(3.0, static_cast<double>(1.0f - 2.0f * value(kPitchBias))));
    const float r = SafeDiv(1.0f, pitchPower);
    const float position =
        static_cast<float>(std::pow(static_cast<double>(u), static_cast<double>(r)));
    const float count = static_cast<float>(shownCount.load(std::memory_order_relaxed));
    return (position * count * 0.5f - 0.5f * shownPhase.load(std::memory_order_relaxed)) *
           6.2831855f;
}

}  // namespace Wendrick
}  // namespace QuelvarEffects
