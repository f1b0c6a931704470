// The window beside a host automating from its own thread and audio running on another, while
// the UI thread idles, draws, and opens and closes the window. Run under the thread and address
// sanitizers by the test script.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "effects/veltrane/display_units.h"
#include "framework/utilities.h"
#include "tests/support/lock_holder.h"
#include "tests/veltrane_window/window_fixture.h"

using namespace veltrane_window;
using namespace QuelvarEffects::Veltrane;

TEST(VeltraneWindowThreads, HostAudioAndWindowTogether) {
    Window w(3);
    std::atomic<bool> hostDone{false}, stop{false};
    std::thread host([&] {
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (int i = 0; i < 100000; ++i) {
            if (i % 97 == 0)
                w.host().setParameter(0, (i / 97) % 2 ? 1.1f : 0.3f);
            else
                w.host().setParameter(static_cast<int32_t>(rng() % 52), unit(rng));
        }
        hostDone = true;
    });
    std::thread audio([&] {
        const auto hiss = std::vector<float>(64, 0.25f);
        std::vector<float> left(64), right(64);
        while (!stop)
            w.host().processStereo(hiss.data(), hiss.data(), left.data(), right.data(), 64, 64);
    });

    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::steady_clock::now() - start; };
    int cycles = 0;
    while ((cycles < 500 || elapsed() < std::chrono::seconds(10) || !hostDone) &&
           elapsed() < std::chrono::seconds(120)) {
        w.idle(2);
        w.mouse().move(kPlotLeft + cycles % kPw, kPlotTop + 100, 0);  // the graph lights panels
        w.mouse().close();
        ASSERT_TRUE(w.mouse().open());
        ++cycles;
    }
    EXPECT_TRUE(hostDone);
    stop = true;
    host.join();
    audio.join();

    w.idle();
    const int n = static_cast<int>(5.0f * w.effect().getParameter(0));
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(w.PanelShown(i), i < n) << "panel " << i;
        CPParamEdit* panel = w.editor().Panel(i);
        for (int k = 0; k < 10; ++k) {
            const float shown = DisplayFromParameter(k, w.effect().getParameter(2 + 10 * i + k));
            if (k < 8) {
                char text[32];
                QuelvarEffects::ftoa(shown, text);
                EXPECT_EQ(w.BoxText(i, k), text) << "panel " << i << " field " << k;
            } else {
                EXPECT_EQ(panel->Cell(k)->getValue(), shown) << "panel " << i << " field " << k;
            }
        }
    }
}

// The host's thread that opened and idles the window, sending changes between its idles, never
// waits for the point lock either: the graph copies the effect's state at the next idle. (The
// lock holder lets go by itself after five seconds, so a change that waits ends the test.)
TEST(VeltraneWindowThreads, ChangesOnTheWindowsThreadNeverWaitForThePointLock) {
    Window w(0);
    w.idle();
    const GraphModel before = w.editor().Graph()->Model();
    {
        quelvar::test::LockHolder<QuelvarEffects::CriticalSectionBase> holder(
            w.effect().PointLock());
        w.host().setProgram(3);  // "Phase Cycle": five points
        w.host().setParameter(kFirstPointParameter + kCPPitch, 0.25f);
        w.host().setParameter(kFirstPointParameter + kCPPanLfoAmp, 0.5f);
        EXPECT_FALSE(holder.Released()) << "a change waited for the lock";
    }
    EXPECT_TRUE(w.editor().Graph()->Model() == before) << "the graph changed between idles";
    w.idle();
    const GraphModel& shown = w.editor().Graph()->Model();
    EXPECT_EQ(shown.numPoints, 5);
    Window reference(3);
    reference.host().setParameter(kFirstPointParameter + kCPPitch, 0.25f);
    reference.host().setParameter(kFirstPointParameter + kCPPanLfoAmp, 0.5f);
    reference.idle();
    EXPECT_TRUE(shown == reference.editor().Graph()->Model());
}
