#include "framework/phase_vocoder.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "framework/utilities.h"
#include "framework/vector_clones.h"
#include "framework/vector_maths.h"

namespace QuelvarEffects {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kInverseTwoPi = 0.15915494309189535;
// The tuning constants were taken in single precision and widened.
constexpr double kPiSingle = 3.1415927410125732;
constexpr double kTwoPiSingle = 6.2831854820251465;
constexpr double kInversePiSingle = 0.3183098773260113;
constexpr double kInverseTwoPiSingle = 0.15915493866300567;
constexpr double kBinAngleSingle = 0.006135923322290182;  // 2 pi / 1024

static_assert(kVocoderHalf % kMathsBatch == 0, "the library calls take whole batches");

struct Window {
    float values[kVocoderLength];
    Window() {
        for (int i = 0; i < kVocoderLength; ++i)
            values[i] = 0.5f - 0.5f * std::cos(static_cast<float>(i) * 0.0061359233f);
    }
};

// A turn count made even away from zero: the deviation then ends within a half turn of zero.
// 32-bit counts vectorise; a deviation stays far inside them (|d| < 1700).
inline int32_t EvenAwayFromZero(int32_t q) { return (q & 1) != 0 ? q + (q >= 0 ? 1 : -1) : q; }

// The accumulated phase less whole turns. Left to grow, a single-precision phase loses the
// fraction of a turn within minutes and the pitch drifts; reduced every frame it keeps full
// precision however long the stream runs. A frame adds at most some tens of thousands of
// radians, so the turns fit 32 bits.
inline double WrapPhase(double phase) {
    return phase - kTwoPi * static_cast<double>(static_cast<int32_t>(phase * kInverseTwoPi));
}

}  // namespace

int VocoderOverlaps(float renderLevel) {
    if (renderLevel < 0.25f) return 2;
    if (renderLevel < 0.5f) return 4;
    if (renderLevel < 0.75f) return 8;
    return 16;
}

const float* HannWindow() {
    static const Window window;
    return window.values;
}

VocoderGeometry VocoderGeometry::make(int overlaps, float rate, VocoderRounding rounding) {
    VocoderGeometry g;
    g.overlaps = overlaps;
    g.hop = kVocoderLength / overlaps;
    g.keep = kVocoderLength - g.hop;
    g.binWidth = static_cast<double>(rate) * (1.0 / kVocoderLength);
    g.expected = g.hop * kBinAngleSingle;
    g.phasePerHertz = rounding.phaseRateByDivision ? kTwoPiSingle / g.binWidth
                                                   : (1.0 / g.binWidth) * kTwoPiSingle;
    g.halfTurnsByDivision = rounding.halfTurnsByDivision;
    return g;
}

PhaseVocoderChannel::PhaseVocoderChannel()
    : window(HannWindow()),
      analysisPlan(FftPlan::forward(kVocoderLength, frameIn, analysisSpectrum)),
      synthesisPlan(FftPlan::inverse(kVocoderLength, synthesisSpectrum, frameOut)) {}

// Only what a frame reads before writing it: the rings, the phases and the overlap-add sum
// (whose upper half is never written). The frame buffers, the spectra and the per-bin
// magnitudes and frequencies are written whole before each use, and bin 0 of the analysis is
// never written at all, so a restart costs a few kilobytes of clearing.
void PhaseVocoderChannel::Clear() {
    std::memset(inputRing, 0, sizeof inputRing);
    std::memset(outputRing, 0, sizeof outputRing);
    std::memset(lastPhase, 0, sizeof lastPhase);
    std::memset(phaseSum, 0, sizeof phaseSum);
    std::memset(outputAccumulator, 0, kVocoderLength * sizeof(float));
}

void PhaseVocoderChannel::Analyse(const VocoderGeometry& geometry) {
    for (int i = 0; i < kVocoderLength; ++i) frameIn[i] = window[i] * inputRing[i];
    analysisPlan.execute();
    Measure();
    Atan2(imaginary, real, phase, kVocoderHalf);
    Unwrap(geometry);
}

// Each bin's magnitude. Input near full float range can overflow the transform; such a bin is
// analysed as empty, so that no infinity or NaN settles in the phases or the spectra.
QUELVAR_VECTOR_CLONES
void PhaseVocoderChannel::Measure() {
    const fftwf_complex* bins = analysisSpectrum.data();
    for (int k = 1; k <= kVocoderHalf; ++k) {
        const float re = bins[k][0];
        const float im = bins[k][1];
        const double power = static_cast<double>(re) * re + static_cast<double>(im) * im;
        const float magnitude = static_cast<float>(2.0 * std::sqrt(power));
        const bool usable = magnitude <= FLT_MAX;
        analysisMagn[k] = usable ? magnitude : 0.0f;
        real[k - 1] = usable ? re : 0.0f;
        imaginary[k - 1] = usable ? im : 0.0f;
    }
}

// Each bin's true frequency from its phase advance since the last frame: the advance less the
// bin centre's, brought within a half turn of zero, is the offset from the centre.
QUELVAR_VECTOR_CLONES
void PhaseVocoderChannel::Unwrap(const VocoderGeometry& geometry) {
    const double binsPerRadian = geometry.overlaps * kInverseTwoPiSingle;
    const bool byDivision = geometry.halfTurnsByDivision;
    for (int k = 1; k <= kVocoderHalf; ++k) {
        const double now = phase[k - 1];
        double d = now - static_cast<double>(lastPhase[k]);
        lastPhase[k] = static_cast<float>(now);
        d = d - k * geometry.expected;
        const int32_t halfTurns =
            byDivision ? static_cast<int32_t>(d / kPi) : static_cast<int32_t>(d * kInversePiSingle);
        d = d - static_cast<double>(EvenAwayFromZero(halfTurns)) * kPiSingle;
        const double trueBin = k + d * binsPerRadian;
        analysisFreq[k] = static_cast<float>(trueBin * geometry.binWidth);
    }
}

void PhaseVocoderChannel::Synthesise(const VocoderGeometry& geometry, float wetGain,
                                     float dryGain) {
    AdvancePhases(geometry);
    SinCos(phase, sine, cosine, kVocoderHalf);
    FillSpectrum();
    synthesisPlan.execute();
    OverlapAdd(geometry, wetGain, dryGain);
}

// Each bin's phase moves on by its frequency over one hop.
QUELVAR_VECTOR_CLONES
void PhaseVocoderChannel::AdvancePhases(const VocoderGeometry& geometry) {
    // The overlap count is a power of two, so multiplying by its inverse divides exactly.
    const double perOverlap = 1.0 / geometry.overlaps;
    for (int l = 1; l <= kVocoderHalf; ++l) {
        const double offset = static_cast<double>(synthesisFreq[l]) - geometry.binWidth * l;
        const double increment =
            (offset * geometry.phasePerHertz) * perOverlap + l * geometry.expected;
        const float wrapped =
            static_cast<float>(WrapPhase(static_cast<double>(phaseSum[l]) + increment));
        phaseSum[l] = wrapped;
        phase[l - 1] = wrapped;
    }
}

// No DC; the input frame's own Nyquist value passes. The inverse transform may have
// overwritten the spectrum, so every entry is written every frame.
QUELVAR_VECTOR_CLONES
void PhaseVocoderChannel::FillSpectrum() {
    fftwf_complex* bins = synthesisSpectrum.data();
    for (int l = 1; l < kVocoderHalf; ++l) {
        const double magnitude = synthesisMagn[l];
        bins[l][0] = static_cast<float>(cosine[l - 1] * magnitude);
        bins[l][1] = static_cast<float>(sine[l - 1] * magnitude);
    }
    bins[0][0] = 0.0f;
    bins[0][1] = 0.0f;
    const float nyquist = analysisSpectrum[kVocoderHalf][0];
    bins[kVocoderHalf][0] = std::isfinite(nyquist) ? nyquist : 0.0f;
    bins[kVocoderHalf][1] = 0.0f;
}

QUELVAR_VECTOR_CLONES
void PhaseVocoderChannel::OverlapAdd(const VocoderGeometry& geometry, float wetGain,
                                     float dryGain) {
    for (int i = 0; i < kVocoderLength; ++i)
        outputAccumulator[i] += frameOut[i] * window[i] * wetGain;
    // The dry sample is the unwindowed input at the same place in the frame.
    for (int i = 0; i < geometry.hop; ++i)
        outputRing[i] = ClampSample(dryGain * inputRing[i] + outputAccumulator[i]);
    std::memmove(outputAccumulator, outputAccumulator + geometry.hop,
                 kVocoderLength * sizeof(float));
    std::memmove(inputRing, inputRing + geometry.hop, geometry.keep * sizeof(float));
}

}  // namespace QuelvarEffects
