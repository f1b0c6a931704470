// The conversions from unit values to engine numbers that a host cannot read back directly.
#include "effects/osmalith/parameters.h"

#include <gtest/gtest.h>

#include <cmath>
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
