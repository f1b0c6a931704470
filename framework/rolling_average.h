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

    // Inline: the effects roll one running mean per bin every frame.
    void push(float v) {
        values[writePos] = v;
        sum += v;
        writePos = (writePos + 1) & kMask;
        ++count;
    }
    void pop() {
        if (count == 0) return;
        sum -= values[(writePos - count) & kMask];
        --count;
    }
    // The newest value in, the oldest out; the window keeps its length.
    void Roll(float v) {
        if (count < kCapacity) {
            push(v);
            pop();
            return;
        }
        sum += v - values[writePos];
        values[writePos] = v;
        writePos = (writePos + 1) & kMask;
    }
    float GetVal() const { return count >= 1 ? sum / static_cast<float>(count) : 0.0f; }
    void Zero();
    // Sets the window length (capped at 2048), keeping the current mean: a longer window is
    // padded with the mean, a shorter one drops its oldest values.
    void SetSize(int n);

    int size() const { return count; }

private:
    static constexpr int kMask = kCapacity - 1;  // the capacity is a power of two
    static_assert((kCapacity & kMask) == 0, "ring index wraps by masking");

    std::unique_ptr<float[]> values;
    int count = 0;
    int writePos = 0;
    float sum = 0.0f;
};

}  // namespace QuelvarEffects
