// One channel of the groove vocoder: a 1024-point phase vocoder that finds every bin's true
// frequency and magnitude, lets each output bin take the loudest groove-shifted source bin,
// and resynthesises the result by overlap-add.
#pragma once

#include <cstdint>

#include "framework/fft.h"

namespace QuelvarEffects {
namespace Wendrick {

class Grooves;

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
               float wetGain, float dryGain);

private:
    void analyse(const float window[], const FrameGeometry& geometry);
    void gather(const Grooves& grooves);
    void synthesise(const FrameGeometry& geometry);
    void overlapAdd(const float window[], const FrameGeometry& geometry, float wetGain,
                    float dryGain);

    FftwReal frameIn{kFftLength};
    FftwComplex analysisSpectrum{kBins};
    float lastPhase[kBins] = {};
    float analysisFreq[kBins] = {};  // bin 0 is never analysed and stays 0
    float analysisMagn[kBins] = {};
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
