// The window shows a point's values in the units a user thinks in (semitones, hertz, degrees);
// the effect and the host keep 0..1. Every conversion is in single precision, and the largest
// value of each field maps to exactly 1.
#pragma once

namespace QuelvarEffects {
namespace Veltrane {

// Sub-parameter k of a point (0..9) from its parameter value u, and back.
float DisplayFromParameter(int k, float u);
float ParameterFromDisplay(int k, float d);

struct DisplayRange {
    float min, max;
};
// The range of a panel field; the two shape fields (8, 9) span the unit range.
DisplayRange DisplayRangeOf(int k);

// 0.1 Hz at u = 0 up to 20 Hz at u = 1, rising with u|u|.
inline float LfoHertz(float u) { return 0.1f + 19.9f * u * (u < 0.0f ? -u : u); }

}  // namespace Veltrane
}  // namespace QuelvarEffects
