// Tarnwick: the transient/stable splitter. Every 512 samples the last 1024 samples of each
// channel are transformed; each bin is split by how far it rises above its own recent mean,
// and the transient and the stable part each get a level and a pan.
#pragma once

#include <atomic>
#include <cstdint>

#include "effects/tarnwick/level_meter_feed.h"
#include "effects/tarnwick/splitter.h"
#include "framework/hop_frame_pipeline.h"
#include "framework/input_copying_effect.h"
#include "framework/program_name.h"

namespace QuelvarEffects {
namespace Tarnwick {

constexpr int kNumPrograms = 16;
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
    char name[kProgramNameSize] = "Init";

    // The value of a parameter index, or null for an index the record does not hold.
    float* field(int32_t index);
};

// The integer part of the host's rate when that is a rate the effect supports, else 44100. A
// rate that is not a number, not positive or too large for an int also counts as 44100.
int GuardedSampleRate(float rate);

// Frames the running means span: Transition Len's (1 - v)^2 * 0.5 seconds in whole hops of
// 512 samples at the guarded rate, at least one.
int AverageLength(float transitionLength, int guardedRate);

class BaseDLL : public InputCopyingEffect {
public:
    explicit BaseDLL(vst::HostCallback host);

    void suspend() override;
    void setParameter(int32_t index, float value) override;
    float getParameter(int32_t index) override;
    void setProgram(int32_t program) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    void getParameterLabel(int32_t index, char* text) override;
    void getParameterDisplay(int32_t index, char* text) override;
    void getParameterName(int32_t index, char* text) override;

    void process(float** inputs, float** outputs, int32_t frames) override;

    // The window's meters read the levels the audio thread leaves here.
    LevelMeterFeed& Meters() { return meters; }

protected:
    void startBlock() override;

private:
    void SpectralGenerate();

    HopFramePipeline pipeline;
    Splitter splitter;
    LevelMeterFeed meters;
    // Written by host threads, read by the audio thread once per block (the length) or once
    // per frame (the rest).
    std::atomic<float> live[kNumParams];
    Program programs[kNumPrograms];
};

}  // namespace Tarnwick
}  // namespace QuelvarEffects
