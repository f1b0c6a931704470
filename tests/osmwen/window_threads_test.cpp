// The Osmalith and Wendrick windows opened, idled and closed over and over on the UI thread
// while a host thread automates every parameter and the audio thread runs. Run under the
// thread and address sanitizers, this is where a view touched off the UI thread, or a pointer
// kept past close, shows up.
#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <random>
#include <thread>
#include <vector>

#include "tests/osmwen/editor_driver.h"
#include "tests/support/test_support.h"

namespace quelvar {
namespace test {
namespace {

struct StressCase {
    const char* product;
    int width;
    // A part of the window that moves with the audio (Wendrick's helix), left out when the
    // window is compared with a fresh one; empty for none.
    int skipLeft, skipTop, skipRight, skipBottom;
};

// Shown in test listings and failures by plug-in and the part of its window left out.
void PrintTo(const StressCase& c, std::ostream* out) {
    *out << c.product;
    if (c.skipRight > c.skipLeft)
        *out << " (moving part " << c.skipLeft << "," << c.skipTop << " to " << c.skipRight << ","
             << c.skipBottom << " left out)";
}

const StressCase kCases[] = {
    {"Osmalith", 484, 0, 0, 0, 0},
    {"Wendrick", 480, 390, 47, 468, 255},
};

class WindowThreads : public ::testing::TestWithParam<StressCase> {};

TEST_P(WindowThreads, OpenIdleCloseWhileAutomatedAndProcessing) {
    const StressCase& c = GetParam();
    LoadedPlugin plugin = load(c.product);
    const host::Instance& effect = *plugin;
    const int params = effect.numParams();
    std::atomic<bool> stop{false};

    std::thread automation([&] {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        while (!stop.load())
            effect.setParameter(static_cast<int32_t>(random() % params), unit(random));
    });
    std::thread audio([&] {
        std::vector<float> in(512, 0.1f), outL(512), outR(512);
        float* inputs[2] = {in.data(), in.data()};
        float* outputs[2] = {outL.data(), outR.data()};
        while (!stop.load()) effect.processReplacing(inputs, outputs, 512);
    });

    bool allOpened = true;
    for (int i = 0; i < 500; ++i) {
        WindowDriver window(effect);
        allOpened = allOpened && window.opened();
        window.idle(2);
        // Now and then the window closes with the help panel open, its controls out of the
        // frame.
        if (i % 50 == 0) window.click(c.width - 75, 10);
    }
    EXPECT_TRUE(allOpened);
    {
        WindowDriver window(effect);
        window.idle();
        stop = true;
        automation.join();
        audio.join();
        // The last values arrived while the window was open: one idle shows them.
        window.idle();
        const Picture shown = window.picture();

        LoadedPlugin fresh = load(c.product);
        for (int32_t p = 0; p < params; ++p) fresh->setParameter(p, effect.getParameter(p));
        WindowDriver reference(*fresh);
        const Picture expected = reference.picture();
        ASSERT_EQ(shown.width, expected.width);
        int differing = 0;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x) {
                const bool skipped =
                    x >= c.skipLeft && x < c.skipRight && y >= c.skipTop && y < c.skipBottom;
                if (!skipped && shown.at(x, y) != expected.at(x, y)) ++differing;
            }
        EXPECT_EQ(differing, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowThreads, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.product); });

}  // namespace
}  // namespace test
}  // namespace quelvar
