// Many running means that always move together: one per frequency bin, resized and rolled
// once per frame as a set. Each lane does exactly what a RollingAverage does, operation for
// operation, so its mean is bit for bit the same; the rings are stored interleaved (one row of
// all lanes per position), so a frame reads and writes two contiguous rows instead of touching
// one scattered ring per bin, and the per-lane arithmetic vectorises.
//
// Clearing costs no pass over the rings: cleared rows are only counted, and read as zeros until
// they leave the window. A length asked for with SetTarget is reached in steps of at most
// kStepRows rows per Roll, so that no single frame pays for a long resize.
#pragma once

#include <cstddef>
#include <memory>

namespace QuelvarEffects {

class RollingAverageBank {
public:
    static constexpr int kCapacity = 2048;
    static constexpr int kStepRows = 16;

    // Windows up to `longest` rows (at most kCapacity). The ring is the power of two that
    // holds them: a short one stays in cache, where a full-size ring would bring every row
    // a frame writes, and every row a resize writes, in from memory.
    explicit RollingAverageBank(int lanes, int longest = kCapacity);

    int lanes() const { return laneCount; }
    int size() const { return count; }
    int target() const { return targetCount; }
    int capacity() const { return capacityRows; }

    // Every lane's window length, capped at capacity(), keeping each lane's mean as SetSize does.
    void SetSize(int n);
    // values[lane] goes into each lane; the window keeps its length, or moves one step toward
    // the length SetTarget asked for.
    void Roll(const float* values);
    // Each lane's mean (0 while the window is empty) into means[lane].
    void GetVal(float* means) const;
    // Every value in the window becomes 0; the length stays.
    void Zero();

    // A window of n zeros (n capped at capacity()), as Zero and then SetSize(n) would leave it.
    void Restart(int n);
    // The window moves to length n (capped at capacity()) over the next Rolls: before each, a
    // longer window drops up to kStepRows of its oldest rows (or, when n is at most kStepRows,
    // is summed anew from its newest n rows), a shorter one gains up to kStepRows rows of the
    // mean it had when asked, as its oldest values.
    void SetTarget(int n);

private:
    float* row(int position) const {
        return ring.get() + static_cast<size_t>(position & mask) * laneCount;
    }
    void push(const float* values);
    void pushOldest(const float* values);
    void pop();
    // Takes the oldest value of the window out of the count of cleared or padded rows it
    // belongs to; true when it is a cleared 0 rather than a value in the ring.
    bool consumeOldest();
    void StepTowardTarget();

    int laneCount;
    int capacityRows;  // a power of two
    int mask;
    std::unique_ptr<float[]> ring;  // capacityRows rows of laneCount values
    std::unique_ptr<float[]> sums;
    std::unique_ptr<float[]> means;  // padding values; resizing allocates nothing
    int count = 0;
    int writePos = 0;
    // The window from its oldest value: `paddedRows` rows that SetTarget put in front of
    // `clearedRows` rows that are 0 whatever the ring holds, then the rest.
    int paddedRows = 0;
    int clearedRows = 0;
    int targetCount = 0;
};

}  // namespace QuelvarEffects
