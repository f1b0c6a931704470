// A fixed ring between one producing thread (the audio thread) and one consuming thread (the UI
// thread). push never blocks or allocates: when the ring is full the newest item is dropped,
// which for meter readings only means a skipped frame.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <type_traits>

namespace QuelvarEffects {

template <class Item, size_t Capacity>
class SingleProducerQueue {
    static_assert(std::is_trivially_copyable<Item>::value, "items are copied between threads");
    static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0, "a power of two");

public:
    // Producer thread only. False when full (the item is dropped).
    bool push(const Item& item) {
        const size_t tail = written.load(std::memory_order_relaxed);
        if (tail - read.load(std::memory_order_acquire) == Capacity) return false;
        ring[tail & (Capacity - 1)] = item;
        written.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Consumer thread only. False when empty.
    bool pop(Item& item) {
        const size_t head = read.load(std::memory_order_relaxed);
        if (head == written.load(std::memory_order_acquire)) return false;
        item = ring[head & (Capacity - 1)];
        read.store(head + 1, std::memory_order_release);
        return true;
    }

    // Consumer thread only: drops everything queued and keeps the newest item, if any.
    bool popLatest(Item& item) {
        bool any = false;
        while (pop(item)) any = true;
        return any;
    }

private:
    std::array<Item, Capacity> ring{};
    alignas(64) std::atomic<size_t> written{0};
    alignas(64) std::atomic<size_t> read{0};
};

}  // namespace QuelvarEffects
