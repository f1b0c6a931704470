#include "framework/rolling_average.h"

#include <gtest/gtest.h>

using QuelvarEffects::RollingAverage;

TEST(RollingAverage, NewWindowIsEmptyWithMeanZero) {
    RollingAverage mean;
    EXPECT_EQ(mean.GetVal(), 0.0f);
    EXPECT_EQ(mean.size(), 0);
}

TEST(RollingAverage, GrowingPadsWithTheMeanAndShrinkingKeepsTheNewest) {
    RollingAverage fromEmpty;
    fromEmpty.SetSize(3);
    const float expected[] = {1.0f, 3.0f, 6.0f};
    const float rolled[] = {3.0f, 6.0f, 9.0f};
    for (int i = 0; i < 3; ++i) {
        fromEmpty.Roll(rolled[i]);
        EXPECT_FLOAT_EQ(fromEmpty.GetVal(), expected[i]);
    }

    RollingAverage grown;
    grown.push(4.0f);
    grown.push(6.0f);
    grown.SetSize(4);
    EXPECT_EQ(grown.size(), 4);
    EXPECT_FLOAT_EQ(grown.GetVal(), 5.0f);

    RollingAverage shrunk;
    for (float v : {1.0f, 2.0f, 7.0f}) shrunk.push(v);
    shrunk.SetSize(1);
    EXPECT_FLOAT_EQ(shrunk.GetVal(), 7.0f);
}

TEST(RollingAverage, FullWindowDropsExactlyOneOldValuePerNewOne) {
    RollingAverage mean;
    mean.SetSize(5000);
    EXPECT_EQ(mean.size(), RollingAverage::kCapacity);
    for (int i = 0; i < RollingAverage::kCapacity; ++i) mean.Roll(1.0f);
    EXPECT_FLOAT_EQ(mean.GetVal(), 1.0f);
    for (int i = 0; i < RollingAverage::kCapacity / 2; ++i) mean.Roll(3.0f);
    EXPECT_FLOAT_EQ(mean.GetVal(), 2.0f);
    EXPECT_EQ(mean.size(), RollingAverage::kCapacity);
}

TEST(RollingAverage, ZeroKeepsTheLength) {
    RollingAverage mean;
    mean.SetSize(4);
    for (float v : {8.0f, 8.0f, 8.0f, 8.0f}) mean.Roll(v);
    mean.Zero();
    EXPECT_EQ(mean.size(), 4);
    EXPECT_EQ(mean.GetVal(), 0.0f);
    mean.Roll(2.0f);
    EXPECT_FLOAT_EQ(mean.GetVal(), 0.5f);
}

// The sum is never recomputed, so a value lost to rounding on the way in is still subtracted
// on the way out; callers that need a non-negative mean must clamp.
TEST(RollingAverage, SinglePrecisionDriftCanGoBelowZero) {
    RollingAverage mean;
    mean.SetSize(2);
    for (float v : {1e6f, 0.001f, 0.0f, 0.0f}) mean.Roll(v);
    EXPECT_LT(mean.GetVal(), 0.0f);
}
