#include "effects/tarnwick/tarnwick.h"

#include <cstdio>
#include <cstring>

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

const char* const kNames[kNumParams] = {"Transient Lvl", "Stable Lvl",     "Transient Pan",
                                        "Stable Pan",    "Transition Len", "Transition Bias"};
const char* const kLabels[kNumParams] = {"dB", "dB", "", "", "sec", ""};

bool ValidIndex(int32_t index) { return index >= 0 && index < kNumParams; }

// Transition Len's unit value as seconds of history.
float TransitionSeconds(float v) { return (1.0f - v) * (1.0f - v) * 0.5f; }

}  // namespace

float* Program::field(int32_t index) {
    switch (index) {
    case kTransientLevel: return &transientLevel;
    case kStableLevel: return &stableLevel;
    case kTransientPan: return &transientPan;
    case kStablePan: return &stablePan;
    case kTransitionLength: return &transitionLength;
    case kTransitionBias: return &transitionBias;
    default: return nullptr;
    }
}

int GuardedSampleRate(float rate) {
    if (IsSupportedRate(rate, {11025, 22050, 32000, 44100, 48000, 64000, 98200}))
        return static_cast<int>(rate);
    return 44100;
}

int AverageLength(float transitionLength, int guardedRate) {
    const float samples = TransitionSeconds(transitionLength) * static_cast<float>(guardedRate);
    return MAX(1, static_cast<int>(samples) / kHop);
}

BaseDLL::BaseDLL(vst::HostCallback host) : InputCopyingEffect(host, kNumPrograms, kNumParams, kEffectName) {
    for (auto& value : live) value.store(0.0f, std::memory_order_relaxed);
    setProgram(0);
    setNumInputs(2);
    setNumOutputs(2);
    canProcessReplacing(true);
    setUniqueID(kUniqueId);
    noTail(true);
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

void BaseDLL::setParameter(int32_t index, float value) {
    float* stored = programs[curProgram].field(index);
    if (!stored) return;
    *stored = value;
    live[index].store(value, std::memory_order_relaxed);
}

float BaseDLL::getParameter(int32_t index) {
    return ValidIndex(index) ? live[index].load(std::memory_order_relaxed) : 0.0f;
}

// Replays the program's values in index order through the virtual setParameter, so the editor
// follows each one.
void BaseDLL::setProgram(int32_t program) {
    if (program < 0 || program >= kNumPrograms) return;
    curProgram = program;
    for (int32_t index = 0; index < kNumParams; ++index)
        setParameter(index, *programs[program].field(index));
}

void BaseDLL::setProgramName(char* name) { StoreProgramName(programs[curProgram].name, name); }

void BaseDLL::getProgramName(char* name) {
    ShowProgramName(programs[curProgram].name, curProgram, name);
}

void BaseDLL::getParameterName(int32_t index, char* text) {
    if (ValidIndex(index)) std::strcpy(text, kNames[index]);
}

void BaseDLL::getParameterLabel(int32_t index, char* text) {
    if (ValidIndex(index)) std::strcpy(text, kLabels[index]);
}

void BaseDLL::getParameterDisplay(int32_t index, char* text) {
    if (!ValidIndex(index)) return;
    const float v = getParameter(index);
    switch (index) {
    case kTransientLevel:
    case kStableLevel:
        dB2string(2.0f * v, text, kDecibelTextSize);
        break;
    case kTransitionLength:
        ftoa(TransitionSeconds(v), text);
        break;
    default:  // the pans and the bias, -1..1
        ftoa(2.0f * v - 1.0f, text);
        break;
    }
}

// Audio thread, once per host call. A new Transition Len, or a new rate, resizes the running
// means as the next frame starts, never while a frame reads them.
void BaseDLL::startBlock() {
    const float length = live[kTransitionLength].load(std::memory_order_relaxed);
    splitter.SetAverageLength(AverageLength(length, guardedRate.load(std::memory_order_relaxed)));
}

// Audio thread. The frames delay the signal by 1024 samples; at neutral settings it comes
// back unchanged but for its DC and Nyquist components.
void BaseDLL::process(float** inputs, float** outputs, int32_t frames) {
    pipeline.Process(inputs, outputs, frames, [this] { SpectralGenerate(); });
}

void BaseDLL::SpectralGenerate() {
    const SplitSettings settings{
        live[kTransientLevel].load(std::memory_order_relaxed),
        live[kStableLevel].load(std::memory_order_relaxed),
        live[kTransientPan].load(std::memory_order_relaxed),
        live[kStablePan].load(std::memory_order_relaxed),
        live[kTransitionBias].load(std::memory_order_relaxed),
    };
    const fftwf_complex* const in[2] = {pipeline.inSpectrum(0), pipeline.inSpectrum(1)};
    fftwf_complex* const out[2] = {pipeline.outSpectrum(0), pipeline.outSpectrum(1)};
    splitter.SpectralGenerate(in, out, settings);
    if (meters.Wanted()) meters.Push(splitter.LastFrameLevels(settings));
}

}  // namespace Tarnwick
}  // namespace QuelvarEffects
