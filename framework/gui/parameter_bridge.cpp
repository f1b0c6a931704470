/*
 * Sets up and feeds the bridge. The constructor allocates one atomic value per parameter and one
 * 64-bit pending word for each 64 parameters. store writes the value before setting its bit, which
 * drain in the header takes.
 */
#include "framework/gui/parameter_bridge.h"

#include <algorithm>

namespace QuelvarEffects {

// A negative count becomes 0. With 130 parameters, wordCount is (130 + 63) / 64 = 3.
ParameterBridge::ParameterBridge(int32_t parameterCount)
    : count(std::max<int32_t>(parameterCount, 0)),
      values(new std::atomic<float>[static_cast<size_t>(count) + 1]),
      pending(new std::atomic<uint64_t>[static_cast<size_t>(wordCount()) + 1]) {
    for (int32_t i = 0; i < count; ++i) values[i].store(0.0f, std::memory_order_relaxed);
    for (int32_t w = 0; w < wordCount(); ++w) pending[w].store(0, std::memory_order_relaxed);
}

void ParameterBridge::store(int32_t index, float value) {
    if (index < 0 || index >= count) return;
    values[index].store(value, std::memory_order_relaxed);
    // Release: whoever sees the bit sees the value stored before it.
    pending[index / 64].fetch_or(uint64_t{1} << (index % 64), std::memory_order_release);
}

void ParameterBridge::forgetPending() {
    // Only the bits are cleared; the stored values stay.
    for (int32_t w = 0; w < wordCount(); ++w) pending[w].store(0, std::memory_order_relaxed);
}

}  // namespace QuelvarEffects
