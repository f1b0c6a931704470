/*
 * Builds each channel's forward and inverse transform plans and the scaled Hann window, and runs
 * the two halves of a frame that Process calls around the effect's spectral step. Resynthesise
 * overlap-adds, emits one clamped hop, then shifts the sum and the input frame by a hop.
 */
#include "framework/hop_frame_pipeline.h"

#include <cmath>

#include "framework/vector_clones.h"

namespace QuelvarEffects {

HopFramePipeline::Channel::Channel()
    : forwardPlan(FftPlan::forward(kFftLength, inputFrame, inSpectrum)),
      inversePlan(FftPlan::inverse(kFftLength, outSpectrum, resynthesis)) {}

HopFramePipeline::HopFramePipeline() {
    // 0.0061359233 is 2 pi / 1024 in single precision.
    for (int n = 0; n < kFftLength; ++n)
        window[n] = (0.5f - 0.5f * std::cos(static_cast<float>(n) * 0.0061359233f)) * 0.0009765625f;
}

void HopFramePipeline::Clear() {
    for (Channel& c : channel) {
        c.inputFrame.clear();
        std::memset(c.outputBlock, 0, sizeof c.outputBlock);
        c.inSpectrum.clear();
        c.outSpectrum.clear();
        std::memset(c.overlapSum, 0, sizeof c.overlapSum);
    }
    framePos = 0;
}

void HopFramePipeline::Analyse() {
    for (Channel& c : channel) c.forwardPlan.execute();
}

QUELVAR_VECTOR_CLONES void HopFramePipeline::Resynthesise() {
    for (Channel& c : channel) {
        c.inversePlan.execute();
        for (int n = 0; n < kFftLength; ++n) c.overlapSum[n] += window[n] * c.resynthesis[n];
        for (int n = 0; n < kHop; ++n) c.outputBlock[n] = ClampSample(c.overlapSum[n]);
        // Copies 1024 floats from 512..1535; entries 1024..1535 are never added to, so zeros shift
        // into 512..1023 for the next frame.
        std::memmove(c.overlapSum, c.overlapSum + kHop, kFftLength * sizeof(float));
        // Moves the newest 512 input samples to 0..511, so that Process fills 512..1023 with the
        // next hop.
        std::memmove(c.inputFrame.data(), c.inputFrame.data() + kHop, kHop * sizeof(float));
    }
}

}  // namespace QuelvarEffects
