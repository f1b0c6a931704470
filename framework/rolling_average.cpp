#include "framework/rolling_average.h"

#include <algorithm>

namespace QuelvarEffects {

RollingAverage::RollingAverage() : values(new float[kCapacity]()) {}

void RollingAverage::push(float v) {
    values[writePos] = v;
    sum += v;
    writePos = (writePos + 1) % kCapacity;
    ++count;
}

void RollingAverage::pop() {
    if (count == 0) return;
    sum -= values[(writePos + kCapacity - count) % kCapacity];
    --count;
}

void RollingAverage::Roll(float v) {
    if (count < kCapacity) {
        push(v);
        pop();
        return;
    }
    sum += v - values[writePos];
    values[writePos] = v;
    writePos = (writePos + 1) % kCapacity;
}

float RollingAverage::GetVal() const { return count >= 1 ? sum / static_cast<float>(count) : 0.0f; }

void RollingAverage::Zero() {
    sum = 0.0f;
    std::fill(values.get(), values.get() + kCapacity, 0.0f);
}

void RollingAverage::SetSize(int n) {
    n = std::max(n, 0);
    if (count < n) {
        const int target = std::min(n, kCapacity);
        const float mean = GetVal();
        while (count < target) push(mean);
    } else {
        while (count > n) pop();
    }
}

}  // namespace QuelvarEffects
