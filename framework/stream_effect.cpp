/*
 * Runs each host block, skipping empty ones and taking any pending restart once before
 * processBlock.
 */
#include "framework/stream_effect.h"

namespace QuelvarEffects {

void StreamEffect::processReplacing(float** inputs, float** outputs, int32_t frames) {
    if (frames <= 0) return;
    if (restartRequested.exchange(false, std::memory_order_acquire)) RestartStream();
    processBlock(inputs, outputs, frames);
}

}  // namespace QuelvarEffects
