// Mean of the last N values of a stream (N up to 2048) at a fixed cost per value: the newest
// value adds to a running sum and the oldest leaves it. The sum is kept, never recomputed, so
// its single-precision rounding stays in it; callers that need a non-negative mean clamp it.
#pragma once

#include <memory>

namespace QuelvarEffects {

class RollingAverage {
public:
    static constexpr int kCapacity = 2048;

    RollingAverage();

    void push(float v);
    void pop();
    void Roll(float v);
    float GetVal() const;
    void Zero();
    // Sets the window length (capped at 2048), keeping the current mean: a longer window is
    // padded with the mean, a shorter one drops its oldest values.
    void SetSize(int n);

    int size() const { return count; }

private:
    std::unique_ptr<float[]> values;
    int count = 0;
    int writePos = 0;
    float sum = 0.0f;
};

}  // namespace QuelvarEffects
