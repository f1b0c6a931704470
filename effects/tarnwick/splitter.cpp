#include "effects/tarnwick/splitter.h"

#include <cfloat>
#include <cmath>

#include "framework/utilities.h"

namespace QuelvarEffects {
namespace Tarnwick {
namespace {

// A bin too loud for single precision counts as silent: an infinite magnitude rolled into a
// running sum would turn it into NaN when it leaves the window, and the bin would stay silent
// for the rest of the session.
float Magnitude(const fftwf_complex& bin) {
    const float m = std::sqrt(bin[0] * bin[0] + bin[1] * bin[1]);
    return m <= FLT_MAX ? m : 0.0f;
}

}  // namespace

Splitter::Splitter() : averages(new RollingAverage[kAveraged]) {}

void Splitter::SetAverageLength(int frames) {
    if (frames == length) return;
    length = frames;
    for (int k = 0; k < kAveraged; ++k) averages[k].SetSize(frames);
}

PartLevels Splitter::SpectralGenerate(const fftwf_complex* const in[2], fftwf_complex* const out[2],
                                      const SplitSettings& settings) {
    const float B = 2.0f * settings.transitionBias - 1.0f;
    const float TL = 2.0f * settings.transientLevel;
    const float SL = 2.0f * settings.stableLevel;
    PartLevels levels;
    for (int k = 1; k < kAveraged; ++k) {
        const float mL = Magnitude(in[0][k]);
        const float mR = Magnitude(in[1][k]);
        levels.input[0] += mL;
        levels.input[1] += mR;
        const float f = 0.5f * (mL + mR);
        if (f > 0.0f) {
            const float a = MAX(0.0f, averages[k].GetVal());
            const float s = MAX(0.0f, MIN(1.0f, B + MIN(f, a) / f));
            const float t = 1.0f - s;
            const float tL = (2.0f - 2.0f * settings.transientPan) * t;
            const float tR = 2.0f * settings.transientPan * t;
            const float sL = (2.0f - 2.0f * settings.stablePan) * s;
            const float sR = 2.0f * settings.stablePan * s;
            levels.transient[0] += f * TL * tL;
            levels.transient[1] += f * TL * tR;
            levels.stable[0] += f * SL * sL;
            levels.stable[1] += f * SL * sR;
            const float gainL = tL * TL + sL * SL;
            const float gainR = tR * TL + sR * SL;
            out[0][k][0] = gainL * in[0][k][0];
            out[0][k][1] = gainL * in[0][k][1];
            out[1][k][0] = gainR * in[1][k][0];
            out[1][k][1] = gainR * in[1][k][1];
        } else {
            out[0][k][0] = out[0][k][1] = 0.0f;
            out[1][k][0] = out[1][k][1] = 0.0f;
        }
        averages[k].Roll(f);
    }
    for (int c = 0; c < 2; ++c) {
        out[c][0][0] = out[c][0][1] = 0.0f;
        out[c][kBins - 1][0] = out[c][kBins - 1][1] = 0.0f;
    }
    return levels;
}

}  // namespace Tarnwick
}  // namespace QuelvarEffects
