// The grooves' share of Wendrick's phase vocoder: every output bin takes the loudest of the
// groove-shifted source bins, and a bin no groove fills carries the one below it.
#pragma once

#include <cstdint>

#include "effects/wendrick/grooves.h"
#include "framework/phase_vocoder.h"

namespace QuelvarEffects {
namespace Wendrick {

// The input bin each groove reads for every output bin (bin k / ratio, truncated). It depends
// only on the grooves, so it is worked out once per frame for both channels.
class GrooveSources {
public:
    void build(const Grooves& grooves);

    int count() const { return grooveCount; }
    // Bins 1 .. end - 1 read a bin within the spectrum; from `end` on the groove reads past
    // the top bin (the source never falls as k rises) and leaves the bins alone.
    int end(int groove) const { return endBin[groove]; }
    const int32_t* bins(int groove) const { return sourceBin[groove]; }

private:
    int grooveCount = 0;
    int endBin[Grooves::kMaxGrooves] = {};
    int32_t sourceBin[Grooves::kMaxGrooves][kVocoderBins] = {};
};

// Fills each channel's synthesis arrays from its analysis for the grooves of this frame: per
// output bin the largest groove-weighted magnitude wins (the lower groove on a tie), at the
// source's frequency times the groove's ratio. Both channels go through together, since
// which source bins a group of output bins reads is the same for both.
class GrooveGather {
public:
    void gather(const Grooves& grooves, const GrooveSources& sources, PhaseVocoderChannel& left,
                PhaseVocoderChannel& right);

private:
    // Each channel's analysis with zeros past the top bin, so that a group of output bins can
    // load the sixteen source bins from its first one on.
    static constexpr int kPadded = kVocoderBins + 31;
    alignas(32) float sourceMagn[2][kPadded] = {};
    alignas(32) float sourceFreq[2][kPadded] = {};
};

}  // namespace Wendrick
}  // namespace QuelvarEffects
