// A lock held on a thread of its own, for tests that check that something never waits for it.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

namespace quelvar {
namespace test {

// Holds `lock` (anything with Lock and Unlock) on a thread of its own from construction until
// Release, or for five seconds at most, so a test that waits for the lock by mistake ends.
template <class Lockable>
class LockHolder {
public:
    explicit LockHolder(Lockable& lock) {
        holder = std::thread([this, &lock] {
            lock.Lock();
            held.store(true);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!release.load() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
            lock.Unlock();
            released.store(true);
        });
        while (!held.load()) std::this_thread::yield();
    }
    ~LockHolder() { Release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    void Release() {
        release.store(true);
        if (holder.joinable()) holder.join();
    }
    // Whether the holder let go (asked to, or at its five seconds).
    bool Released() const { return released.load(); }

private:
    std::atomic<bool> held{false}, release{false}, released{false};
    std::thread holder;
};

}  // namespace test
}  // namespace quelvar
