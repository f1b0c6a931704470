// The split, the running-mean length and the rate guard, tested directly where the plug-in's
// interface cannot reach: spectra chosen bin by bin, the meter sums, rates a host boundary drops.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "effects/tarnwick/splitter.h"
#include "effects/tarnwick/tarnwick.h"
#include "framework/rolling_average_bank.h"

using namespace QuelvarEffects::Tarnwick;

namespace {

// Two input and two output spectra, silent except for what a test writes.
struct Frame {
    fftwf_complex in[2][Splitter::kBins] = {};
    fftwf_complex out[2][Splitter::kBins] = {};

    void set(int bin, float left, float right) {
        in[0][bin][0] = left;
        in[1][bin][0] = right;
    }
    void split(Splitter& splitter, const SplitSettings& settings) {
        const fftwf_complex* const ins[2] = {in[0], in[1]};
        fftwf_complex* const outs[2] = {out[0], out[1]};
        splitter.SpectralGenerate(ins, outs, settings);
    }
};

constexpr SplitSettings kNeutral{0.5f, 0.5f, 0.5f, 0.5f, 0.5f};

}  // namespace

// A loud value that swallowed a quiet one when it entered the running sum takes the quiet one
// out again when it leaves: the sum ends below zero. Clamped, the mean counts as silence, so at
// Bias 1 a quiet bin stays wholly stable instead of moving to the transient part.
TEST(TarnwickSplitter, MeanDriftedBelowZeroLeavesAQuietBinStable) {
    Splitter splitter;
    splitter.SetAverageLength(2);
    Frame frame;
    const SplitSettings stableOnlyFullBias{0.0f, 0.5f, 0.5f, 0.5f, 1.0f};
    for (float value : {1e6f, 0.001f, 0.0f, 0.0f}) {
        frame.set(7, value, value);
        frame.split(splitter, stableOnlyFullBias);
    }
    frame.set(7, 1e-4f, 1e-4f);
    frame.split(splitter, stableOnlyFullBias);
    EXPECT_EQ(frame.out[0][7][0], 1e-4f);
    EXPECT_EQ(frame.out[1][7][0], 1e-4f);
}

// The edge bins never pass; a silent bin stays silent whatever the gains.
TEST(TarnwickSplitter, EdgeAndSilentBinsComeOutZero) {
    Splitter splitter;
    splitter.SetAverageLength(3);
    Frame frame;
    for (int bin : {0, 100, 512}) frame.set(bin, 3.0f, 3.0f);
    frame.in[0][0][1] = frame.in[0][512][1] = 1.0f;
    for (int bin = 1; bin < 512; ++bin) frame.out[0][bin][0] = frame.out[1][bin][1] = 9.0f;
    frame.out[0][0][0] = frame.out[1][512][0] = 9.0f;
    frame.split(splitter, SplitSettings{1.0f, 1.0f, 0.0f, 1.0f, 0.5f});
    for (int bin = 0; bin < Splitter::kBins; ++bin) {
        if (bin == 100) continue;
        for (int c = 0; c < 2; ++c) {
            EXPECT_EQ(frame.out[c][bin][0], 0.0f) << bin;
            EXPECT_EQ(frame.out[c][bin][1], 0.0f) << bin;
        }
    }
    EXPECT_NE(frame.out[0][100][0], 0.0f);
}

// The sums handed to the meters: the input's bin magnitudes per side, and each part's mid
// magnitudes after its level and pan gains. A first frame has an empty history, so at Bias 0.5
// and below everything in it is transient.
TEST(TarnwickSplitter, LevelSumsForTheMeters) {
    const struct {
        SplitSettings settings;
        float transient[2], stable[2];
    } cases[] = {
        {kNeutral, {6, 6}, {0, 0}},
        {{0.5f, 0.5f, 0.5f, 0.5f, 1.0f}, {0, 0}, {6, 6}},
        {{0.5f, 0.5f, 0.0f, 0.5f, 0.0f}, {12, 0}, {0, 0}},
        {{1.0f, 0.25f, 1.0f, 0.25f, 0.5f}, {0, 24}, {0, 0}},
        {{0.25f, 1.0f, 0.5f, 0.75f, 1.0f}, {0, 0}, {6, 18}},
        {{0.0f, 0.0f, 0.5f, 0.5f, 0.5f}, {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        Splitter splitter;
        splitter.SetAverageLength(4);
        Frame frame;
        frame.set(3, 1.0f, 3.0f);    // mid magnitude 2
        frame.set(40, -4.0f, 0.0f);  // mid magnitude 2
        frame.in[0][200][1] = 2.0f;  // mid magnitude 1, from an imaginary part
        frame.in[1][200][0] = 0.0f;
        frame.in[1][200][1] = 0.0f;
        frame.set(300, 0.5f, 1.5f);  // mid magnitude 1
        frame.split(splitter, c.settings);
        const PartLevels levels = splitter.LastFrameLevels(c.settings);
        EXPECT_FLOAT_EQ(levels.input[0], 7.5f);
        EXPECT_FLOAT_EQ(levels.input[1], 4.5f);
        for (int side = 0; side < 2; ++side) {
            EXPECT_FLOAT_EQ(levels.transient[side], c.transient[side]) << side;
            EXPECT_FLOAT_EQ(levels.stable[side], c.stable[side]) << side;
        }
    }
}

TEST(TarnwickSplitter, RunningMeanLengthAndRateGuard) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float rate;
        int guarded;
    } rates[] = {
        {8000, 8000},      {11025, 11025},   {44100, 44100},
        {48000, 48000},    {88200, 88200},   {96000, 96000},
        {98200, 98200},    {176400, 176400}, {192000, 192000},
        {48000.9f, 48000}, {12345, 44100},   {384000, 44100},
        {0, 44100},        {-1, 44100},      {nan, 44100},
        {inf, 44100},      {-inf, 44100},    {2147483648.0f, 44100},
        {1e12f, 44100},
    };
    for (const auto& r : rates) EXPECT_EQ(GuardedSampleRate(r.rate), r.guarded) << r.rate;

    const struct {
        float length;
        int rate;
        int frames;
    } lengths[] = {
        {0.5f, 44100, 10}, {0.0f, 44100, 43}, {0.0f, 98200, 95},
        {1.0f, 44100, 1},  {0.9f, 44100, 1},  {0.7f, 48000, 4},
        {0.0f, 11025, 10}, {0.0f, 96000, 93}, {0.0f, 192000, 187},
    };
    for (const auto& l : lengths)
        EXPECT_EQ(AverageLength(l.length, l.rate), l.frames) << l.length << " at " << l.rate;
    // Every length a host can reach fits the splitter's running means.
    for (const auto& r : rates)
        EXPECT_LE(AverageLength(0.0f, GuardedSampleRate(r.rate)), Splitter::kLongestAverage)
            << r.rate;
}

// Length changes reach the running means as the next frame starts, each in turn: a shrink then
// a growth between two frames drops history and pads with the shorter window's mean, exactly as
// had each been made when asked. A window bank resized at once is the reference; with only the
// transient part sounding, every bin comes out scaled by 1 - min(f, mean) / f.
TEST(TarnwickSplitter, LengthChangesBetweenFramesAreAllMadeInOrder) {
    const std::vector<std::vector<int>> changesBefore = {
        {6}, {}, {1, 9}, {}, {12, 2, 7}, {7}, {3, 40, 1, 25, 4, 30, 2, 18, 5, 11}, {}, {1}, {43},
    };
    const SplitSettings transientOnly{0.5f, 0.0f, 0.5f, 0.5f, 0.5f};
    constexpr int kLanes = Splitter::kAveraged - 1;
    Splitter splitter;
    QuelvarEffects::RollingAverageBank reference(kLanes);
    std::mt19937 generator(7);
    std::uniform_real_distribution<float> magnitude(0.01f, 4.0f);
    std::vector<float> mid(kLanes), mean(kLanes);
    Frame frame;
    for (int round = 0; round < 3; ++round)
        for (const auto& changes : changesBefore) {
            for (int length : changes) {
                splitter.SetAverageLength(length);
                reference.SetSize(length);
            }
            for (int k = 1; k < Splitter::kAveraged; ++k) {
                mid[k - 1] = magnitude(generator);
                frame.set(k, mid[k - 1], mid[k - 1]);
            }
            reference.GetVal(mean.data());
            reference.Roll(mid.data());
            frame.split(splitter, transientOnly);
            for (int k = 1; k < Splitter::kAveraged; ++k) {
                const float f = mid[k - 1];
                const float s =
                    std::max(0.0f, std::min(1.0f, std::min(f, std::max(0.0f, mean[k - 1])) / f));
                ASSERT_EQ(frame.out[0][k][0], (1.0f - s) * f) << "bin " << k << " round " << round;
            }
        }
}
