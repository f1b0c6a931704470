// Many running means that always move together: one per frequency bin, resized and rolled
// once per frame as a set. Each lane does exactly what a RollingAverage does, operation for
// operation, so its mean is bit for bit the same; the rings are stored interleaved (one row of
// all lanes per position), so a frame reads and writes two contiguous rows instead of touching
// one scattered ring per bin, and the per-lane arithmetic vectorises.
#pragma once

#include <cstddef>
#include <memory>

namespace QuelvarEffects {

class RollingAverageBank {
public:
    static constexpr int kCapacity = 2048;

    explicit RollingAverageBank(int lanes);

    int lanes() const { return laneCount; }
    int size() const { return count; }

    // Every lane's window length, capped at 2048, keeping each lane's mean as SetSize does.
    void SetSize(int n);
    // values[lane] goes into each lane; the window keeps its length.
    void Roll(const float* values);
    // Each lane's mean (0 while the window is empty) into means[lane].
    void GetVal(float* means) const;
    void Zero();

private:
    static constexpr int kMask = kCapacity - 1;

    float* row(int position) const { return ring.get() + static_cast<size_t>(position & kMask) * laneCount; }
    void push(const float* values);
    void pop();

    int laneCount;
    std::unique_ptr<float[]> ring;  // kCapacity rows of laneCount values
    std::unique_ptr<float[]> sums;
    std::unique_ptr<float[]> means;  // SetSize's padding values; resizing allocates nothing
    int count = 0;
    int writePos = 0;
};

}  // namespace QuelvarEffects
