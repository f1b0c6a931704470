// The 1024-point phase vocoder that Osmalith and Wendrick share: per channel it windows and
// transforms the last 1024 input samples, finds each bin's magnitude and true frequency from
// its phase advance since the last frame, and, once the effect has chosen what each bin is to
// sound, carries every bin's phase on by its frequency, transforms back and overlap-adds with
// the dry input. Output lags input by exactly 1024 samples at every overlap count.
//
// The per-bin work runs as whole passes over the 512 bins, so that the arithmetic vectorises
// and atan2, sine and cosine run as vector library calls (framework/vector_maths.h).
#pragma once

#include <algorithm>
#include <cstdint>

#include "framework/fft.h"

namespace QuelvarEffects {

constexpr int kVocoderLength = 1024;
constexpr int kVocoderHalf = kVocoderLength / 2;  // highest bin
constexpr int kVocoderBins = kVocoderHalf + 1;

// Analysis frames per 1024 samples for a Render Level: 2, 4, 8 or 16.
int VocoderOverlaps(float renderLevel);
// The latency the effects report: one frame less one hop. The signal itself lags a frame.
inline int32_t VocoderLatency(int overlaps) { return kVocoderLength - kVocoderLength / overlaps; }

// The periodic Hann window both effects analyse and resynthesise with.
const float* HannWindow();

// Two effects tuned the same arithmetic with different roundings; each keeps its own so that
// its output stays what it was.
struct VocoderRounding {
    // Half turns in a phase deviation counted by dividing by pi (else by multiplying with the
    // reciprocal of single-precision pi). They differ only for a deviation within rounding of
    // an odd number of half turns, which either way ends up within a half turn of zero.
    bool halfTurnsByDivision = false;
    // Radians per hertz of offset as 2 pi / bin width (else as (1 / bin width) * 2 pi); the two
    // differ in the last bit at 48000 and 96000 Hz.
    bool phaseRateByDivision = false;
};

// What the overlap count and the sample rate make of one frame.
struct VocoderGeometry {
    int overlaps = 4;
    int hop = 256;
    int keep = 768;
    double binWidth = 44100.0 / kVocoderLength;  // hertz per bin
    double expected = 0.0;                       // phase advance per hop of a bin centre, per bin
    double phasePerHertz = 0.0;  // radians a hertz off a bin centre turns in 1024 samples
    bool halfTurnsByDivision = false;

    static VocoderGeometry make(int overlaps, float rate, VocoderRounding rounding = {});
};

class PhaseVocoderChannel {
public:
    PhaseVocoderChannel();
    PhaseVocoderChannel(const PhaseVocoderChannel&) = delete;
    PhaseVocoderChannel& operator=(const PhaseVocoderChannel&) = delete;

    // Back to silence: the next frames sound as those of a new channel.
    void Clear();

    // The FIFOs the sample loop reads and writes: a frame reads inputRing whole and leaves the
    // next hop of output in the first entries of outputRing.
    float inputRing[kVocoderLength] = {};
    float outputRing[kVocoderLength] = {};

    // Each bin's magnitude and true frequency in hertz, from Analyse. Bin 0 is not analysed and
    // stays 0; a bin whose magnitude overflows is analysed as empty.
    float analysisMagn[kVocoderBins] = {};
    float analysisFreq[kVocoderBins] = {};
    // What each bin sounds in this frame, filled by the effect between the two steps.
    float synthesisMagn[kVocoderBins] = {};
    float synthesisFreq[kVocoderBins] = {};

    void Analyse(const VocoderGeometry& geometry);
    // Resynthesises the synthesis arrays, overlap-adds them at `wetGain` with the dry input at
    // `dryGain`, clamps the next hop of output into outputRing and shifts the rings by a hop.
    void Synthesise(const VocoderGeometry& geometry, float wetGain, float dryGain);

private:
    void Measure();
    void Unwrap(const VocoderGeometry& geometry);
    void AdvancePhases(const VocoderGeometry& geometry);
    void FillSpectrum();
    void OverlapAdd(const VocoderGeometry& geometry, float wetGain, float dryGain);

    const float* window;
    FftwReal frameIn{kVocoderLength};
    FftwComplex analysisSpectrum{kVocoderBins};
    float lastPhase[kVocoderBins] = {};
    float phaseSum[kVocoderBins] = {};  // kept within one turn of 0
    // Bins 1..512 at index 0..511, in double precision for the library calls.
    alignas(64) double real[kVocoderHalf] = {};
    alignas(64) double imaginary[kVocoderHalf] = {};
    alignas(64) double phase[kVocoderHalf] = {};
    alignas(64) double sine[kVocoderHalf] = {};
    alignas(64) double cosine[kVocoderHalf] = {};
    FftwComplex synthesisSpectrum{kVocoderBins};
    FftwReal frameOut{kVocoderLength};
    float outputAccumulator[2 * kVocoderLength] = {};  // the upper half stays 0 and shifts in
    FftPlan analysisPlan;
    FftPlan synthesisPlan;
};

// Moves n samples of two channels through their FIFOs: each input sample enters at writePos
// and the output sample the last frame left at writePos - keep leaves; whenever the input
// FIFO is full, `frame` runs (and sets writePos back to keep). Whole runs between frames are
// copied at once.
template <class Frame>
void StreamStereo(PhaseVocoderChannel& left, PhaseVocoderChannel& right, int64_t& writePos,
                  int keep, const float* const* in, float** out, int32_t n, Frame&& frame) {
    for (int32_t done = 0; done < n;) {
        const int32_t run =
            static_cast<int32_t>(std::min<int64_t>(n - done, kVocoderLength - writePos));
        std::copy(in[0] + done, in[0] + done + run, left.inputRing + writePos);
        std::copy(in[1] + done, in[1] + done + run, right.inputRing + writePos);
        std::copy(left.outputRing + (writePos - keep), left.outputRing + (writePos - keep) + run,
                  out[0] + done);
        std::copy(right.outputRing + (writePos - keep), right.outputRing + (writePos - keep) + run,
                  out[1] + done);
        done += run;
        writePos += run;
        if (writePos == kVocoderLength) frame();
    }
}

}  // namespace QuelvarEffects
