// The recursive lock that guards Veltrane's control points. A thread holding it may take it
// again and must release it as often. Threads that may wait use Lock; the audio thread only
// tries, and goes on without the guarded state when another thread holds it.
#pragma once

#include <memory>
#include <mutex>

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
