#include "effects/tarnwick/splitter.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "framework/utilities.h"
#include "framework/vector_clones.h"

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

// x when keep is set, else +0. A bit mask rather than a branch: the value is computed either
// way, so the loop that uses it stays free of branches and vectorises.
float KeepIf(bool keep, float x) {
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    bits &= keep ? 0xFFFFFFFFu : 0u;
    std::memcpy(&x, &bits, sizeof bits);
    return x;
}

// The two parts' levels (0..2) and the pan gains of each part's left and right channel (0..2,
// 1 each in the middle).
struct PartGains {
    explicit PartGains(const SplitSettings& settings)
        : TL(2.0f * settings.transientLevel),
          SL(2.0f * settings.stableLevel),
          transientLeft(2.0f - 2.0f * settings.transientPan),
          transientRight(2.0f * settings.transientPan),
          stableLeft(2.0f - 2.0f * settings.stablePan),
          stableRight(2.0f * settings.stablePan) {}
    float TL, SL;
    float transientLeft, transientRight;
    float stableLeft, stableRight;
};

}  // namespace

Splitter::Splitter() = default;

void Splitter::SetAverageLength(int frames) {
    if (frames == length) return;
    length = frames;
    if (pendingCount == kMaxPending) ApplyPendingLengths();
    pendingLengths[pendingCount++] = frames;
}

void Splitter::ApplyPendingLengths() {
    for (int i = 0; i < pendingCount; ++i) averages.SetSize(pendingLengths[i]);
    pendingCount = 0;
}

QUELVAR_VECTOR_CLONES void Splitter::SpectralGenerate(const fftwf_complex* const in[2],
                                                      fftwf_complex* const out[2],
                                                      const SplitSettings& settings) {
    const float B = 2.0f * settings.transitionBias - 1.0f;
    const PartGains gains(settings);
    const float TL = gains.TL, SL = gains.SL;
    const float transientLeft = gains.transientLeft, transientRight = gains.transientRight;
    const float stableLeft = gains.stableLeft, stableRight = gains.stableRight;

    for (int k = 1; k < kAveraged; ++k) {
        leftMagnitude[k] = Magnitude(in[0][k]);
        rightMagnitude[k] = Magnitude(in[1][k]);
        midMagnitude[k] = 0.5f * (leftMagnitude[k] + rightMagnitude[k]);
    }

    // The means before this frame's values join them. A mean of magnitudes is never below
    // zero; single-precision drift in the running sum can make it so after a loud passage,
    // which would push quiet bins toward the transient part whatever the bias.
    if (pendingCount > 0) ApplyPendingLengths();
    averages.GetVal(mean + 1);
    for (int k = 1; k < kAveraged; ++k) mean[k] = MAX(0.0f, mean[k]);
    averages.Roll(midMagnitude + 1);

    const fftwf_complex* const inLeft = in[0];
    const fftwf_complex* const inRight = in[1];
    fftwf_complex* const outLeft = out[0];
    fftwf_complex* const outRight = out[1];
    for (int k = 1; k < kAveraged; ++k) {
        const float f = midMagnitude[k];
        // A silent bin stays silent. Its share is computed with a harmless divisor and then
        // discarded.
        const bool sounding = f > 0.0f;
        const float divisor = sounding ? f : 1.0f;
        const float s = MAX(0.0f, MIN(1.0f, B + MIN(f, mean[k]) / divisor));
        stableShare[k] = s;
        const float t = 1.0f - s;
        const float gainL = (transientLeft * t) * TL + (stableLeft * s) * SL;
        const float gainR = (transientRight * t) * TL + (stableRight * s) * SL;
        outLeft[k][0] = KeepIf(sounding, gainL * inLeft[k][0]);
        outLeft[k][1] = KeepIf(sounding, gainL * inLeft[k][1]);
        outRight[k][0] = KeepIf(sounding, gainR * inRight[k][0]);
        outRight[k][1] = KeepIf(sounding, gainR * inRight[k][1]);
    }

    // The inverse transform overwrites its input, so the edge bins are written every frame.
    for (int c = 0; c < 2; ++c) {
        out[c][0][0] = out[c][0][1] = 0.0f;
        out[c][kBins - 1][0] = out[c][kBins - 1][1] = 0.0f;
    }
}

PartLevels Splitter::LastFrameLevels(const SplitSettings& settings) const {
    const PartGains gains(settings);
    const float TL = gains.TL, SL = gains.SL;
    const float transientLeft = gains.transientLeft, transientRight = gains.transientRight;
    const float stableLeft = gains.stableLeft, stableRight = gains.stableRight;

    PartLevels levels;
    for (int k = 1; k < kAveraged; ++k) {
        levels.input[0] += leftMagnitude[k];
        levels.input[1] += rightMagnitude[k];
        const float f = midMagnitude[k];
        if (!(f > 0.0f)) continue;
        const float s = stableShare[k];
        const float t = 1.0f - s;
        levels.transient[0] += f * TL * (transientLeft * t);
        levels.transient[1] += f * TL * (transientRight * t);
        levels.stable[0] += f * SL * (stableLeft * s);
        levels.stable[1] += f * SL * (stableRight * s);
    }
    return levels;
}

}  // namespace Tarnwick
}  // namespace QuelvarEffects
