// Base of every effect of the family: the host's suspend and resume may arrive from a host
// thread while the audio thread is inside a block, so neither may clear what a block reads.
// They only ask for a restart; the audio thread makes it at the start of its next block, before
// it reads any stream state.
#pragma once

#include <atomic>
#include <cstdint>

#include "framework/named_effect.h"

namespace QuelvarEffects {

class StreamEffect : public NamedEffect {
public:
    using NamedEffect::NamedEffect;

    // Audio thread, once per host block: a requested restart first, then the block.
    void processReplacing(float** inputs, float** outputs, int32_t frames) final {
        if (frames <= 0) return;
        if (restartRequested.exchange(false, std::memory_order_acquire)) RestartStream();
        processBlock(inputs, outputs, frames);
    }

protected:
    // Any thread, at any time: the stream restarts at the start of the next block. Requests
    // made before that block merge into one restart.
    void RequestStreamRestart() { restartRequested.store(true, std::memory_order_release); }

    // Audio thread, at the start of the first block after a request: back to silence.
    virtual void RestartStream() = 0;

    // Audio thread. The effect's work on one host block of at least one sample.
    virtual void processBlock(float** inputs, float** outputs, int32_t frames) = 0;

private:
    std::atomic<bool> restartRequested{false};
};

}  // namespace QuelvarEffects
