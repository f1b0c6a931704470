#include "effects/osmalith/osmalith.h"

#include <algorithm>
#include <ctime>

#include "framework/sample_rate.h"

namespace QuelvarEffects {
namespace Osmalith {
namespace {

constexpr int32_t kUniqueId = 0x2D2D2E5C;
constexpr const char* kEffectName = "Osmalith v1.5";
constexpr int kNoDropoutYet = 16777215;

}  // namespace

BaseDLL::BaseDLL(vst::HostCallback host) : ProgramBankEffect(host, kParameters, kEffectName) {
    setUniqueID(kUniqueId);
    guardedRate.store(SupportedRateOr44100(sampleRate), std::memory_order_relaxed);
    // What a suspend asks of the first block, done here while no block can run, so the first
    // block does not pay for it.
    ResetStream(_CalcFFTOverlaps(value(kRenderLevel)));
    setInitialDelay(ReportedDelay(vocoder.overlaps()));
    PollFFTParameterChange();
}

// Host thread, also during a block. The stream restarts at the next block, at the overlap
// count of the Render Level then current; the host is told that count's delay now.
void BaseDLL::suspend() {
    InputCopyingEffect::suspend();
    setInitialDelay(ReportedDelay(_CalcFFTOverlaps(value(kRenderLevel))));
    RequestStreamRestart();
}

// Host thread, also during a block. A rate or value that changed while suspended is applied
// at the start of the first block.
void BaseDLL::resume() { InputCopyingEffect::resume(); }

void BaseDLL::RestartStream() { ResetStream(_CalcFFTOverlaps(value(kRenderLevel))); }

void BaseDLL::setSampleRate(float rate) {
    InputCopyingEffect::setSampleRate(rate);
    guardedRate.store(SupportedRateOr44100(rate), std::memory_order_relaxed);
}

void BaseDLL::startBlock() { PollFFTParameterChange(); }

void BaseDLL::PollFFTParameterChange() {
    const int overlaps = _CalcFFTOverlaps(value(kRenderLevel));
    if (overlaps != vocoder.overlaps()) ResetStream(overlaps);
    const float rate = guardedRate.load(std::memory_order_relaxed);
    const int length = AttackLength(value(kAttackTime), overlaps, rate);
    if (length != vocoder.attackLength()) vocoder.SetAvgMagnSizes(length);
}

void BaseDLL::ResetStream(int overlaps) {
    const float rate = guardedRate.load(std::memory_order_relaxed);
    vocoder.Reset(overlaps, AttackLength(value(kAttackTime), overlaps, rate));
    dropoutTime = static_cast<int>(std::time(nullptr));
    dropoutSamples = kNoDropoutYet;
}

// Any host thread, after the value is stored. The stream is never touched here: a new Render
// Level only changes the latency the host is told, first stored, then announced; the audio
// thread restarts the stream at its next block.
void BaseDLL::ParameterChanged(int32_t index, float previous, float v) {
    if (index != kRenderLevel || v == previous) return;
    ReportDelayOf(kRenderLevel, [](float level) { return ReportedDelay(_CalcFFTOverlaps(level)); });
}

void BaseDLL::process(float** inputs, float** outputs, int32_t frames) {
    vocoder.process(inputs, outputs, frames, values(), guardedRate.load(std::memory_order_relaxed));
}

float BaseDLL::CalcVolScaleFactor(int h) const {
    return Osmalith::CalcVolScaleFactor(h, value(kHome), value(kSpread), value(kShape));
}

void BaseDLL::CheckForDropout(int64_t samples) {
    const int now = static_cast<int>(std::time(nullptr));
    if (now <= dropoutTime) {
        dropoutSamples = static_cast<int>(std::min<int64_t>(dropoutSamples + samples, INT32_MAX));
        return;
    }
    const int64_t elapsed = now - dropoutTime;
    const int64_t limit =
        (elapsed * 7 * static_cast<int64_t>(guardedRate.load(std::memory_order_relaxed))) / 8;
    const float renderLevel = value(kRenderLevel);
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
