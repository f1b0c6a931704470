#include "effects/wendrick/vocoder_channel.h"

#include <cmath>
#include <cstring>

#include "effects/wendrick/grooves.h"
#include "framework/utilities.h"
#include "framework/vector_clones.h"

namespace QuelvarEffects {
namespace Wendrick {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kPiSingle = 3.1415927410125732;             // pi rounded to float
constexpr double kInverseTwoPiSingle = 0.15915493866300567;  // 1 / (2 pi), pi as float
constexpr double kTwoPiSingle = 6.2831854820251465;          // 2 pi rounded to float
constexpr double kBinAngle = 0.006135923322290182;           // 2 pi / 1024 rounded to float
constexpr double kTwoPi = 6.283185307179586;
constexpr double kInverseTwoPi = 0.15915494309189535;

// The accumulated synthesis phase minus whole turns. Left to grow, a single-precision phase
// loses the fraction of a turn within minutes and the pitch drifts; reduced every frame it
// keeps full precision for as long as the stream runs. A frame adds at most some thousands of
// radians, so the turns fit an int.
inline double WrapPhase(double phase) {
    return phase - kTwoPi * static_cast<double>(static_cast<int32_t>(phase * kInverseTwoPi));
}

}  // namespace

FrameGeometry FrameGeometry::make(int overlaps, float rate) {
    FrameGeometry g;
    g.overlaps = overlaps;
    g.hop = kFftLength / overlaps;
    g.keep = kFftLength - g.hop;
    g.binWidth = static_cast<double>(rate) / kFftLength;
    g.expected = g.hop * kBinAngle;
    g.dt = static_cast<float>(g.hop) / rate;
    return g;
}

VocoderChannel::VocoderChannel()
    : analysisPlan(FftPlan::forward(kFftLength, frameIn, analysisSpectrum)),
      synthesisPlan(FftPlan::inverse(kFftLength, synthesisSpectrum, frameOut)) {}

void VocoderChannel::clear() {
    std::memset(inputRing, 0, sizeof inputRing);
    std::memset(outputRing, 0, sizeof outputRing);
    analysisSpectrum.clear();
    std::memset(outputAccumulator, 0, sizeof outputAccumulator);
    std::memset(analysisFreq, 0, sizeof analysisFreq);
    std::memset(analysisMagn, 0, sizeof analysisMagn);
    std::memset(lastPhase, 0, sizeof lastPhase);
    frameIn.clear();
    std::memset(phaseSum, 0, sizeof phaseSum);
}

QUELVAR_VECTOR_CLONES
void GrooveSources::build(const Grooves& grooves) {
    grooveCount = grooves.count();
    for (int g = 0; g < grooveCount; ++g) {
        const float ratio = grooves.ratio(g);
        int32_t* bins = sourceBin[g];
        int inRange = 0;
        for (int k = 1; k <= kHalf; ++k) {
            const float source = static_cast<float>(k) / ratio;
            // Anything from 1024 up reads past the spectrum as surely as 513 does.
            bins[k] = source < 1024.0f ? static_cast<int32_t>(source) : 1024;
            inRange += bins[k] <= kHalf;
        }
        endBin[g] = 1 + inRange;
    }
}

void VocoderChannel::frame(const float window[], const FrameGeometry& geometry,
                           const Grooves& grooves, const GrooveSources& sources, float wetGain,
                           float dryGain) {
    analyse(window, geometry);
    gather(grooves, sources);
    synthesise(geometry);
    overlapAdd(window, geometry, wetGain, dryGain);
}

// Every bin's true frequency from its phase advance since the last frame, and its magnitude.
void VocoderChannel::analyse(const float window[], const FrameGeometry& geometry) {
    for (int i = 0; i < kFftLength; ++i) frameIn[i] = window[i] * inputRing[i];
    analysisPlan.execute();

    for (int k = 1; k <= kHalf; ++k) {
        float& re = analysisSpectrum[k][0];
        float& im = analysisSpectrum[k][1];
        // Input near full float range can overflow the transform; such a bin is taken as
        // silence so that no phase or frequency is ever left non-finite.
        if (!std::isfinite(re) || !std::isfinite(im)) re = im = 0.0f;
        phase[k] = std::atan2(static_cast<double>(im), static_cast<double>(re));
    }
    measureBins(geometry);
}

// The per-bin arithmetic after the phases, apart from the library calls so that it runs as
// vector code.
QUELVAR_VECTOR_CLONES
void VocoderChannel::measureBins(const FrameGeometry& geometry) {
    for (int k = 1; k <= kHalf; ++k) {
        const double re = analysisSpectrum[k][0];
        const double im = analysisSpectrum[k][1];
        double d = phase[k] - lastPhase[k];
        lastPhase[k] = static_cast<float>(phase[k]);
        d = d - k * geometry.expected;
        // Whole half-turns truncated, then made even away from zero: d ends within +-pi. The
        // count stays far inside an int (|d| < 1700).
        int32_t q = static_cast<int32_t>(d / kPi);
        q = (q & 1) != 0 ? q + (q >= 0 ? 1 : -1) : q;
        d = d - static_cast<double>(q) * kPiSingle;
        const double trueBin = k + geometry.overlaps * d * kInverseTwoPiSingle;

        analysisMagn[k] = static_cast<float>(2.0 * std::sqrt(re * re + im * im));
        analysisFreq[k] = static_cast<float>(trueBin * geometry.binWidth);
    }
}

QUELVAR_VECTOR_CLONES
void VocoderChannel::gather(const Grooves& grooves, const GrooveSources& sources) {
    std::memset(synthesisMagn, 0, sizeof synthesisMagn);
    std::memset(synthesisFreq, 0, sizeof synthesisFreq);
    for (int g = 0; g < sources.count(); ++g) {
        const float ratio = grooves.ratio(g);
        const float amplitude = grooves.amplitude(g);
        const int32_t* source = sources.bins(g);
        const int end = sources.end(g);
        for (int k = 1; k < end; ++k) {
            candidateMagn[k] = analysisMagn[source[k]] * amplitude;
            candidateFreq[k] = analysisFreq[source[k]] * ratio;
        }
        for (int k = 1; k < end; ++k) {
            const bool louder = candidateMagn[k] > synthesisMagn[k];
            synthesisMagn[k] = louder ? candidateMagn[k] : synthesisMagn[k];
            synthesisFreq[k] = louder ? candidateFreq[k] : synthesisFreq[k];
        }
        for (int k = 1; k < end; ++k) {
            if (synthesisFreq[k] == 0.0f) {
                synthesisFreq[k] = synthesisFreq[k - 1];
                synthesisMagn[k] = synthesisMagn[k - 1];
            }
        }
    }
}

void VocoderChannel::synthesise(const FrameGeometry& geometry) {
    advancePhases(geometry);
    for (int k = 1; k < kHalf; ++k) {
        const double phase = phaseSum[k];
        synthesisSpectrum[k][0] = static_cast<float>(synthesisMagn[k] * std::cos(phase));
        synthesisSpectrum[k][1] = static_cast<float>(synthesisMagn[k] * std::sin(phase));
    }
    // No DC; the input's Nyquist value passes. The inverse transform may have overwritten the
    // imaginary parts, so they are set every frame.
    synthesisSpectrum[0][0] = 0.0f;
    synthesisSpectrum[0][1] = 0.0f;
    synthesisSpectrum[kHalf][0] = analysisSpectrum[kHalf][0];
    synthesisSpectrum[kHalf][1] = 0.0f;
}

// Each bin's synthesis phase moves by its frequency over one hop. Apart from the library calls
// so that it runs as vector code.
QUELVAR_VECTOR_CLONES
void VocoderChannel::advancePhases(const FrameGeometry& geometry) {
    const double phasePerHertz = kTwoPiSingle / geometry.binWidth;
    for (int k = 1; k < kHalf; ++k) {
        const double advance = (synthesisFreq[k] - k * geometry.binWidth) * phasePerHertz /
                                   geometry.overlaps +
                               k * geometry.expected;
        phaseSum[k] = static_cast<float>(WrapPhase(phaseSum[k] + advance));
    }
}

void VocoderChannel::overlapAdd(const float window[], const FrameGeometry& geometry,
                                float wetGain, float dryGain) {
    synthesisPlan.execute();
    for (int i = 0; i < kFftLength; ++i) outputAccumulator[i] += frameOut[i] * window[i] * wetGain;
    for (int i = 0; i < geometry.hop; ++i)
        outputRing[i] = ClampSample(dryGain * inputRing[i] + outputAccumulator[i]);
    std::memmove(outputAccumulator, outputAccumulator + geometry.hop, kFftLength * sizeof(float));
    std::memmove(inputRing, inputRing + geometry.hop, geometry.keep * sizeof(float));
}

}  // namespace Wendrick
}  // namespace QuelvarEffects
