// Wendrick while a host thread changes its overlap and groove counts under a running stream.
// Run alone with --gtest_filter=WendrickThreads.* in a ThreadSanitizer build; set
// WENDRICK_STRESS_SECONDS for a longer run.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

#include "tests/support/test_support.h"

using namespace quelvar::test;

namespace {

// Reads the run length in seconds from WENDRICK_STRESS_SECONDS, or 2 when it is unset; text that
// does not parse reads as 0.
double stressSeconds() {
    const char* text = std::getenv("WENDRICK_STRESS_SECONDS");
    return text ? std::atof(text) : 2.0;
}

}  // namespace

TEST(WendrickThreads, ReconfigurationWhileStreaming) {
    auto plugin = load("Wendrick", 44100.0f, 64);
    // 64000 samples is a whole number of 64-sample blocks, so wrapping the read position never
    // straddles the end of the tone.
    const auto tone = binSine(64 * 1000, 20, 0.8f);  // 861 Hz
    std::atomic<bool> stop{false};
    std::atomic<long> badSamples{0};
    std::atomic<long> blocks{0};

    std::thread audio([&] {
        std::vector<float> outLeft(64), outRight(64);
        for (size_t at = 0; !stop.load(); at = (at + 64) % tone.size()) {
            float* in[2] = {const_cast<float*>(tone.data() + at),
                            const_cast<float*>(tone.data() + at)};
            float* out[2] = {outLeft.data(), outRight.data()};
            plugin->processReplacing(in, out, 64);
            // A sample that is not finite or beyond full scale on either channel counts as bad.
            for (int i = 0; i < 64; ++i)
                if (!std::isfinite(outLeft[i]) || std::fabs(outLeft[i]) > 1.0f ||
                    !std::isfinite(outRight[i]) || std::fabs(outRight[i]) > 1.0f)
                    ++badSamples;
            ++blocks;
        }
    });

    std::mt19937 random(11);
    std::uniform_int_distribution<int> pause(1000, 5000);
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(stressSeconds());
    // Render Level, Num Grooves and Speed flip between their corners every 2, 3 and 5 rounds, so
    // their combinations keep changing; every seventh round alternates programs 0 and 1.
    for (int round = 0; std::chrono::steady_clock::now() < end; ++round) {
        plugin->setParameter(0, round % 2 ? 1.0f : 0.0f);
        plugin->setParameter(1, round % 3 ? 1.0f : 0.0f);
        plugin->setParameter(3, round % 5 ? 1.0f : 0.0f);
        if (round % 7 == 0) plugin->setProgram(round % 14 ? 1 : 0);
        // The pause of 1 to 5 ms comes from a generator seeded with 11, so every run draws the
        // same pauses.
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
    }
    stop = true;
    audio.join();
    EXPECT_EQ(badSamples.load(), 0);
    // More than 100 blocks shows the audio thread was running while the parameters changed.
    EXPECT_GT(blocks.load(), 100);
}
