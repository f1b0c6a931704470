#include "framework/rolling_average.h"
#include "framework/rolling_average_bank.h"

#include <deque>
#include <random>
#include <vector>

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

// A bank of running means is many RollingAverages moving together: every lane must give the
// very same bits as its own RollingAverage through any sequence of resizing, rolling and
// clearing, including a full ring; so does a bank made for short windows, whose short ring
// wraps many times over the run.
TEST(RollingAverageBank, EachLaneMatchesItsOwnRunningMeanBitForBit) {
    for (const int longest : {QuelvarEffects::RollingAverageBank::kCapacity, 95}) {
        SCOPED_TRACE(longest);
        constexpr int kLanes = 13;
        QuelvarEffects::RollingAverageBank bank(kLanes, longest);
        ASSERT_GE(bank.capacity(), longest);
        std::vector<RollingAverage> single(kLanes);
        std::mt19937 generator(3);
        std::uniform_real_distribution<float> value(0.0f, 1000.0f);
        std::uniform_int_distribution<int> size(
            1, longest == bank.capacity() ? 2100 : bank.capacity());
        float in[kLanes], banked[kLanes];

        auto compare = [&](int step) {
            bank.GetVal(banked);
            for (int j = 0; j < kLanes; ++j)
                ASSERT_EQ(banked[j], single[j].GetVal()) << "lane " << j << " step " << step;
            ASSERT_EQ(bank.size(), single[0].size());
        };
        compare(-1);
        for (int step = 0; step < 6000; ++step) {
            const int action = step % 997 == 0 ? 2 : (step % 211 == 0 ? 1 : 0);
            if (action == 1) {
                const int n = size(generator);
                bank.SetSize(n);
                for (auto& mean : single) mean.SetSize(n);
            } else if (action == 2) {
                bank.Zero();
                for (auto& mean : single) mean.Zero();
            } else {
                for (int j = 0; j < kLanes; ++j)
                    in[j] = value(generator) * (j % 3 == 0 ? 1e-4f : 1.0f);
                bank.Roll(in);
                for (int j = 0; j < kLanes; ++j) single[j].Roll(in[j]);
            }
            compare(step);
        }
    }
}

// Restart is a clear and a resize in one: the very bits of Zero then SetSize, at no cost of
// passing over the rings.
TEST(RollingAverageBank, RestartLeavesTheWindowZeroAndResizeWouldLeaveIt) {
    constexpr int kLanes = 5;
    QuelvarEffects::RollingAverageBank restarted(kLanes), resized(kLanes);
    std::mt19937 generator(9);
    std::uniform_real_distribution<float> value(0.0f, 100.0f);
    float in[kLanes], a[kLanes], b[kLanes];
    for (int length : {7, 2048, 1, 300}) {
        for (int step = 0; step < 400; ++step) {
            for (float& v : in) v = value(generator);
            restarted.Roll(in);
            resized.Roll(in);
        }
        restarted.Restart(length);
        resized.Zero();
        resized.SetSize(length);
        ASSERT_EQ(restarted.size(), resized.size());
        for (int step = 0; step < 2500; ++step) {
            for (float& v : in) v = value(generator);
            restarted.Roll(in);
            resized.Roll(in);
            restarted.GetVal(a);
            resized.GetVal(b);
            for (int j = 0; j < kLanes; ++j)
                ASSERT_EQ(a[j], b[j]) << "length " << length << " step " << step;
        }
    }
}

// A length asked for while the stream runs is reached a bounded number of rows per roll:
// growing pads with the mean, shrinking drops the oldest values (or sums a short window anew),
// and from then on the window is the newest values of the new length.
TEST(RollingAverageBank, SetTargetReachesTheNewLengthInBoundedSteps) {
    using QuelvarEffects::RollingAverageBank;
    const struct {
        int from, to, rolls;  // rolls until the window has the new length
    } cases[] = {
        {10, 1000, (990 + RollingAverageBank::kStepRows - 1) / RollingAverageBank::kStepRows},
        {2048, 100, (1948 + RollingAverageBank::kStepRows - 1) / RollingAverageBank::kStepRows},
        {1500, 1, 1},
        {1500, RollingAverageBank::kStepRows, 1},
        {5, 5000, (2043 + RollingAverageBank::kStepRows - 1) / RollingAverageBank::kStepRows},
    };
    for (const auto& c : cases) {
        RollingAverageBank bank(3);
        bank.SetSize(c.from);
        const float fives[3] = {5.0f, 5.0f, 5.0f};
        for (int i = 0; i < 2100; ++i) bank.Roll(fives);
        bank.SetTarget(c.to);
        float means[3];
        int rolls = 0;
        while (bank.size() != bank.target()) {
            const int before = bank.size();
            bank.Roll(fives);
            ++rolls;
            // A short window is summed anew from at most kStepRows rows, in one roll.
            if (bank.size() > RollingAverageBank::kStepRows) {
                ASSERT_LE(std::abs(bank.size() - before), RollingAverageBank::kStepRows)
                    << c.from << " to " << c.to;
            }
            bank.GetVal(means);
            ASSERT_FLOAT_EQ(means[0], 5.0f) << c.from << " to " << c.to;
        }
        EXPECT_EQ(rolls, c.rolls) << c.from << " to " << c.to;
        EXPECT_EQ(bank.size(), std::min(c.to, RollingAverageBank::kCapacity));

        // Half a window of a new value moves the mean half way.
        const float sevens[3] = {7.0f, 7.0f, 7.0f};
        for (int i = 0; i < bank.size() / 2; ++i) bank.Roll(sevens);
        bank.GetVal(means);
        const float expected = bank.size() == 1 ? 5.0f : 6.0f;
        EXPECT_NEAR(means[1], expected, bank.size() % 2 ? 2.0f / bank.size() : 1e-4f)
            << c.from << " to " << c.to;
    }
}

// Against a plain window of values: restarts, resizes asked for while rolling (growing puts
// the mean of the moment in front, a step at a time; shrinking drops the oldest) and rolls in
// any order give the mean of what the window holds, up to single-precision rounding.
TEST(RollingAverageBank, SteppedResizesFollowAPlainWindow) {
    using QuelvarEffects::RollingAverageBank;
    RollingAverageBank bank(1);
    std::deque<double> window;
    double pad = 0.0;
    int target = 0;
    std::mt19937 generator(21);
    std::uniform_real_distribution<float> value(0.0f, 10.0f);
    std::uniform_int_distribution<int> length(1, 2100);
    auto mean = [&] {
        double sum = 0.0;
        for (double v : window) sum += v;
        return window.empty() ? 0.0 : sum / window.size();
    };
    for (int step = 0; step < 20000; ++step) {
        const unsigned action = generator() % 200;
        if (action == 0) {
            const int n = length(generator);
            bank.Restart(n);
            window.assign(std::min(n, RollingAverageBank::kCapacity), 0.0);
            target = static_cast<int>(window.size());
        } else if (action < 4) {
            target = std::min(length(generator), RollingAverageBank::kCapacity);
            bank.SetTarget(target);
            pad = mean();
        } else {
            // The window's step toward the length asked for, then the roll.
            const int size = static_cast<int>(window.size());
            if (size < target) {
                for (int i = 0; i < std::min(RollingAverageBank::kStepRows, target - size); ++i)
                    window.push_front(pad);
            } else if (size > target) {
                const int drop = target <= RollingAverageBank::kStepRows
                                     ? size - target
                                     : std::min(RollingAverageBank::kStepRows, size - target);
                for (int i = 0; i < drop; ++i) window.pop_front();
            }
            const float v = value(generator);
            bank.Roll(&v);
            window.push_back(v);
            window.pop_front();
        }
        float got;
        bank.GetVal(&got);
        ASSERT_EQ(bank.size(), static_cast<int>(window.size())) << "step " << step;
        ASSERT_NEAR(got, mean(), 2e-3 * (1.0 + mean())) << "step " << step;
    }
}
