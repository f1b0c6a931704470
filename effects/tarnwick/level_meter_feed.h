// The road from the audio thread to Tarnwick's level meters. The audio thread queues each
// frame's level sums and never waits, allocates or touches a view; the window's idle, on the
// UI thread, drains the queue and feeds its meters frame by frame, in order. The feed belongs to
// the effect, so the audio thread never reaches into an editor that a host may be closing.
#pragma once

#include <atomic>

#include "effects/tarnwick/splitter.h"
#include "framework/single_producer_queue.h"

namespace QuelvarEffects {
namespace Tarnwick {

class LevelMeterFeed {
public:
    // Audio thread, once per frame: whether meters are on screen to take the levels; the
    // effect measures them only then.
    bool Wanted() const { return wanted.load(std::memory_order_acquire); }
    // Audio thread, once per frame. A full queue (a host that stopped idling) drops the frame.
    void Push(const PartLevels& levels) { queue.push(levels); }
    // The thread that suspends the effect: the meters clear at the next idle.
    void RequestSuspend() { suspendRequested.store(true, std::memory_order_release); }

    // UI thread: the window says whether it shows meters now.
    void SetWanted(bool shown) { wanted.store(shown, std::memory_order_release); }
    // UI thread: the oldest queued frame.
    bool Pop(PartLevels& levels) { return queue.pop(levels); }
    // UI thread: whether a suspend came since the last call.
    bool TakeSuspend() { return suspendRequested.exchange(false, std::memory_order_acquire); }

private:
    // Frames come at most 375 times a second (hop 512 at 192 kHz); hosts idle the window at
    // least 20 times a second.
    SingleProducerQueue<PartLevels, 64> queue;
    std::atomic<bool> wanted{false};
    std::atomic<bool> suspendRequested{false};
};

}  // namespace Tarnwick
}  // namespace QuelvarEffects
