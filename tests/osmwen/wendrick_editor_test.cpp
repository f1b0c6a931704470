// The Wendrick window through the plug-in, offscreen: where its controls sit and how the
// groove helix follows the effect.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "effects/wendrick/wendrick.h"
#include "tests/osmwen/window_checks.h"
#include "tests/support/test_support.h"

namespace quelvar {
namespace test {
namespace {

using namespace QuelvarEffects::Wendrick;

// The window is 480 wide: a = 106, b = 70, F = 72, R = 180, g = 75.
constexpr Box kGraph{390, 47, 468, 255};
constexpr Box kMenu{284, 217, 378, 236};
constexpr Box kMenuLabel{284, 198, 378, 217};

const KnobCase kKnobs[] = {
    {kNumGrooves, {72, 48, 166, 168}, Rgb(196, 128, 128)},
    {kRange, {178, 48, 272, 168}, Rgb(196, 128, 196)},
    {kSpeed, {284, 48, 378, 168}, Rgb(128, 128, 196)},
    {kPitchBias, {72, 180, 130, 255}, Rgb(128, 196, 196)},
    {kVolumeBias, {142, 180, 200, 255}, Rgb(128, 196, 128)},
    {kLoudestPitch, {212, 180, 270, 255}, Rgb(196, 196, 128)},
};

class WendrickWindow : public ::testing::Test {
protected:
    LoadedPlugin plugin = load("Wendrick");
    const host::Instance& effect() { return *plugin; }

    void runAudio(double seconds) {
        const size_t frames = static_cast<size_t>(44100 * seconds);
        const std::vector<float> signal = noise(frames, 0.5f);
        run(effect(), signal, signal);
    }
};

TEST_F(WendrickWindow, ControlsSitWhereTheLayoutPutsThem) {
    WindowDriver window(effect());
    ASSERT_TRUE(window.opened());
    const Picture p = window.picture();
    ASSERT_EQ(p.width, 480);
    ASSERT_EQ(p.height, 284);
    for (const KnobCase& k : kKnobs) ExpectKnobDot(p, k);
    // The graph, the menu and its label are black pages whose corners lie on the rectangles.
    for (const Box& b : {kGraph, kMenu, kMenuLabel}) ExpectBlackPage(p, b);
}

Picture GraphOf(const Picture& p) {
    Picture g;
    g.width = static_cast<int>(kGraph.right - kGraph.left);
    g.height = static_cast<int>(kGraph.bottom - kGraph.top);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            g.pixels.push_back(
                p.at(x + static_cast<int>(kGraph.left), y + static_cast<int>(kGraph.top)));
    return g;
}

TEST_F(WendrickWindow, HelixTurnsOnlyWhileTheGroovesMove) {
    for (float speed : {0.5f, 0.75f}) {
        LoadedPlugin fresh = load("Wendrick");
        const host::Instance& instance = *fresh;
        instance.setParameter(kSpeed, speed);
        WindowDriver window(instance);
        const Picture before = GraphOf(window.picture());
        const std::vector<float> signal = noise(44100 / 3, 0.5f);
        run(instance, signal, signal);
        window.idle();
        const Picture after = GraphOf(window.picture());
        if (speed == 0.5f)
            EXPECT_EQ(after, before) << "a still groove movement must not turn the helix";
        else
            EXPECT_FALSE(after == before) << "moving grooves must turn the helix";
    }
}

TEST_F(WendrickWindow, RangeZeroLaysTheHelixFlatAtMidHeight) {
    effect().setParameter(kRange, 0.0f);
    WindowDriver window(effect());
    const Picture g = GraphOf(window.picture());
    // Depth shifts a point by at most an eighth of 1.6 quarter-heights; the two axis lines
    // leave the centre column for the top and bottom edges.
    const double band = 0.125 * 1.6 * 0.25 * g.height + 2;
    int strandPixels = 0;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            if (g.at(x, y) != kGreen || std::abs(x - g.width / 2) <= 1) continue;
            ++strandPixels;
            EXPECT_LE(std::fabs(y - g.height / 2.0), band) << x << "," << y;
        }
    EXPECT_GT(strandPixels, g.width / 2);
}

}  // namespace
}  // namespace test
}  // namespace quelvar
