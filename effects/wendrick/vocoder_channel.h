// One channel of the groove vocoder: a 1024-point phase vocoder that finds every bin's true
// frequency and magnitude, lets each output bin take the loudest groove-shifted source bin,
// and resynthesises the result by overlap-add.
#pragma once

#include <cstdint>

#include "effects/wendrick/grooves.h"
#include "framework/fft.h"

namespace QuelvarEffects {
namespace Wendrick {

constexpr int kFftLength = 1024;
constexpr int kHalf = kFftLength / 2;  // highest bin
constexpr int kBins = kHalf + 1;

// What the overlap count and the sample rate make of one analysis frame.
struct FrameGeometry {
    int overlaps = 4;
    int hop = 256;
    int keep = 768;
    double binWidth = 44100.0 / kFftLength;  // hertz per bin
    double expected = 0.0;                   // phase advance per hop of a bin centre, per bin
    float dt = 0.0f;                         // seconds one frame moves the grooves

    static FrameGeometry make(int overlaps, float rate);
};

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
    int32_t sourceBin[Grooves::kMaxGrooves][kBins] = {};
};

class VocoderChannel {
public:
    VocoderChannel();

    // Returns the channel to silence: FIFOs, spectra, phases and the overlap-add sum.
    void clear();

    // The FIFOs the sample loop reads and writes; a frame reads inputRing whole and fills the
    // first hop entries of outputRing.
    float inputRing[kFftLength] = {};
    float outputRing[kFftLength] = {};

    // One analysis frame over inputRing, ending with the next hop of output in outputRing.
    void frame(const float window[], const FrameGeometry& geometry, const Grooves& grooves,
               const GrooveSources& sources, float wetGain, float dryGain);

private:
    void analyse(const float window[], const FrameGeometry& geometry);
    void measureBins(const FrameGeometry& geometry);
    void gather(const Grooves& grooves, const GrooveSources& sources);
    void synthesise(const FrameGeometry& geometry);
    void advancePhases(const FrameGeometry& geometry);
    void overlapAdd(const float window[], const FrameGeometry& geometry, float wetGain,
                    float dryGain);

    FftwReal frameIn{kFftLength};
    FftwComplex analysisSpectrum{kBins};
    double phase[kBins] = {};  // this frame's phase of each bin
    float lastPhase[kBins] = {};
    float analysisFreq[kBins] = {};  // bin 0 is never analysed and stays 0
    float analysisMagn[kBins] = {};
    float candidateMagn[kBins] = {};  // one groove's offer for each bin
    float candidateFreq[kBins] = {};
    float synthesisFreq[kBins] = {};
    float synthesisMagn[kBins] = {};
    float phaseSum[kBins] = {};  // kept within one turn either side of 0
    FftwComplex synthesisSpectrum{kBins};
    FftwReal frameOut{kFftLength};
    float outputAccumulator[2 * kFftLength] = {};  // 1024 on are never written: zeros shift in
    FftPlan analysisPlan;
    FftPlan synthesisPlan;
};

}  // namespace Wendrick
}  // namespace QuelvarEffects
