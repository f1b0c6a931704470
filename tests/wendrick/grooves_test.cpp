// The groove movement on its own, where its numbers can be checked directly.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/wendrick/grooves.h"

using namespace QuelvarEffects::Wendrick;

TEST(Grooves, FadeRisesToTheLoudestPitchAndFallsToTheEnds) {
    const struct {
        float u, loudest, volumeBias, amplitude;
    } cases[] = {
        {0.0f, 0.5f, 0.5f, 0.0f},
        {0.25f, 0.5f, 0.5f, 0.5f},
        {0.5f, 0.5f, 0.5f, 1.0f},
        {0.75f, 0.5f, 0.5f, 0.5f},
        {0.999f, 0.5f, 0.5f, 0.0f},
        {0.3f, 0.3f, 0.5f, 1.0f},
        {0.15f, 0.3f, 0.5f, 0.5f},
        {0.65f, 0.3f, 0.5f, 0.5f},
        // Volume Bias 0 cubes the curve, 1 takes its cube root.
        {0.25f, 0.5f, 0.0f, 0.125f},
        {0.25f, 0.5f, 1.0f, 0.7937005f},
        // Loudest Pitch 0: the bottom is the loudest point and everything above falls from it.
        {0.0f, 0.0f, 0.5f, 1.0f},
        {0.5f, 0.0f, 0.5f, 0.5f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(FadeAmplitude(c.u, c.loudest, FadePower(c.volumeBias)), c.amplitude, 2e-3)
            << "u " << c.u << " loudest " << c.loudest << " bias " << c.volumeBias;
}

// Frozen, the grooves sit 1/count apart from the middle of the range: ratios 2^(+-2 Range) at
// the ends, and the pitch bias gathers them low (< 0.5) or high (> 0.5).
TEST(Grooves, FrozenRatiosFollowTheGrooveTable) {
    GrooveSettings frozen;
    frozen.speed = 0.5f;
    frozen.range = 0.5f;  // one octave either side
    Grooves grooves;
    grooves.setCount(4);
    grooves.update(0.01f, frozen);
    EXPECT_EQ(grooves.phase(), 0.5f);
    const float units[] = {0.5f, 0.75f, 0.0f, 0.25f};
    for (int g = 0; g < 4; ++g)
        EXPECT_FLOAT_EQ(grooves.ratio(g), std::pow(2.0f, (units[g] - 0.5f) * 2.0f)) << g;

    frozen.pitchBias = 0.0f;  // unit = position cubed
    grooves.update(0.01f, frozen);
    EXPECT_FLOAT_EQ(grooves.ratio(1), std::pow(2.0f, (0.421875f - 0.5f) * 2.0f));
}

// Two grooves at full speed move by 10 dt a frame and wrap at 2; no step, however large,
// leaves the phase outside 0..count or loops for long.
TEST(Grooves, PhaseWrapsAtTheGrooveCountForAnyStep) {
    GrooveSettings fastest;
    fastest.speed = 1.0f;
    Grooves grooves;
    grooves.setCount(2);
    const float dt = 512.0f / 44100.0f;
    float expected = 0.5f;
    for (int frame = 0; frame < 40; ++frame) {
        grooves.update(dt, fastest);
        expected += 20.0f * dt / 2.0f;
        if (expected >= 2.0f) expected -= 2.0f;
        ASSERT_NEAR(grooves.phase(), expected, 1e-4) << frame;
    }
    fastest.speed = 0.0f;
    for (float step : {1e3f, 1e9f}) {
        grooves.update(step, fastest);
        EXPECT_GE(grooves.phase(), 0.0f) << step;
        EXPECT_LE(grooves.phase(), 2.0f) << step;
    }

    // Counts outside 2..10 are held to it, so the tables are never overrun.
    grooves.setCount(50);
    EXPECT_EQ(grooves.count(), Grooves::kMaxGrooves);
    grooves.setCount(-3);
    EXPECT_EQ(grooves.count(), Grooves::kMinGrooves);
}
