// The signal path of Osmalith: per channel a 1024-point phase vocoder that finds each bin's
// true frequency, shapes its magnitude with the attack response, copies every partial to 2..17
// times its frequency at the sixteen stage levels, holds what it made in a decaying spectrum,
// resynthesises and overlap-adds. Output = resonance * wet + dry input, held to -1..1, one frame
// (1024 samples) after its input at every overlap count.
#pragma once

#include <cstdint>

#include "effects/osmalith/parameters.h"
#include "framework/fft.h"
#include "framework/rolling_average.h"

namespace QuelvarEffects {
namespace Osmalith {

// The sixteen stage levels, recomputed only when Home, Spread or Shape changed.
class StageLevels {
public:
    const float* Update(float home, float spread, float shape);

private:
    float levels[kNumStages] = {};
    float home = 0.0f, spread = 0.0f, shape = 0.0f;
    bool valid = false;
};

class ResonanceVocoder {
public:
    ResonanceVocoder();

    // Clears the stream: rings, spectra, phases, the held spectrum, the accumulators and the
    // running means (their lengths stay). The next block starts a new stream, whose first
    // 1024 output samples are silent.
    void Reset(int overlaps);
    // Sets every running mean's length (1..2048 frames), keeping each bin's mean.
    void SetAvgMagnSizes(int length);

    int overlaps() const { return overlapCount; }
    int attackLength() const { return avgLength; }

    // Audio thread: n samples of both channels. `in` are the effect's own copies, so `out` may
    // be the host's input buffers.
    void process(float* const* in, float** out, int32_t n, const CurrentValues& values, float rate);

private:
    // What one call reads once; the stage levels and the dry gain are read at every frame.
    struct CallSettings {
        double binWidth;
        int hop;
        int keep;
        double expct;
        float decay;
        float decayLevel;
        float attackLevel;
        float attackComplement;
        float wetScale;
        double phaseScale;
    };

    // One channel's state in the order a frame uses it.
    struct Channel {
        Channel();
        float inputRing[kFftLength];
        float outputRing[kFftLength];
        FftwReal frameIn{kFftLength};
        FftwComplex analysisSpectrum{kBins};
        float lastPhase[kBins];
        RollingAverage magnAverages[kBins];  // bin 0's is sized and cleared, never fed
        float analysisFreq[kBins];
        float analysisMagn[kBins];
        float synthesisFreq[kBins];
        float synthesisMagn[kBins];
        float heldFreq[kBins];
        float heldMagn[kBins];
        float phaseSum[kBins];  // kept within one turn of 0
        FftwComplex synthesisSpectrum{kBins};
        FftwReal frameOut{kFftLength};
        float outputAccumulator[2 * kFftLength];  // the upper half stays 0 and shifts in
        FftPlan analysisPlan;
        FftPlan synthesisPlan;
    };

    CallSettings Settings(const CurrentValues& values, float rate) const;
    void RunFrame(const CallSettings& call, const CurrentValues& values);
    void Analyse(Channel& c, const CallSettings& call);
    void CopyHarmonics(Channel& c, const float* stageLevels);
    void Resynthesise(Channel& c, const CallSettings& call);
    void OverlapAdd(Channel& c, const CallSettings& call, float dryGain);

    Channel channel[2];
    float window[kFftLength];
    StageLevels stages;
    int overlapCount = 4;
    int avgLength = 0;
    int64_t writePos = 0;  // 0: no sample since the last reset
};

}  // namespace Osmalith
}  // namespace QuelvarEffects
