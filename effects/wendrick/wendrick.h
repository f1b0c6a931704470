// Wendrick: several pitch-shifted copies ("grooves") of the input that rise or fall together
// and fade in and out at the ends of their range, heard as an endless glide.
#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>

#include "effects/wendrick/groove_gather.h"
#include "effects/wendrick/grooves.h"
#include "framework/phase_vocoder.h"
#include "framework/program_bank.h"

namespace QuelvarEffects {
namespace Wendrick {

constexpr int kNumParams = 9;

enum Parameter {
    kRenderLevel = 0,
    kNumGrooves,
    kRange,
    kSpeed,
    kPitchBias,
    kVolumeBias,
    kLoudestPitch,
    kDryOut,
    kWetOut,
};

struct Program {
    float renderLevel = 0.3f;
    float numGrooves = 0.25f;
    float range = 0.5f;
    float speed = 0.7f;
    float pitchBias = 0.5f;
    float volumeBias = 0.5f;
    float loudestPitch = 0.5f;
    float dryOut = 0.0f;
    float wetOut = 0.8333333f;  // 1.2 times this is 1
};

// Analysis frames per 1024 samples for a Render Level value: 2, 4, 8 or 16.
int OverlapsOf(float renderLevel);
// Number of grooves for a Num Grooves value: 2..10.
int GrooveCountOf(float numGrooves);

// Names, labels, program fields and display texts, by parameter index.
extern const ParameterInfo<Program> kParameters[kNumParams];

class BaseDLL : public ProgramBankEffect<Program, kNumParams> {
public:
    explicit BaseDLL(vst::HostCallback host);

    void setSampleRate(float rate) override;
    void suspend() override;

    void process(float** inputs, float** outputs, int32_t frames) override;

    // For the groove graph, on any thread: the fade of unit pitch u at a Volume Bias, and the
    // angle at which unit pitch u is drawn for the current groove movement.
    float GetAmpFromUnitPitch(float u, float volumeBias) const;
    float GetPhaseFromUnitPitch(float u) const;
    // For the groove graph, on any thread: the groove movement that angle follows. It moves
    // only while blocks run.
    float ShownGroovePhase() const { return shownPhase.load(std::memory_order_relaxed); }
    int ShownGrooveCount() const { return shownCount.load(std::memory_order_relaxed); }

protected:
    void ParameterChanged(int32_t index, float previous, float value) override;
    void startBlock() override;
    void RestartStream() override;

private:
    // Applies a new overlap or groove count; any change restarts the stream. Runs only where
    // no block can be running: at the start of a block and in the constructor.
    void reconfigure();
    void reset();
    void analysisFrame();

    std::atomic<float> hostRate{44100.0f};

    // Stream state, owned by the audio thread.
    int overlaps = 4;
    VocoderGeometry geometry;
    float frameSeconds = 0.0f;  // how far one frame moves the grooves
    time_t dropoutTime = 0;
    int64_t dropoutSamples = 0;
    Grooves grooves;
    GrooveSources sources;
    PhaseVocoderChannel channel[2];
    GrooveGather gatherer;
    int64_t writePos = 0;  // 0: no block since the last reset

    // The groove movement as the graph may read it.
    std::atomic<float> shownPhase{0.5f};
    std::atomic<int> shownCount{4};
};

}  // namespace Wendrick
}  // namespace QuelvarEffects
