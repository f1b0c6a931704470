// How parameter changes cross from any host thread to the window. A change arriving off the UI
// thread is only stored: one atomic value and one pending bit per parameter index, so the
// automation or audio thread never blocks, allocates or touches a view. The UI thread takes the
// pending values at its next idle, in index order, and shows them.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace QuelvarEffects {

class ParameterBridge {
public:
    // Host's loading thread, with the editor: the only allocation.
    explicit ParameterBridge(int32_t parameterCount);

    int32_t size() const { return count; }

    // Any thread: remembers the latest value of `index`; an index out of range is dropped.
    void store(int32_t index, float value);

    // UI thread: calls show(index, value) for every parameter stored since the last call, in
    // index order, with its latest value. A value stored meanwhile is shown again next time.
    template <class Show>
    void drain(Show&& show) {
        for (int32_t word = 0; word < wordCount(); ++word) {
            uint64_t bits = pending[word].exchange(0, std::memory_order_acquire);
            while (bits) {
                const int bit = __builtin_ctzll(bits);
                bits &= bits - 1;
                const int32_t index = word * 64 + bit;
                show(index, values[index].load(std::memory_order_relaxed));
            }
        }
    }

    // UI thread, when the window opens: the window reads every value from the effect, so what
    // was stored while it was closed is stale.
    void forgetPending();

    // Any thread: asks the UI thread to redraw at its next idle.
    void requestRedraw() { redraw.store(true, std::memory_order_release); }
    // UI thread: whether a redraw was asked for since the last call.
    bool takeRedraw() { return redraw.exchange(false, std::memory_order_acquire); }

private:
    int32_t wordCount() const { return (count + 63) / 64; }

    int32_t count;
    std::unique_ptr<std::atomic<float>[]> values;
    std::unique_ptr<std::atomic<uint64_t>[]> pending;
    std::atomic<bool> redraw{false};
};

}  // namespace QuelvarEffects
