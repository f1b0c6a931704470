// Brasquel: spectral smoothing. Every 512 samples the last 1024 samples of each channel are
// transformed, the magnitude spectrum is averaged over neighbouring bins, and the magnitudes
// move toward that average (toward noise) or away from it (toward pure tones). Phases stay;
// each frame keeps the input's largest magnitude.
#pragma once

#include <cstdint>

#include "framework/hop_frame_pipeline.h"
#include "framework/program_bank.h"

namespace QuelvarEffects {
namespace Brasquel {

constexpr int kNumParams = 2;
constexpr int kFftLength = HopFramePipeline::kFftLength;
constexpr int kHop = HopFramePipeline::kHop;
constexpr int kBins = HopFramePipeline::kBins;

enum Parameter { kDepth = 0, kWidth = 1 };

// Width before Depth: a program is replayed in this order.
struct Program {
    float width = 0.5f;
    float depth = 0.5f;
};

class BaseDLL : public ProgramBankEffect<Program, kNumParams> {
public:
    explicit BaseDLL(vst::HostCallback host);

    void suspend() override;
    void process(float** inputs, float** outputs, int32_t frames) override;

protected:
    void RestartStream() override;

private:
    void SpectralGenerate();

    HopFramePipeline pipeline;
    // Scratch of one frame, bins 1..511, one row per channel so that the two channels' serial
    // running sums can run side by side.
    float magnitude[2][kHop];
    float newMagnitude[2][kHop];
    float smoothed[2][kHop];
    float runningSum[2][kFftLength];  // the running sum after each step, 1..511 + N/2
};

}  // namespace Brasquel
}  // namespace QuelvarEffects
