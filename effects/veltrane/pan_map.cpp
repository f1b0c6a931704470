// The block-boundary pass: LFOs advance by one block, and when any point moved or a parameter
// changed, the pan curve over pitch becomes one gain per bin for each channel's filter.
#include <cmath>
#include <cstring>
#include <limits>

#include "effects/veltrane/veltrane.h"
#include "framework/sample_rate.h"
#include "framework/utilities.h"

namespace QuelvarEffects {
namespace Veltrane {
namespace {

constexpr float kDefaultBlockSeconds = 0.011609977f;  // 512 / 44100

// An interpolation as the bin walk calls it, with the bin number.
template <class Interpolation>
struct ForBin {
    float operator()(int, float x0, float y0, float x1, float y1, float x) const {
        return Interpolation()(x0, y0, x1, y1, x);
    }
};

}  // namespace

float BlockSecondsAt(float rate) {
    return IsSupportedRate(rate) ? static_cast<float>(kEngineBlock) / rate : kDefaultBlockSeconds;
}

// The bins are as wide as the rate makes them, so a tone takes the pan of its own pitch at
// every rate the effect supports.
void BaseDLL::CreatePitchBins(float rate) {
    const float width = rate * (1.0f / 1024.0f);
    const float inverseLn2 = 1.0f / 0.6931472f;
    for (int k = 0; k < kEngineBlock; ++k) {
        const float m = MAX(static_cast<float>(k) * width, 1.0f);
        // Semitones above 65.406395 Hz.
        const auto lg = static_cast<float>(std::log(static_cast<double>(m) * 0.015289024882575384));
        pitchBins[k] = 12.0f * inverseLn2 * lg;
    }
    pitchBinsRate = rate;
    // The cached sine weights belong to the old bin pitches.
    const float none = std::numeric_limits<float>::quiet_NaN();  // equal to no pitch
    sineWeights.fill({none, none, 0.0f});
}

bool BaseDLL::PrepareControlPoints(float dt) {
    const int n = numControlPoints;
    if (n < 1) return false;
    for (int i = 0; i < n; ++i) {
        controlPoints[i]->Update(dt);
        InsertSorted(i);
    }
    bool changed = false;
    for (int i = 0; i < n; ++i) {
        const ControlPoint& point = *controlPoints[sortedOrder[i]];
        const float pitch = point.CurrentPitch();
        const float pan = point.CurrentPan();
        if (pitch < sortedPitch[i] || pitch > sortedPitch[i]) changed = true;
        sortedPitch[i] = pitch;
        if (pan < sortedPan[i] || pan > sortedPan[i]) changed = true;
        sortedPan[i] = pan;
    }
    return changed;
}

// The lock is only tried: when another thread holds it, this boundary keeps the filters it
// has and its LFO time is added to the next pass.
void BaseDLL::BuildPan() {
    float dt = blockSeconds.load(std::memory_order_relaxed);
    int n = 0;
    bool changed = false;
    bool pending = false;
    WaveShapeEnum shape = kSine;
    {
        ScopedCriticalSection hold(*criticalSection, ScopedCriticalSection::kTry);
        if (!hold.Held()) {
            missedTime += dt;
            return;
        }
        if (missedTime > 0.0f) {
            dt = dt + missedTime;
            missedTime = 0.0f;
        }
        n = numControlPoints;
        changed = PrepareControlPoints(dt);
        pending = rebuildPending;
        rebuildPending = false;
        shape = interpShape;
    }
    // A new rate moves every bin to another pitch: the table is made again here, where alone
    // it is read, and the filters with it. The logarithms cost a few microseconds, once.
    const float rate = binRate.load(std::memory_order_relaxed);
    const bool binsMoved = rate != pitchBinsRate;
    if (binsMoved) CreatePitchBins(rate);
    if (changed || pending || binsMoved) RebuildFilters(n, shape);
}

// Bins 0 and 512 stay 0 in both channels. Below the lowest and above the highest point the
// end points' pans hold; between neighbours the shape interpolates.
template <class Interpolation>
void BaseDLL::WalkBins(int n, Interpolation interpolate) {
    int j = 0;
    for (int k = 1; k < kEngineBlock; ++k) {
        float p;
        if (n == 0) {
            p = 0.5f;
        } else {
            const float x = pitchBins[k];
            while (j < n && x > sortedPitch[j]) ++j;
            if (j == 0)
                p = (1.0f + sortedPan[0]) * 0.5f;
            else if (j == n)
                p = (1.0f + sortedPan[n - 1]) * 0.5f;
            else
                p = (1.0f + interpolate(k, sortedPitch[j - 1], sortedPan[j - 1], sortedPitch[j],
                                        sortedPan[j], x)) *
                    0.5f;
        }
        panMap[k] = MAX(0.0f, MIN(1.0f, p));
    }
}

class BaseDLL::CachedSineInterpolation {
public:
    explicit CachedSineInterpolation(std::array<SineWeight, kEngineBlock>& weights)
        : cache(weights) {}
    float operator()(int k, float x0, float y0, float x1, float y1, float x) const {
        SineWeight& c = cache[static_cast<size_t>(k)];
        if (!(c.x0 == x0 && c.x1 == x1)) c = {x0, x1, SineInterpolation::Weight(x0, x1, x)};
        return SineInterpolation::Blend(c.w, y0, y1);
    }

private:
    std::array<SineWeight, kEngineBlock>& cache;
};

void BaseDLL::RebuildFilters(int n, WaveShapeEnum shape) {
    switch (shape) {
    case kSine: WalkBins(n, CachedSineInterpolation(sineWeights)); break;
    case kSaw: WalkBins(n, ForBin<SawInterpolation>()); break;
    case kSquare: WalkBins(n, ForBin<SquareInterpolation>()); break;
    }

    // The same gains give the same filters bit for bit: a parameter sent again unchanged, or a
    // change to an unused slot, costs no transforms.
    if (filtersBuilt && std::memcmp(panMap.data(), lastRightMap.data(), sizeof panMap) == 0) return;
    lastRightMap = panMap;
    filtersBuilt = true;

    rightFirSource.SetDesiredFrequencyResponse(panMap.data(), kEngineBlock);
    for (int k = 1; k < kEngineBlock; ++k) panMap[k] = 1.0f - panMap[k];
    leftFirSource.SetDesiredFrequencyResponse(panMap.data(), kEngineBlock);
}

}  // namespace Veltrane
}  // namespace QuelvarEffects
