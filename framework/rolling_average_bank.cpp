#include "framework/rolling_average_bank.h"

#include <algorithm>
#include <cstring>

#include "framework/vector_clones.h"

namespace QuelvarEffects {
namespace {

// One row into or out of every lane's sum. The rows are never the sums themselves; saying so
// lets each pass vectorise, which a resize of dozens of rows at once needs (each lane still
// adds and takes away in the same order, so its sum is the same).
QUELVAR_VECTOR_CLONES void AddRow(float* __restrict sum, const float* __restrict values,
                                  int lanes) {
    for (int j = 0; j < lanes; ++j) sum[j] += values[j];
}

QUELVAR_VECTOR_CLONES void SubtractRow(float* __restrict sum, const float* __restrict values,
                                       int lanes) {
    for (int j = 0; j < lanes; ++j) sum[j] -= values[j];
}

}  // namespace

namespace {

int RingRows(int longest) {
    int rows = 1;
    while (rows < longest && rows < RollingAverageBank::kCapacity) rows *= 2;
    return rows;
}

}  // namespace

RollingAverageBank::RollingAverageBank(int lanes, int longest)
    : laneCount(lanes),
      capacityRows(RingRows(longest)),
      mask(capacityRows - 1),
      ring(new float[static_cast<size_t>(capacityRows) * lanes]()),
      sums(new float[lanes]()),
      means(new float[lanes]()) {}

void RollingAverageBank::push(const float* values) {
    std::memcpy(row(writePos), values, sizeof(float) * static_cast<size_t>(laneCount));
    AddRow(sums.get(), values, laneCount);
    writePos = (writePos + 1) & mask;
    ++count;
}

// Rows go in before the oldest one: the ring has room there while the window is not full.
void RollingAverageBank::pushOldest(const float* values) {
    std::memcpy(row(writePos - count - 1), values, sizeof(float) * static_cast<size_t>(laneCount));
    AddRow(sums.get(), values, laneCount);
    ++count;
    if (clearedRows > 0) ++paddedRows;
}

bool RollingAverageBank::consumeOldest() {
    if (paddedRows > 0) {
        --paddedRows;
        return false;
    }
    if (clearedRows > 0) {
        --clearedRows;
        return true;
    }
    return false;
}

// Subtracting a cleared row's zero would leave every sum as it is.
void RollingAverageBank::pop() {
    if (count == 0) return;
    if (!consumeOldest()) SubtractRow(sums.get(), row(writePos - count), laneCount);
    --count;
}

QUELVAR_VECTOR_CLONES void RollingAverageBank::Roll(const float* values) {
    if (count != targetCount) StepTowardTarget();
    float* slot = row(writePos);
    float* sum = sums.get();
    if (count > 0 && consumeOldest()) {
        // The oldest value is a cleared 0, and x - 0 is x: only the new value is added.
        for (int j = 0; j < laneCount; ++j) {
            slot[j] = values[j];
            sum[j] = sum[j] + values[j];
        }
    } else if (count < capacityRows) {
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
    writePos = (writePos + 1) & mask;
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
    clearedRows = count;
    paddedRows = 0;
}

void RollingAverageBank::SetSize(int n) {
    n = std::max(n, 0);
    if (count < n) {
        const int target = std::min(n, capacityRows);
        GetVal(means.get());
        while (count < target) push(means.get());
    } else {
        while (count > n) pop();
    }
    targetCount = count;
}

void RollingAverageBank::Restart(int n) {
    count = std::min(std::max(n, 0), capacityRows);
    Zero();
    targetCount = count;
}

void RollingAverageBank::SetTarget(int n) {
    targetCount = std::min(std::max(n, 0), capacityRows);
    if (targetCount > count) GetVal(means.get());
}

void RollingAverageBank::StepTowardTarget() {
    if (count < targetCount) {
        const int target = std::min(targetCount, count + kStepRows);
        while (count < target) pushOldest(means.get());
        return;
    }
    if (targetCount > kStepRows) {
        const int target = std::max(targetCount, count - kStepRows);
        while (count > target) pop();
        return;
    }
    // A short window is summed anew from its newest rows, oldest first, rather than by taking
    // every dropped row away.
    for (int dropped = count - targetCount; dropped > 0; --dropped) consumeOldest();
    count = targetCount;
    float* sum = sums.get();
    std::fill(sum, sum + laneCount, 0.0f);
    const int newest = count - clearedRows - paddedRows;  // in the ring, after the cleared rows
    auto add = [&](int age) { AddRow(sum, row(writePos - age), laneCount); };
    for (int age = count; age > count - paddedRows; --age) add(age);
    for (int age = newest; age >= 1; --age) add(age);
}

}  // namespace QuelvarEffects
