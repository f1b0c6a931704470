#include "effects/wendrick/wendrick.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "framework/sample_rate.h"
#include "framework/utilities.h"

namespace QuelvarEffects {
namespace Wendrick {
namespace {

constexpr int32_t kUniqueId = 0x2D2D2DF8;
constexpr const char* kEffectName = "Wendrick v1.5";
constexpr int32_t kDbTextSize = 9;  // eight characters and the terminator

constexpr const char* kNames[kNumParams] = {
    "Render Level", "Num Grooves",   "Range",       "Speed",       "Pitch Bias",
    "Volume Bias",  "Loudest Pitch", "Dry Out Lvl", "Wet Out Lvl",
};
constexpr const char* kLabels[kNumParams] = {"", "", "st", "Hz", "", "", "%", "Db", "Db"};

bool validIndex(int32_t index) { return index >= 0 && index < kNumParams; }

int32_t ReportedDelay(int overlaps) { return VocoderLatency(overlaps); }

// The roundings Wendrick's vocoder was tuned with.
constexpr VocoderRounding kRounding = {true, true};

}  // namespace

float& Program::value(int index) {
    float Program::*const fields[kNumParams] = {
        &Program::renderLevel, &Program::numGrooves,   &Program::range,
        &Program::speed,       &Program::pitchBias,    &Program::volumeBias,
        &Program::loudestPitch, &Program::dryOut,      &Program::wetOut,
    };
    return this->*fields[index];
}

int OverlapsOf(float renderLevel) { return VocoderOverlaps(renderLevel); }

int GrooveCountOf(float numGrooves) {
    const float v = MAX(0.0f, MIN(1.0f, numGrooves));
    return static_cast<int>(8.0f * v + 0.5f) + 2;
}

float GuardedSampleRate(float hostRate) {
    return SupportedRateOr44100(hostRate, {11025, 22050, 32000, 44100, 48000, 88200, 96000});
}

BaseDLL::BaseDLL(vst::HostCallback host) : InputCopyingEffect(host, kNumPrograms, kNumParams, kEffectName) {
    // The live values start as program 0's, so the replay below changes no Render Level and
    // tells the host nothing while it is still building the instance.
    for (int i = 0; i < kNumParams; ++i) currentValues[i].store(programs[0].value(i));
    setProgram(0);
    overlaps = OverlapsOf(value(kRenderLevel));
    grooves.setCount(GrooveCountOf(value(kNumGrooves)));
    setNumInputs(2);
    setNumOutputs(2);
    canProcessReplacing(true);
    setUniqueID(kUniqueId);
    noTail(true);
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

// Any host thread. Only stores: the stream is reconfigured by the next block. A new Render
// Level's delay is reported at once, stored before the host is told so it reads the new one.
void BaseDLL::setParameter(int32_t index, float v) {
    if (!validIndex(index)) return;
    if (index == kRenderLevel) {
        if (v == value(kRenderLevel)) return;
        programs[curProgram].renderLevel = v;
        currentValues[kRenderLevel].store(v, std::memory_order_relaxed);
        setInitialDelay(ReportedDelay(OverlapsOf(v)));
        ioChanged();
        return;
    }
    programs[curProgram].value(index) = v;
    currentValues[index].store(v, std::memory_order_relaxed);
}

float BaseDLL::getParameter(int32_t index) { return validIndex(index) ? value(index) : 0.0f; }

// The program's values pass through the virtual setParameter, so an editor sees each of them.
void BaseDLL::setProgram(int32_t program) {
    if (program < 0 || program >= kNumPrograms) return;
    curProgram = program;
    for (int i = 0; i < kNumParams; ++i) setParameter(i, programs[program].value(i));
}

void BaseDLL::setProgramName(char* name) { StoreProgramName(programs[curProgram].name, name); }

void BaseDLL::getProgramName(char* name) {
    ShowProgramName(programs[curProgram].name, curProgram, name);
}

void BaseDLL::getParameterName(int32_t index, char* text) {
    std::strcpy(text, validIndex(index) ? kNames[index] : "");
}

void BaseDLL::getParameterLabel(int32_t index, char* text) {
    std::strcpy(text, validIndex(index) ? kLabels[index] : "");
}

void BaseDLL::getParameterDisplay(int32_t index, char* text) {
    *text = 0;
    if (!validIndex(index)) return;
    const float v = value(index);
    switch (index) {
    case kRenderLevel:
        itoa(static_cast<int>(3.99f * v) + 1, text);
        break;
    case kNumGrooves:
        itoa(GrooveCountOf(v), text);
        break;
    case kRange:
        ftoa(48.0f * v, text);
        break;
    case kSpeed:
        ftoa((v >= 0.5f ? 1.0f : -1.0f) * SpeedHz(v), text);
        break;
    case kPitchBias:
    case kVolumeBias:
        ftoa(2.0f * v - 1.0f, text);
        break;
    case kLoudestPitch:
        itoa(static_cast<int>(80.0f * v + 10.0f), text);
        break;
    case kDryOut:
    case kWetOut:
        dB2string(1.2f * v, text, kDbTextSize);
        break;
    }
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
    const float rate = GuardedSampleRate(hostRate.load(std::memory_order_relaxed));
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
    const float position = static_cast<float>(std::pow(static_cast<double>(u), static_cast<double>(r)));
    const float count = static_cast<float>(shownCount.load(std::memory_order_relaxed));
    return (position * count * 0.5f - 0.5f * shownPhase.load(std::memory_order_relaxed)) * 6.2831855f;
}

}  // namespace Wendrick
}  // namespace QuelvarEffects
