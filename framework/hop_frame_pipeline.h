// The stereo frame pipeline of the effects that work on one 1024-point frame every 512
// samples. The last 1024 samples of each channel are transformed as they are (no analysis
// window); the effect rewrites the spectrum; the result is overlap-added under a periodic
// Hann window with the inverse transform's 1/1024 folded in. At hop 512 those windows sum to
// one, so an untouched spectrum gives back the input 1024 samples later. Output samples are
// held to -1..1, a NaN coming out as silence.
#pragma once

#include <fftw3.h>

#include <cstdint>
#include <cstring>

#include "framework/fft.h"
#include "framework/utilities.h"

namespace QuelvarEffects {

class HopFramePipeline {
public:
    static constexpr int kFftLength = 1024;
    static constexpr int kHop = 512;
    static constexpr int kBins = kFftLength / 2 + 1;

    HopFramePipeline();

    // Back to silence: the next block starts a fresh pipeline, whose first frame is 512 zeros
    // followed by 512 input samples.
    void Clear();

    // Audio thread. Each sample goes into the frame and the output of the previous frame comes
    // back; at every frame boundary `spectral()` runs between the transforms. It reads
    // inSpectrum(c) and must write every bin of outSpectrum(c), since the inverse transform
    // may overwrite its input.
    template <class Spectral>
    void Process(float** inputs, float** outputs, int32_t frames, Spectral&& spectral) {
        if (framePos == 0) framePos = kHop;
        for (int32_t done = 0; done < frames;) {
            // Samples up to the next frame boundary move as one run.
            const int64_t toBoundary = kFftLength - framePos;
            const auto run =
                static_cast<int32_t>(frames - done < toBoundary ? frames - done : toBoundary);
            const size_t bytes = static_cast<size_t>(run) * sizeof(float);
            for (int c = 0; c < 2; ++c) {
                std::memcpy(channel[c].inputFrame.data() + framePos, inputs[c] + done, bytes);
                std::memcpy(outputs[c] + done, channel[c].outputBlock + (framePos - kHop), bytes);
            }
            done += run;
            framePos += run;
            if (framePos == kFftLength) {
                framePos = kHop;
                Analyse();
                spectral();
                Resynthesise();
            }
        }
    }

    const fftwf_complex* inSpectrum(int c) const { return channel[c].inSpectrum.data(); }
    fftwf_complex* outSpectrum(int c) const { return channel[c].outSpectrum.data(); }

private:
    // One channel, in the order a frame reads it.
    struct Channel {
        Channel();
        FftwReal inputFrame{kFftLength};  // newest 512 samples at 512..1023
        float outputBlock[kHop] = {};     // finished output of the current hop
        FftwComplex inSpectrum{kBins};
        FftwComplex outSpectrum{kBins};
        FftwReal resynthesis{kFftLength};
        float overlapSum[kFftLength + kHop] = {};  // only 0..1023 is ever added to
        FftPlan forwardPlan;
        FftPlan inversePlan;
    };

    void Analyse();
    void Resynthesise();

    Channel channel[2];
    float window[kFftLength];
    int64_t framePos = 0;  // where the next input sample goes: 512..1023, 0 after Clear
};

}  // namespace QuelvarEffects
