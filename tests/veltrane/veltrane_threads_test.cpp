// Veltrane with several threads at once. Run these by name (--gtest_filter='VeltraneThreads.*')
// in a ThreadSanitizer build.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "effects/veltrane/veltrane.h"
#include "tests/support/lock_holder.h"
#include "tests/support/test_support.h"
#include "tests/veltrane/veltrane_signal.h"

using namespace quelvar::test;
using namespace veltrane_test;
using PointLockHolder = LockHolder<QuelvarEffects::CriticalSectionBase>;

namespace {

double SquareRightGain(int steps) {
    return std::fmod(steps * 0.0729476, 2.0 * M_PI) >= M_PI ? 0.0 : 1.0;
}

}  // namespace

// Instances built at the same moment each get the factory programs in order.
TEST(VeltraneThreads, InstancesBuiltTogetherGetTheFactoryPrograms) {
    std::string error;
    auto library = quelvar::host::PluginLibrary::open(pluginPath("Veltrane"), error);
    ASSERT_TRUE(library) << error;
    for (int round = 0; round < 10; ++round) {
        std::atomic<int> ready{0};
        std::vector<std::vector<std::string>> names(8);
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&, t] {
                ready.fetch_add(1);
                while (ready.load() < 8) std::this_thread::yield();
                auto instance = quelvar::host::Instance::create(*library);
                names[t] = instance->programNames();
            });
        for (auto& thread : threads) thread.join();
        for (const auto& list : names) EXPECT_EQ(list, kFactoryNames) << "round " << round;
    }
    EXPECT_EQ(quelvar::host::Instance::create(*library)->programNames(), kFactoryNames);
}

// Program changes, stops and starts on a host thread beside running audio. Afterwards the
// LFOs still run from their programmed phases: "Phase Cycle"'s point at pitch 60 (144 degrees).
TEST(VeltraneThreads, ProgramChangesAndRestartsBesideAudio) {
    auto plugin = load("Veltrane");
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        const auto hiss = noise(64, 0.5f);
        std::vector<float> left(64), right(64);
        while (!stop.load())
            plugin->processStereo(hiss.data(), hiss.data(), left.data(), right.data(), 64, 64);
    });
    for (int i = 0; i < 10000; ++i) {
        plugin->setProgram(i % 2 ? 3 : 1);
        if (i % 2)
            plugin->suspend();
        else
            plugin->resume();
        plugin->setParameter(PanLfoPhase(i % 5), 0.2f * (i % 5));
    }
    stop.store(true);
    audio.join();

    plugin->setProgram(3);
    plugin->resume();
    const auto tone = PeakAlignedTone(64 * kBlock + 1024, 49);
    const auto out = run(*plugin, tone, tone, 64);
    for (int b = 0; b < 64; ++b)
        EXPECT_NEAR(BlockGain(out.right, tone, b),
                    (1.0 + std::sin(2.5132742 + 0.0729476 * (b + 1))) / 2.0, 0.01)
            << "block " << b;
}

// The audio thread never waits for the point lock: while another thread holds it, blocks keep
// the filters they have, and the LFO time they missed is made up at the next block.
TEST(VeltraneThreads, AudioGoesOnWhileThePointLockIsHeld) {
    using namespace QuelvarEffects::Veltrane;
    BaseDLL effect(nullptr);
    effect.setProgram(6);
    effect.setParameter(0, 0.3f);
    effect.setParameter(PanLfoAmp(0), 1.0f);
    effect.setParameter(PanLfoFreq(0), HzUnit(1.0f));
    effect.setParameter(PanLfoShape(0), 5.0f / 6.0f);

    const int blocks = 100;
    const auto tone = PeakAlignedTone(blocks * kBlock + 1024, 41);
    std::vector<float> left(tone.size()), right(tone.size());
    auto process = [&](int from, int to) {
        for (int b = from; b < to; ++b) {
            float* in[2] = {const_cast<float*>(tone.data()) + b * kBlock,
                            const_cast<float*>(tone.data()) + b * kBlock};
            float* out[2] = {left.data() + b * kBlock, right.data() + b * kBlock};
            effect.processReplacing(in, out, kBlock);
        }
    };

    const int holdFrom = 40, holdTo = 51;
    process(0, holdFrom);
    {
        PointLockHolder holder(effect.PointLock());
        process(holdFrom, holdTo);
    }
    process(holdTo, blocks + 2);

    for (int b = 0; b < blocks; ++b) {
        const double expected =
            b >= holdFrom && b < holdTo ? SquareRightGain(holdFrom) : SquareRightGain(b + 1);
        EXPECT_NEAR(BlockGain(right, tone, b), expected, 0.01) << "block " << b;
    }
}

// Setting values and changing programs never waits for the point lock, since a host may do
// both on the audio thread: the host reads the new values and texts at once, and the points
// take them up as soon as the lock is free.
TEST(VeltraneThreads, ParameterAndProgramChangesNeverWaitForThePointLock) {
    using namespace QuelvarEffects::Veltrane;
    BaseDLL effect(nullptr);
    PointLockHolder holder(effect.PointLock());
    effect.setProgram(3);  // "Phase Cycle": five points, stored as 1.1
    effect.setParameter(Pitch(0), 0.25f);
    effect.setParameter(PanLfoPhase(1), 0.5f);
    EXPECT_FALSE(holder.Released()) << "a change waited for the lock";
    EXPECT_EQ(effect.getProgram(), 3);
    EXPECT_EQ(effect.getParameter(0), 1.1f);
    EXPECT_EQ(effect.getParameter(Pitch(0)), 0.25f);
    char text[64];
    effect.getParameterDisplay(0, text);
    EXPECT_STREQ(text, "5");
    effect.getParameterDisplay(Pitch(0), text);
    EXPECT_STREQ(text, "f#2");
    holder.Release();

    QuelvarEffects::ScopedCriticalSection hold(effect.PointLock());
    EXPECT_EQ(effect.GetControlPoint(0).CurrentPitch(), 30.0f);
    EXPECT_FLOAT_EQ(effect.GetControlPoint(1).PanPhase(), static_cast<float>(M_PI));  // restarted
    EXPECT_EQ(effect.CurrentPointParams(4).pitch, 20.0f);  // the fifth point is live
}

// A change posted while another thread holds the lock is applied by the next thread to take it,
// never dropped: a thread taking the waiting changes while another posts one must take them
// all (one exchange), or the host reads the new program or value and the points keep the old
// ones until some later change. Threads here take the lock over and over while this thread
// posts a value and then a program, as a host's automation and program change may come at
// once; after each pair the points hold exactly what the host reads.
TEST(VeltraneThreads, EveryPostedChangeIsApplied) {
    using namespace QuelvarEffects::Veltrane;
    BaseDLL effect(nullptr);
    std::atomic<bool> stop{false};
    std::vector<std::thread> appliers;
    for (int t = 0; t < 3; ++t)
        appliers.emplace_back([&] {
            while (!stop.load()) {
                effect.PointLock().Lock();
                effect.PointLock().Unlock();
            }
        });
    int stale = 0, firstStale = -1;
    for (int i = 0; i < 300000 && stale == 0; ++i) {
        effect.setParameter(Pan(i % 5), (i % 11) / 10.0f);
        effect.setProgram(i % 2 ? 3 : 6);
        QuelvarEffects::ScopedCriticalSection hold(effect.PointLock());
        for (int32_t index = Pan(0); index < kNumParams; ++index) {
            const int slot = (index - kFirstPointParameter) / kCPNumParams;
            const int k = (index - kFirstPointParameter) % kCPNumParams;
            if (effect.CurrentPointParams(slot).getParameter(k) != effect.getParameter(index)) {
                ++stale;
                firstStale = i;
            }
        }
    }
    stop.store(true);
    for (auto& thread : appliers) thread.join();
    EXPECT_EQ(stale, 0) << "values not applied after change " << firstStale;
}
