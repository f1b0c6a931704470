#include "effects/wendrick/vocoder_channel.h"

#include <cmath>
#include <cstring>

#include "effects/wendrick/grooves.h"
#include "framework/utilities.h"

namespace QuelvarEffects {
namespace Wendrick {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kPiSingle = 3.1415927410125732;          // pi rounded to float
constexpr double kInverseTwoPiSingle = 0.15915493866300567;  // 1 / (2 pi), pi as float
constexpr double kTwoPiSingle = 6.2831854820251465;       // 2 pi rounded to float
constexpr double kBinAngle = 0.006135923322290182;        // 2 pi / 1024 rounded to float
constexpr double kTwoPi = 6.283185307179586;
constexpr double kInverseTwoPi = 0.15915494309189535;

// The accumulated synthesis phase minus whole turns. Left to grow, a single-precision phase
// loses the fraction of a turn within minutes and the pitch drifts; reduced every frame it
// keeps full precision for as long as the stream runs.
inline double WrapPhase(double phase) {
    return phase - kTwoPi * static_cast<double>(static_cast<int64_t>(phase * kInverseTwoPi));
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

void VocoderChannel::frame(const float window[], const FrameGeometry& geometry,
                           const Grooves& grooves, float wetGain, float dryGain) {
    analyse(window, geometry);
    gather(grooves);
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

        const double phi = std::atan2(static_cast<double>(im), static_cast<double>(re));
        double d = phi - lastPhase[k];
        lastPhase[k] = static_cast<float>(phi);
        d = d - k * geometry.expected;
        // Whole half-turns truncated, then made even away from zero: d ends within +-pi.
        int64_t q = static_cast<int64_t>(d / kPi);
        if (q % 2 != 0) q += q >= 0 ? 1 : -1;
        d = d - static_cast<double>(q) * kPiSingle;
        const double trueBin = k + geometry.overlaps * d * kInverseTwoPiSingle;

        const double power = static_cast<double>(re) * re + static_cast<double>(im) * im;
        analysisMagn[k] = static_cast<float>(2.0 * std::sqrt(power));
        analysisFreq[k] = static_cast<float>(trueBin * geometry.binWidth);
    }
}

// Each output bin takes the loudest of the grooves' source bins (a groove at ratio r reads bin
// k / r for bin k); on equal values the lower groove keeps the bin. A bin with no frequency
// after a groove's pass takes the bin below it.
void VocoderChannel::gather(const Grooves& grooves) {
    std::memset(synthesisMagn, 0, sizeof synthesisMagn);
    std::memset(synthesisFreq, 0, sizeof synthesisFreq);
    for (int g = 0; g < grooves.count(); ++g) {
        const float ratio = grooves.ratio(g);
        const float amplitude = grooves.amplitude(g);
        for (int k = 1; k <= kHalf; ++k) {
            const int64_t src = static_cast<int64_t>(static_cast<float>(k) / ratio);
            // src never falls as k rises: once past the top bin, the rest of this groove is.
            if (src > kHalf) break;
            const float m = analysisMagn[src] * amplitude;
            if (m > synthesisMagn[k]) {
                synthesisMagn[k] = m;
                synthesisFreq[k] = analysisFreq[src] * ratio;
            }
            if (synthesisFreq[k] == 0.0f) {
                synthesisFreq[k] = synthesisFreq[k - 1];
                synthesisMagn[k] = synthesisMagn[k - 1];
            }
        }
    }
}

void VocoderChannel::synthesise(const FrameGeometry& geometry) {
    const double phasePerHertz = kTwoPiSingle / geometry.binWidth;
    for (int k = 1; k < kHalf; ++k) {
        const double advance = (synthesisFreq[k] - k * geometry.binWidth) * phasePerHertz /
                                   geometry.overlaps +
                               k * geometry.expected;
        phaseSum[k] = static_cast<float>(WrapPhase(phaseSum[k] + advance));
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
