/*
 * Allocates the zeroed ring and resizes the window: growing pads with the current mean, and
 * shrinking pops the oldest values.
 */
#include "framework/rolling_average.h"

#include <algorithm>

namespace QuelvarEffects {

RollingAverage::RollingAverage() : values(new float[kCapacity]()) {}

void RollingAverage::Zero() {
    sum = 0.0f;
    std::fill(values.get(), values.get() + kCapacity, 0.0f);
}

void RollingAverage::SetSize(int n) {
    n = std::max(n, 0);
    if (count < n) {
        const int target = std::min(n, kCapacity);
        // Read once before padding: a sum of 6 over 3 gives 2, and pushing 2s keeps the mean at 2.
        const float mean = GetVal();
        while (count < target) push(mean);
    } else {
        while (count > n) pop();
    }
}

}  // namespace QuelvarEffects
