// Brasquel: spectral smoothing. Every 512 samples the last 1024 samples of each channel are
// transformed, the magnitude spectrum is averaged over neighbouring bins, and the magnitudes
// move toward that average (toward noise) or away from it (toward pure tones). Phases stay;
// each frame keeps the input's largest magnitude.
#pragma once

#include <atomic>
#include <cstdint>

#include "framework/hop_frame_pipeline.h"
#include "framework/input_copying_effect.h"
#include "framework/program_name.h"

namespace QuelvarEffects {
namespace Brasquel {

constexpr int kNumPrograms = 16;
constexpr int kNumParams = 2;
constexpr int kFftLength = HopFramePipeline::kFftLength;
constexpr int kHop = HopFramePipeline::kHop;
constexpr int kBins = HopFramePipeline::kBins;

enum Parameter { kDepth = 0, kWidth = 1 };

struct Program {
    float width = 0.5f;
    float depth = 0.5f;
    char name[kProgramNameSize] = "Init";
};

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
    // Written by host threads, read once per frame by the audio thread.
    std::atomic<float> width{0.5f};
    std::atomic<float> depth{0.5f};
    Program programs[kNumPrograms];
};

}  // namespace Brasquel
}  // namespace QuelvarEffects
