#include "effects/osmalith/osmalith.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/vst/editor.h"

namespace QuelvarEffects {
namespace Osmalith {
namespace {

constexpr int32_t kUniqueId = 0x2D2D2E5C;
constexpr const char* kEffectName = "Osmalith v1.5";
constexpr int kNoDropoutYet = 16777215;

bool validIndex(int32_t index) { return index >= 0 && index < kNumParams; }

}  // namespace

// The live values start as program 0's, so replaying it below changes no latency and sends
// nothing to a host that does not hold the effect yet.
BaseDLL::BaseDLL(vst::HostCallback host) : InputCopyingEffect(host, kNumPrograms, kNumParams, kEffectName) {
    setProgram(0);
    setNumInputs(2);
    setNumOutputs(2);
    canProcessReplacing(true);
    setUniqueID(kUniqueId);
    noTail(true);
    guardedRate.store(GuardedSampleRate(sampleRate), std::memory_order_relaxed);
    // What a suspend asks of the first block, done here while no block can run, so the first
    // block does not pay for it.
    ResetStream(_CalcFFTOverlaps(currentValues[kRenderLevel]));
    setInitialDelay(ReportedDelay(vocoder.overlaps()));
    PollFFTParameterChange();
}

// Host thread, also during a block. The stream restarts at the next block, at the overlap
// count of the Render Level then current; the host is told that count's delay now.
void BaseDLL::suspend() {
    InputCopyingEffect::suspend();
    setInitialDelay(ReportedDelay(_CalcFFTOverlaps(currentValues[kRenderLevel])));
    RequestStreamRestart();
}

// Host thread, also during a block. A rate or value that changed while suspended is applied
// at the start of the first block.
void BaseDLL::resume() { InputCopyingEffect::resume(); }

void BaseDLL::RestartStream() { ResetStream(_CalcFFTOverlaps(currentValues[kRenderLevel])); }

void BaseDLL::setSampleRate(float rate) {
    InputCopyingEffect::setSampleRate(rate);
    guardedRate.store(GuardedSampleRate(rate), std::memory_order_relaxed);
}

void BaseDLL::startBlock() { PollFFTParameterChange(); }

void BaseDLL::PollFFTParameterChange() {
    const int overlaps = _CalcFFTOverlaps(currentValues[kRenderLevel]);
    if (overlaps != vocoder.overlaps()) ResetStream(overlaps);
    const float rate = guardedRate.load(std::memory_order_relaxed);
    const int length = AttackLength(currentValues[kAttackTime], overlaps, rate);
    if (length != vocoder.attackLength()) vocoder.SetAvgMagnSizes(length);
}

void BaseDLL::ResetStream(int overlaps) {
    const float rate = guardedRate.load(std::memory_order_relaxed);
    vocoder.Reset(overlaps, AttackLength(currentValues[kAttackTime], overlaps, rate));
    dropoutTime = static_cast<int>(std::time(nullptr));
    dropoutSamples = kNoDropoutYet;
}

// Any host thread. The stream is never touched here: a new Render Level only changes the
// latency the host is told, first stored, then announced; the audio thread restarts the stream
// at its next block.
void BaseDLL::setParameter(int32_t index, float value) {
    if (!validIndex(index)) return;
    if (index == kRenderLevel) {
        if (value == currentValues[kRenderLevel]) return;
        programs[curProgram].renderLevel = value;
        currentValues.set(kRenderLevel, value);
        setInitialDelay(ReportedDelay(_CalcFFTOverlaps(value)));
        ioChanged();
        return;
    }
    programs[curProgram].value(index) = value;
    currentValues.set(index, value);
}

float BaseDLL::getParameter(int32_t index) { return validIndex(index) ? currentValues[index] : 0.0f; }

// Render Level first, so that a program's stream restarts before its other values arrive.
void BaseDLL::setProgram(int32_t program) {
    if (program < 0 || program >= kNumPrograms) return;
    curProgram = program;
    const Program& chosen = programs[program];
    setParameter(kRenderLevel, chosen.renderLevel);
    for (int index = 0; index < kRenderLevel; ++index) setParameter(index, chosen.value(index));
}

void BaseDLL::setProgramName(char* name) { StoreProgramName(programs[curProgram].name, name); }

void BaseDLL::getProgramName(char* name) {
    ShowProgramName(programs[curProgram].name, curProgram, name);
}

void BaseDLL::getParameterName(int32_t index, char* text) { ParameterName(index, text); }

void BaseDLL::getParameterLabel(int32_t index, char* text) { ParameterLabel(index, text); }

void BaseDLL::getParameterDisplay(int32_t index, char* text) {
    ParameterDisplay(index, getParameter(index), text);
}

void BaseDLL::process(float** inputs, float** outputs, int32_t frames) {
    vocoder.process(inputs, outputs, frames, currentValues, guardedRate.load(std::memory_order_relaxed));
}

float BaseDLL::CalcVolScaleFactor(int h) const {
    return Osmalith::CalcVolScaleFactor(h, currentValues[kHome], currentValues[kSpread], currentValues[kShape]);
}

void BaseDLL::CheckForDropout(int64_t samples) {
    const int now = static_cast<int>(std::time(nullptr));
    if (now <= dropoutTime) {
        dropoutSamples = static_cast<int>(std::min<int64_t>(dropoutSamples + samples, INT32_MAX));
        return;
    }
    const int64_t elapsed = now - dropoutTime;
    const int64_t limit = (elapsed * 7 * static_cast<int64_t>(guardedRate.load(std::memory_order_relaxed))) / 8;
    const float renderLevel = currentValues[kRenderLevel];
    if (dropoutSamples >= limit)
        dropoutSamples = 0;
    else if (elapsed != 1)
        dropoutSamples = kNoDropoutYet;
    else if (editor && renderLevel >= 0.25f)
        setParameter(kRenderLevel, renderLevel - 0.25f);
    else
        dropoutSamples = 0;
    dropoutTime = now;
}

}  // namespace Osmalith
}  // namespace QuelvarEffects
