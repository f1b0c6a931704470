// The recursive lock that guards Veltrane's control points. A thread holding it may take it
// again and must release it as often. Threads that may wait use Lock; the audio thread only
// tries, and goes on without the guarded state when another thread holds it.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace QuelvarEffects {

class CriticalSectionBase {
public:
    static std::unique_ptr<CriticalSectionBase> Create();
    virtual ~CriticalSectionBase() = default;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    // Takes the lock only when that needs no waiting; true when taken.
    virtual bool TryLock() = 0;
};

class RecursiveMutexCriticalSection final : public CriticalSectionBase {
public:
    void Lock() override { lock.lock(); }
    void Unlock() override { lock.unlock(); }
    bool TryLock() override { return lock.try_lock(); }

private:
    std::recursive_mutex lock;
};

// A recursive lock that lets threads which must never wait post changes to what it guards. A
// poster stores its change where any thread may read it, marks it waiting and calls Settle: the
// change is applied at once when the lock is free; otherwise the thread holding the lock goes
// on undisturbed, and whichever thread takes the lock next applies every waiting change before
// it reads anything the lock guards. So no reader under the lock ever sees state older than a
// change posted before it took the lock, and no poster waits.
class SettlingCriticalSection final : public CriticalSectionBase {
public:
    // `applyWaiting` runs under the lock each time a thread takes it without holding it already.
    explicit SettlingCriticalSection(std::function<void()> applyWaiting)
        : applyWaiting(std::move(applyWaiting)) {}

    void Lock() override {
        lock.lock();
        Entered();
    }
    bool TryLock() override {
        if (!lock.try_lock()) return false;
        Entered();
        return true;
    }
    void Unlock() override {
        --depth;
        lock.unlock();
    }
    // Any thread, after posting a change; never waits. A thread already holding the lock
    // applies the change at once, as it would any change of its own.
    void Settle() {
        if (!lock.try_lock()) return;
        ++depth;
        applyWaiting();
        Unlock();
    }

private:
    void Entered() {
        if (depth++ == 0) applyWaiting();
    }

    std::recursive_mutex lock;
    int depth = 0;  // holds of the thread holding the lock
    const std::function<void()> applyWaiting;
};

inline std::unique_ptr<CriticalSectionBase> CriticalSectionBase::Create() {
    return std::make_unique<RecursiveMutexCriticalSection>();
}

// Holds a critical section for a scope: waiting for it, or only when it is free.
class ScopedCriticalSection {
public:
    enum Mode { kWait, kTry };
    explicit ScopedCriticalSection(CriticalSectionBase& section, Mode mode = kWait)
        : section(section), held(mode == kWait ? (section.Lock(), true) : section.TryLock()) {}
    ~ScopedCriticalSection() {
        if (held) section.Unlock();
    }
    ScopedCriticalSection(const ScopedCriticalSection&) = delete;
    ScopedCriticalSection& operator=(const ScopedCriticalSection&) = delete;

    bool Held() const { return held; }

private:
    CriticalSectionBase& section;
    const bool held;
};

}  // namespace QuelvarEffects
