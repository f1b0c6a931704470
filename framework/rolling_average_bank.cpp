#include "framework/rolling_average_bank.h"

#include <algorithm>

#include "framework/vector_clones.h"

namespace QuelvarEffects {

RollingAverageBank::RollingAverageBank(int lanes)
    : laneCount(lanes),
      ring(new float[static_cast<size_t>(kCapacity) * lanes]()),
      sums(new float[lanes]()),
      means(new float[lanes]()) {}

void RollingAverageBank::push(const float* values) {
    float* slot = row(writePos);
    for (int j = 0; j < laneCount; ++j) {
        slot[j] = values[j];
        sums[j] += values[j];
    }
    writePos = (writePos + 1) & kMask;
    ++count;
}

void RollingAverageBank::pop() {
    if (count == 0) return;
    const float* oldest = row(writePos - count);
    for (int j = 0; j < laneCount; ++j) sums[j] -= oldest[j];
    --count;
}

QUELVAR_VECTOR_CLONES void RollingAverageBank::Roll(const float* values) {
    float* slot = row(writePos);
    float* sum = sums.get();
    if (count < kCapacity) {
        // As a push and then a pop: the new value is added first, then the oldest of the old
        // window (count places back from the slot just written) is taken away.
        const float* oldest = row(writePos - count);
        for (int j = 0; j < laneCount; ++j) {
            slot[j] = values[j];
            sum[j] = (sum[j] + values[j]) - oldest[j];
        }
    } else {
        // Full ring: the slot about to be written holds the oldest value.
        for (int j = 0; j < laneCount; ++j) {
            sum[j] += values[j] - slot[j];
            slot[j] = values[j];
        }
    }
    writePos = (writePos + 1) & kMask;
}

QUELVAR_VECTOR_CLONES void RollingAverageBank::GetVal(float* means) const {
    if (count < 1) {
        std::fill(means, means + laneCount, 0.0f);
        return;
    }
    const float divisor = static_cast<float>(count);
    for (int j = 0; j < laneCount; ++j) means[j] = sums[j] / divisor;
}

void RollingAverageBank::Zero() {
    std::fill(sums.get(), sums.get() + laneCount, 0.0f);
    std::fill(ring.get(), ring.get() + static_cast<size_t>(kCapacity) * laneCount, 0.0f);
}

void RollingAverageBank::SetSize(int n) {
    n = std::max(n, 0);
    if (count < n) {
        const int target = std::min(n, kCapacity);
        GetVal(means.get());
        while (count < target) push(means.get());
    } else {
        while (count > n) pop();
    }
}

}  // namespace QuelvarEffects
