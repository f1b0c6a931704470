// Tarnwick: the transient/stable splitter. Every 512 samples the last 1024 samples of each
// channel are transformed; each bin is split by how far it rises above its own recent mean,
// and the transient and the stable part each get a level and a pan.
#pragma once

#include <atomic>
#include <cstdint>

#include "effects/tarnwick/level_meter_feed.h"
#include "effects/tarnwick/splitter.h"
#include "framework/hop_frame_pipeline.h"
#include "framework/program_bank.h"

namespace QuelvarEffects {
namespace Tarnwick {

constexpr int kNumParams = 6;
constexpr int kFftLength = HopFramePipeline::kFftLength;
constexpr int kHop = HopFramePipeline::kHop;

enum Parameter {
    kTransientLevel = 0,
    kStableLevel = 1,
    kTransientPan = 2,
    kStablePan = 3,
    kTransitionLength = 4,
    kTransitionBias = 5,
};

struct Program {
    float transientLevel = 0.5f;
    float stableLevel = 0.5f;
    float transientPan = 0.5f;
    float stablePan = 0.5f;
    float transitionLength = 0.5f;
    float transitionBias = 0.5f;
};

// The integer part of the host's rate when that is a rate the effect supports, else 44100. A
// rate that is not a number, not positive or too large for an int also counts as 44100.
int GuardedSampleRate(float rate);

// Frames the running means span: Transition Len's (1 - v)^2 * 0.5 seconds in whole hops of
// 512 samples at the guarded rate, at least one.
int AverageLength(float transitionLength, int guardedRate);

class BaseDLL : public ProgramBankEffect<Program, kNumParams> {
public:
    explicit BaseDLL(vst::HostCallback host);

    void suspend() override;
    void setSampleRate(float rate) override;

    void process(float** inputs, float** outputs, int32_t frames) override;

    // The window's meters read the levels the audio thread leaves here.
    LevelMeterFeed& Meters() { return meters; }

protected:
    void startBlock() override;
    void RestartStream() override;

private:
    void SpectralGenerate();

    HopFramePipeline pipeline;
    Splitter splitter;
    LevelMeterFeed meters;
    // Written by host threads, read by the audio thread once per block.
    std::atomic<int> guardedRate{44100};
};

}  // namespace Tarnwick
}  // namespace QuelvarEffects
