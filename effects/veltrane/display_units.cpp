/*
 * Converts each control-point sub-parameter between the 0..1 value the effect stores and the
 * number its panel shows, and gives each panel field's range. Sub-parameters that no case names
 * pass through unchanged, with the unit range.
 */
#include "effects/veltrane/display_units.h"

#include <cmath>

#include "effects/veltrane/control_point.h"

namespace QuelvarEffects {
namespace Veltrane {
namespace {

// Single-precision reciprocals of 120, 19.9, 48 and 360.
constexpr float kPerSemitone = 0.008333334f;
constexpr float kPerHertz = 0.050251257f;
constexpr float kPerAmpSemitone = 0.020833334f;
constexpr float kPerDegree = 0.0027777778f;

}  // namespace

// Pan spreads 0..1 over -1..1, so u = 0.25 shows as -0.5.
float DisplayFromParameter(int k, float u) {
    switch (k) {
    case kCPPan: return 2.0f * u - 1.0f;
    case kCPPitch: return 120.0f * u;
    case kCPPanLfoFreq:
    case kCPPitchLfoFreq: return LfoHertz(u);
    case kCPPitchLfoAmp: return 48.0f * u;
    case kCPPanLfoPhase:
    case kCPPitchLfoPhase: return 360.0f * u;
    default: return u;
    }
}

float ParameterFromDisplay(int k, float d) {
    switch (k) {
    case kCPPan: return (d + 1.0f) * 0.5f;
    case kCPPitch: return d * kPerSemitone;
    case kCPPanLfoFreq:
    // Undoes LfoHertz for u ≥ 0: 20 Hz gives sqrt(19.9 × kPerHertz), about 1. The fabs keeps a
    // display below 0.1 Hz from taking the root of a negative number.
    case kCPPitchLfoFreq: return std::sqrt(std::fabs(d - 0.1f) * kPerHertz);
    case kCPPitchLfoAmp: return d * kPerAmpSemitone;
    case kCPPanLfoPhase:
    case kCPPitchLfoPhase: return d * kPerDegree;
    default: return d;
    }
}

DisplayRange DisplayRangeOf(int k) {
    switch (k) {
    case kCPPan: return {-1.0f, 1.0f};
    case kCPPitch: return {0.0f, 120.0f};
    case kCPPanLfoFreq:
    case kCPPitchLfoFreq: return {0.1f, 20.0f};
    case kCPPitchLfoAmp: return {0.0f, 48.0f};
    case kCPPanLfoPhase:
    case kCPPitchLfoPhase: return {0.0f, 360.0f};
    default: return {0.0f, 1.0f};
    }
}

}  // namespace Veltrane
}  // namespace QuelvarEffects
