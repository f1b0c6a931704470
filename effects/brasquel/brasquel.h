// Brasquel: spectral smoothing. Every 512 samples the last 1024 samples of each channel are
// transformed, the magnitude spectrum is averaged over neighbouring bins, and the magnitudes
// move toward that average (toward noise) or away from it (toward pure tones). Phases stay;
// each frame keeps the input's largest magnitude.
#pragma once

#include <atomic>
#include <cstdint>

#include "framework/fft.h"
#include "framework/input_copying_effect.h"

namespace QuelvarEffects {
namespace Brasquel {

constexpr int kNumPrograms = 16;
constexpr int kNumParams = 2;
constexpr int kFftLength = 1024;
constexpr int kHop = 512;
constexpr int kBins = kFftLength / 2 + 1;

enum Parameter { kDepth = 0, kWidth = 1 };

struct Program {
    float width = 0.5f;
    float depth = 0.5f;
    char name[24] = "Init";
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
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;

    void process(float** inputs, float** outputs, int32_t frames) override;

private:
    // One channel's frame pipeline, in the order a frame reads it.
    struct Channel {
        Channel();
        FftwReal inputFrame{kFftLength};  // newest 512 samples at 512..1023
        float outputBlock[kFftLength] = {};
        FftwComplex inSpectrum{kBins};
        FftwComplex outSpectrum{kBins};
        FftwReal resynthesis{kFftLength};
        float overlapSum[2 * kFftLength] = {};  // only 0..1023 is ever added to
        FftPlan forwardPlan;
        FftPlan inversePlan;
    };

    void processFrame();
    void SpectralGenerate();

    Channel channel[2];
    float window[kFftLength];
    int64_t framePos = 0;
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
