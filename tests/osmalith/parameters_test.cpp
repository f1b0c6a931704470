// The conversions from unit values to engine numbers that a host cannot read back directly.
#include "effects/osmalith/parameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace QuelvarEffects::Osmalith;

TEST(OsmalithStageLevels, CurvePeaksAtHomeAndFallsOverItsWidth) {
    const struct {
        float home, spread, shape;
        std::vector<float> levels;
    } cases[] = {
        {0.0f, 0.0f, 0.5f, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {1.0f, 0.0f, 0.5f, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {0.5f, 0.0f, 0.5f, {0, 0, 0, 0, 0, 0, 0, 0.5f, 0.5f, 0, 0, 0, 0, 0, 0, 0}},
        // Straight fall over 4 stages on one side.
        {0.0f, 0.25f, 0.5f, {1, 0.75f, 0.5f, 0.25f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Shape 0: exponent 3 over a base 1.5 times wider (6 stages).
        {0.0f,
         0.25f,
         0.0f,
         {1, 0.5787037f, 0.2962963f, 0.125f, 0.037037f, 0.0046296f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Shape 1: exponent 1/3 over a base 1.5 times narrower (8/3 stages).
        {1.0f, 0.25f, 1.0f, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.6299605f, 0.8549880f, 1}},
    };
    for (const auto& c : cases) {
        for (int h = 0; h < kNumStages; ++h)
            EXPECT_NEAR(CalcVolScaleFactor(h, c.home, c.spread, c.shape), c.levels[h], 2e-6f)
                << "home " << c.home << " spread " << c.spread << " shape " << c.shape << " stage "
                << h;
    }
}

TEST(OsmalithAttackLength, FramesInTwiceTheCubeOfAttackTime) {
    const struct {
        float attackTime;
        int overlaps;
        float rate;
        int length;
    } cases[] = {
        {0.0f, 4, 44100.0f, 1},          // the running mean is the current magnitude
        {0.7937005f, 4, 44100.0f, 172},  // one second
        {0.7937005f, 4, 22050.0f, 86},  {0.7937005f, 16, 44100.0f, 689},
        {1.0f, 16, 98200.0f, 3068},  // asked for; the running mean holds 2048
    };
    for (const auto& c : cases)
        EXPECT_EQ(AttackLength(c.attackTime, c.overlaps, c.rate), c.length)
            << c.attackTime << " " << c.rate;
}

TEST(OsmalithGuardedRate, OnlyListedRatesAreUsed) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float host, used;
    } cases[] = {
        {11025, 11025}, {22050, 22050},       {32000, 32000},
        {44100, 44100}, {48000, 48000},       {64000, 64000},
        {98200, 98200}, {48000.5f, 48000.5f}, {96000, 44100},
        {88200, 44100}, {0, 44100},           {-1, 44100},
        {1e30f, 44100}, {inf, 44100},         {std::nanf(""), 44100},
    };
    for (const auto& c : cases) EXPECT_EQ(GuardedSampleRate(c.host), c.used) << c.host;
}
