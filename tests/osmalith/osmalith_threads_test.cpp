// A host thread changing parameters while the audio thread runs blocks. Run on its own under
// ThreadSanitizer with --gtest_filter='OsmalithThreads.*'.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "tests/support/test_support.h"

using namespace quelvar::test;

TEST(OsmalithThreads, RenderLevelAndAttackTimeChangeWhileBlocksRun) {
    constexpr int kRenderLevel = 9;
    constexpr int kAttackTime = 3;
    constexpr int kBlock = 64;
    auto plugin = load("Osmalith", 44100.0f, kBlock);
    // 65536 samples, which is 1024 blocks of 64.
    const auto input = binSine(kBlock * 1024, 20, 0.8f);  // 861 Hz

    std::atomic<bool> done{false};
    // Every 2 ms the host flips both parameters between two settings while the loop below renders,
    // so changes land in the middle of blocks.
    std::thread host([&] {
        bool high = false;
        while (!done.load()) {
            high = !high;
            plugin->setParameter(kRenderLevel, high ? 0.85f : 0.1f);
            plugin->setParameter(kAttackTime, high ? 1.0f : 0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Set once after the loop ends, so after join this is the last change and decides the
        // latency checked below.
        plugin->setParameter(kRenderLevel, 0.6f);
    });

    std::vector<float> out[2] = {std::vector<float>(kBlock), std::vector<float>(kBlock)};
    size_t bad = 0;
    // Six passes of 1024 blocks each give the host thread time for many flips.
    for (int pass = 0; pass < 6; ++pass) {
        for (size_t start = 0; start < input.size(); start += kBlock) {
            // The same mono block feeds both channels; const_cast is needed only because
            // processReplacing takes non-const pointers.
            float* inputs[2] = {const_cast<float*>(&input[start]),
                                const_cast<float*>(&input[start])};
            float* outputs[2] = {out[0].data(), out[1].data()};
            plugin->processReplacing(inputs, outputs, kBlock);
            // Counts each sample that is NaN, infinite or beyond ±1.
            for (const auto& channel : out)
                for (float s : channel) bad += !(std::isfinite(s) && std::fabs(s) <= 1.0f);
        }
    }
    done.store(true);
    // Joining before reading events makes sure the host thread has finished every write.
    host.join();
    EXPECT_EQ(bad, 0u);

    // The last change reached the host with its latency, and the next block uses it.
    const auto events = plugin->events();
    // Checked first so back() is never called on an empty list.
    ASSERT_FALSE(events.delayAtIoChanged.empty());
    EXPECT_EQ(events.delayAtIoChanged.back(), 896);
    EXPECT_EQ(plugin->initialDelay(), 896);
}
