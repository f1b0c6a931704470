// Veltrane through the interface a host uses: the .so, its dispatcher and processReplacing.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "tests/veltrane/veltrane_signal.h"

using namespace quelvar::test;
using namespace veltrane_test;

namespace {

std::vector<std::vector<float>> AllProgramValues(const quelvar::host::Instance& plugin) {
    const int32_t current = plugin.program();
    std::vector<std::vector<float>> values;
    for (int p = 0; p < 16; ++p) {
        plugin.setProgram(p);
        values.emplace_back();
        for (int i = 0; i < 52; ++i) values.back().push_back(plugin.getParameter(i));
    }
    plugin.setProgram(current);
    return values;
}

// One active point at the centre whose pan LFO is a 1 Hz square of full amplitude.
void SquarePanLfo(const quelvar::host::Instance& plugin) {
    plugin.setProgram(6);
    plugin.setParameter(0, 0.3f);
    plugin.setParameter(PanLfoAmp(0), 1.0f);
    plugin.setParameter(PanLfoFreq(0), HzUnit(1.0f));
    plugin.setParameter(PanLfoShape(0), 5.0f / 6.0f);
}

// Right gain of a 1 Hz square pan LFO for input block b: the phase advances once per block,
// after the block, and reaches pi after 43.07 steps and 2 pi after 86.13.
double SquareRightGain(int b) {
    return std::fmod((b + 1) * 0.0729476, 2.0 * M_PI) >= M_PI ? 0.0 : 1.0;
}

// Right gain of "Phase Cycle"'s point at pitch 60 (pan LFO phase 144 degrees) after `steps`
// block steps of its 1 Hz sine.
double PhaseCycleRightGain(int steps) {
    return (1.0 + std::sin(2.5132742 + 0.0729476 * steps)) / 2.0;
}

}  // namespace

TEST(Veltrane, IdentityAsHostsSeeIt) {
    auto plugin = load("Veltrane");
    expectIdentity(*plugin, "Veltrane");
    EXPECT_EQ(plugin->initialDelay(), 512);
    EXPECT_TRUE(plugin->record()->flags & vst::kFlagCanReplace);
    EXPECT_TRUE(plugin->record()->flags & vst::kFlagNoSoundInStop);
    EXPECT_EQ(plugin->program(), 0);
}

TEST(Veltrane, ParameterNamesAndLabels) {
    auto plugin = load("Veltrane");
    const struct {
        int index;
        const char* name;
        const char* label;
    } cases[] = {
        {0, "Num CPs", "Num CPs"},
        {1, "Interp Shape", ""},
        {2, "CP Pan", ""},
        {3, "CP Pitch", ""},
        {4, "CP Pan LFO Freq", "Hz"},
        {5, "CP Pitch LFO Freq", "Hz"},
        {6, "CP Pan LFO Amp", ""},
        {7, "CP Pitch LFO Amp", ""},
        {8, "CP Pan LFO Phase", "deg."},
        {9, "CP Pitch LFO Phase", "deg."},
        {10, "CP Pan LFO Shape", ""},
        {11, "CP Pitch LFO Shape", ""},
        {12, "CP Pan", ""},
        {48, "CP Pan LFO Phase", "deg."},
        {51, "CP Pitch LFO Shape", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plugin->parameterName(c.index), c.name) << c.index;
        EXPECT_EQ(plugin->parameterLabel(c.index), c.label) << c.index;
    }
}

// Displays cut, never round: a pan of 0.9 is 0.79999995 and shows "0.799".
TEST(Veltrane, DisplayTextsOfEveryKind) {
    auto plugin = load("Veltrane");
    const struct {
        int index;
        float value;
        const char* text;
    } cases[] = {
        {0, 0.0f, "0"},
        {0, 0.19f, "0"},
        {0, 0.2f, "1"},
        {0, 0.95f, "4"},
        {0, 1.0f, "5"},
        {1, 0.0f, "sine"},
        {1, 0.3333f, "sine"},
        {1, 0.5f, "saw"},
        {1, 0.9999f, "square"},
        {1, 1.0f, "sine"},
        {2, 0.0f, "-1"},
        {2, 0.4f, "-0.199"},
        {2, 0.5f, "0"},
        {2, 0.9f, "0.799"},
        {2, 1.0f, "1"},
        {3, 0.0f, "c0"},
        {3, 0.25f, "f#2"},
        {3, 0.5f, "c5"},
        {3, 61.9f / 120.0f, "c#5"},
        {3, 1.0f, "c10"},
        {4, 0.0f, "0.1"},
        {4, 0.5f, "5.075"},
        {4, 1.0f, "20"},
        {5, HzUnit(0.5f), "0.499"},
        {6, 0.25f, "0.25"},
        {7, 0.5f, "24"},
        {7, 1.0f, "48"},
        {8, 0.5f, "180"},
        {9, 0.99999994f, "359.999"},
        {9, 1.0f, "360"},
        {10, 0.5f, "saw"},
        {11, 0.9f, "square"},
        {11, 1.0f, "sine"},
        {51, 0.5f, "saw"},
    };
    for (const auto& c : cases) {
        plugin->setParameter(c.index, c.value);
        EXPECT_EQ(plugin->getParameter(c.index), c.value) << c.index;
        EXPECT_EQ(plugin->parameterDisplay(c.index), c.text) << c.index << " at " << c.value;
    }
}

TEST(Veltrane, FactoryProgramsAsHostsReadThem) {
    auto plugin = load("Veltrane");
    EXPECT_EQ(plugin->programNames(), kFactoryNames);

    // A display text, or (text null) a frequency read from the display.
    const struct {
        int program;
        int index;
        const char* text;
        double hertz;
    } cases[] = {
        {0, 0, "2", 0},        {0, 1, "saw", 0},      {0, 3, "c9", 0},      {0, 2, "-0.8", 0},
        {0, 13, "c1", 0},      {0, 12, "0.799", 0},   {0, 6, "0", 0},       {1, 0, "4", 0},
        {1, 1, "sine", 0},     {1, 3, "c8", 0},       {1, 23, "c4", 0},     {1, 2, "-1", 0},
        {1, 12, "1", 0},       {1, 8, "0", 0},        {1, 18, "180", 0},    {1, 38, "180", 0},
        {1, 36, "1", 0},       {1, 34, nullptr, 0.5}, {2, 0, "4", 0},       {2, 1, "square", 0},
        {2, 3, "f#6", 0},      {2, 2, "0.2", 0},      {2, 32, "-0.199", 0}, {2, 27, "28.8", 0},
        {2, 11, "saw", 0},     {2, 35, "0.1", 0},     {2, 6, "0", 0},       {3, 0, "5", 0},
        {3, 1, "sine", 0},     {3, 3, "e8", 0},       {3, 13, "g#6", 0},    {3, 23, "c5", 0},
        {3, 33, "e3", 0},      {3, 43, "g#1", 0},     {3, 8, "0", 0},       {3, 18, "72", 0},
        {3, 28, "144", 0},     {3, 38, "216", 0},     {3, 48, "288", 0},    {3, 42, "0", 0},
        {3, 46, "1", 0},       {3, 44, nullptr, 1.0}, {4, 0, "2", 0},       {4, 3, "c10", 0},
        {4, 13, "f#7", 0},     {4, 7, "48", 0},       {4, 6, "1", 0},       {4, 4, nullptr, 2.5},
        {4, 5, nullptr, 1.0},  {4, 16, "0", 0},       {5, 0, "3", 0},       {5, 3, "c0", 0},
        {5, 13, "c5", 0},      {5, 23, "c10", 0},     {5, 18, "180", 0},    {5, 17, "48", 0},
        {5, 15, nullptr, 0.1}, {5, 21, "saw", 0},     {5, 30, "square", 0}, {5, 24, nullptr, 12},
        {5, 10, "sine", 0},    {6, 0, "0", 0},        {6, 1, "sine", 0},    {6, 3, "c5", 0},
        {6, 2, "0", 0},        {6, 4, nullptr, 1.0},  {6, 6, "0", 0},       {15, 0, "0", 0},
        {15, 49, "0", 0},
    };
    for (const auto& c : cases) {
        plugin->setProgram(c.program);
        const std::string display = plugin->parameterDisplay(c.index);
        if (c.text)
            EXPECT_EQ(display, c.text) << "program " << c.program << " index " << c.index;
        else
            EXPECT_NEAR(std::stod(display), c.hertz, 0.002)
                << "program " << c.program << " index " << c.index;
    }

    // Five points are stored as 1.1, above the host range; blank programs have none.
    plugin->setProgram(3);
    EXPECT_EQ(plugin->getParameter(0), 1.1f);
    plugin->setProgram(9);
    EXPECT_EQ(plugin->getParameter(0), 0.0f);
    EXPECT_EQ(plugin->programName(), "blank");

    // Values stay with their program.
    plugin->setParameter(Pitch(0), 0.25f);
    plugin->setProgram(0);
    EXPECT_EQ(plugin->getParameter(Pitch(0)), 0.9f);
    plugin->setProgram(9);
    EXPECT_EQ(plugin->getParameter(Pitch(0)), 0.25f);
}

// Indices, program numbers and names outside their ranges change nothing anywhere; values out
// of range are refused (not a number, infinite) or held to 0..1.
TEST(Veltrane, HostInputOutsideItsRangesIsContained) {
    auto plugin = load("Veltrane");
    auto fresh = load("Veltrane");
    const auto factory = AllProgramValues(*fresh);

    for (int index : {-1, -8, -11, 52, 53, 61, 1000, INT_MAX, INT_MIN}) {
        plugin->setParameter(index, 0.7f);
        EXPECT_EQ(plugin->getParameter(index), 0.0f) << index;
        EXPECT_EQ(plugin->parameterName(index), "") << index;
        EXPECT_EQ(plugin->parameterLabel(index), "") << index;
        EXPECT_EQ(plugin->parameterDisplay(index), "") << index;
    }
    for (intptr_t program : {intptr_t{-1}, intptr_t{-1000}, intptr_t{16}, intptr_t{1} << 31}) {
        plugin->dispatch(vst::effSetProgram, 0, program);
        EXPECT_EQ(plugin->program(), 0);
    }
    EXPECT_EQ(AllProgramValues(*plugin), factory);
    EXPECT_EQ(plugin->programNames(), kFactoryNames);

    for (int program : {0, 15}) {
        plugin->setProgram(program);
        plugin->setProgramName("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
        char name[25];
        std::memset(name, '#', sizeof name);
        plugin->dispatch(vst::effGetProgramName, 0, 0, name);
        EXPECT_STREQ(name, "ABCDEFGHIJKLMNOPQRSTUVW");
        EXPECT_EQ(name[24], '#');
    }
    plugin->setProgram(1);
    EXPECT_EQ(plugin->programName(), "Converger");
    EXPECT_EQ(AllProgramValues(*plugin), factory);

    // Out-of-range values read back as the nearest value in range, and show as it does.
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float kInf = std::numeric_limits<float>::infinity();
    auto reference = load("Veltrane");
    for (int index : {0, 1, 3, 4, 5, 6, 8, 9, 10}) {
        for (float value : {kNaN, kInf, -kInf, -0.5f, 1.5f, 1e30f}) {
            plugin->setParameter(index, 0.3f);
            plugin->setParameter(index, value);
            const bool refused = !std::isfinite(value);
            const float expected = refused ? 0.3f : (value < 0.0f ? 0.0f : 1.0f);
            EXPECT_EQ(plugin->getParameter(index), expected) << index << " at " << value;
            reference->setParameter(index, expected);
            EXPECT_EQ(plugin->parameterDisplay(index), reference->parameterDisplay(index)) << index;
        }
        plugin->setParameter(index, 1e30f);
    }
    const auto hiss = noise(8192, 0.5f);
    const auto out = run(*plugin, hiss, hiss);
    for (size_t i = 0; i < hiss.size(); ++i) {
        ASSERT_TRUE(std::isfinite(out.left[i])) << i;
        ASSERT_TRUE(std::isfinite(out.right[i])) << i;
    }
}

// A blank program pans everything to the centre: an impulse comes out of both channels at half
// level, 768 samples late, while hosts are told 512. Nothing reaches the output before the
// filter's first tap.
TEST(Veltrane, ImpulseArrivesAfter768Samples) {
    auto plugin = load("Veltrane");
    plugin->setProgram(6);
    std::vector<float> impulse(4096, 0.0f);
    impulse[0] = 1.0f;
    const auto out = run(*plugin, impulse, impulse);
    for (int i = 0; i < kBlock; ++i) ASSERT_EQ(out.left[i], 0.0f) << i;
    size_t peak = 0;
    for (size_t i = 0; i < out.left.size(); ++i)
        if (std::fabs(out.left[i]) > std::fabs(out.left[peak])) peak = i;
    EXPECT_EQ(peak, static_cast<size_t>(kDelay));
    // Half of a single tap, less the removed DC and Nyquist bins (2 of 1024).
    EXPECT_NEAR(out.left[kDelay], 0.49902f, 2e-5f);
    EXPECT_EQ(out.left, out.right);
    EXPECT_EQ(plugin->initialDelay(), 512);
}

// "Static Shelf": a point at pitch 12 panned +0.8 and one at pitch 108 panned -0.8, joined by
// a straight line. A tone's right gain is (1 + pan) / 2 at its pitch, its left gain the rest.
TEST(Veltrane, StaticShelfPansTonesByTheirPitch) {
    const size_t frames = 16384;
    for (int bin : {5, 10, 30, 100, 300, 450}) {
        auto plugin = load("Veltrane");
        const auto tone = binSine(frames, bin, 0.5f);
        const auto out = run(*plugin, tone, tone);
        const double pitch = 12.0 * std::log2(bin * 44100.0 / 1024.0 / 65.406395);
        const double pan = pitch <= 12.0 ? 0.8 : 0.8 - 1.6 * (pitch - 12.0) / 96.0;
        const double right = (1.0 + pan) / 2.0;
        EXPECT_NEAR(SteadyGain(out.right, tone, 2048, frames), right, 0.005) << "bin " << bin;
        EXPECT_NEAR(SteadyGain(out.left, tone, 2048, frames), 1.0 - right, 0.005) << "bin " << bin;
    }
}

// The pan belongs to the tone's pitch, not to its bin: the same tones take the same pans at
// every standard rate, and a rate the effect does not support sounds exactly as 44100. Between
// bins the filters follow the curve in straight lines; at 192 kHz the bins are 187.5 Hz apart,
// which puts a tone at 800 Hz up to 0.01 off its pan.
TEST(Veltrane, StaticShelfPansTonesAlikeAtEveryRate) {
    auto tone = [](double hz, double rate) {
        std::vector<float> signal(static_cast<size_t>(0.4 * rate));
        for (size_t n = 0; n < signal.size(); ++n)
            signal[n] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * hz * n / rate));
        return signal;
    };
    for (double rate : {44100.0, 48000.0, 88200.0, 96000.0, 192000.0}) {
        for (double hz : {800.0, 1500.0, 5000.0}) {
            auto plugin = load("Veltrane", static_cast<float>(rate));
            const auto in = tone(hz, rate);
            const auto out = run(*plugin, in, in);
            const double pitch = 12.0 * std::log2(hz / 65.406395);
            const double right = (1.0 + 0.8 - 1.6 * (pitch - 12.0) / 96.0) / 2.0;
            const std::string what = std::to_string(hz) + " Hz at " + std::to_string(rate);
            EXPECT_NEAR(SteadyGain(out.right, in, 2048, in.size()), right, 0.015) << what;
            EXPECT_NEAR(SteadyGain(out.left, in, 2048, in.size()), 1.0 - right, 0.015) << what;
        }
    }

    const auto in = noise(20000, 0.5f, 7);
    auto reference = load("Veltrane");
    SquarePanLfo(*reference);  // the LFO's step counts as 44100's too
    const auto expected = run(*reference, in, in);
    for (float rate : {0.0f, -48000.0f, std::nanf(""), 1e12f, 12345.0f, 50000.0f, 384000.0f}) {
        auto plugin = load("Veltrane", rate);
        SquarePanLfo(*plugin);
        const auto out = run(*plugin, in, in);
        EXPECT_EQ(out.left, expected.left) << rate;
        EXPECT_EQ(out.right, expected.right) << rate;
    }
}

// A host moves a running instance to another rate as it starts one: stopped, the rate set,
// started again. Every bin then stands for another pitch, so the filters must follow at once,
// not when a point next moves: the moved instance sounds exactly as one made at the new rate.
// "Static Shelf" has no LFO, so nothing else would rebuild its filters; "Phase Cycle" moves
// only pans, so its sine weights per bin would be reused for the old pitches.
TEST(Veltrane, RunningInstanceMovedToAnotherRatePansAsAFreshOne) {
    auto tone = [](double hz, double rate, double seconds) {
        std::vector<float> signal(static_cast<size_t>(seconds * rate));
        for (size_t n = 0; n < signal.size(); ++n)
            signal[n] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * hz * n / rate));
        return signal;
    };
    const struct {
        int program;
        float from, to;
    } cases[] = {
        {0, 44100.0f, 96000.0f},
        {0, 192000.0f, 48000.0f},
        {3, 44100.0f, 96000.0f},
        {3, 96000.0f, 22050.0f},
    };
    for (const auto& c : cases) {
        const std::string what = "program " + std::to_string(c.program) + ", " +
                                 std::to_string(c.from) + " to " + std::to_string(c.to);
        auto moved = load("Veltrane", c.from);
        moved->setProgram(c.program);
        const auto before = tone(800.0, c.from, 0.2);
        run(*moved, before, before);
        moved->suspend();
        moved->setSampleRate(c.to);
        moved->resume();

        auto fresh = load("Veltrane", c.to);
        fresh->setProgram(c.program);
        const auto in = tone(800.0, c.to, 0.3);
        const auto expected = run(*fresh, in, in);
        const auto out = run(*moved, in, in);
        EXPECT_TRUE(out.left == expected.left && out.right == expected.right)
            << what << ": the tone's right gain is " << SteadyGain(out.right, in, 2048, in.size())
            << ", a fresh instance's " << SteadyGain(expected.right, in, 2048, in.size());
    }
}

// An LFO keeps its hertz at every standard rate: a 1 Hz square pan flips after half a second.
TEST(Veltrane, LfoKeepsItsHertzAtEveryRate) {
    for (double rate : {44100.0, 48000.0, 88200.0, 96000.0, 192000.0}) {
        auto plugin = load("Veltrane", static_cast<float>(rate));
        SquarePanLfo(*plugin);
        const int blocks = static_cast<int>(0.6 * rate / kBlock);
        const auto tone = PeakAlignedTone(blocks * kBlock + 1024, 41);
        const auto out = run(*plugin, tone, tone);
        int flip = 0;
        while (flip < blocks && BlockGain(out.right, tone, flip) > 0.5) ++flip;
        // Block b is filtered with the points as they stand after b + 1 steps.
        EXPECT_NEAR((flip + 1) * kBlock / rate, 0.5, kBlock / rate) << rate;
    }
}

// Between a point hard left at pitch 40 and one hard right above it, a tone at pitch 63.65
// takes the shape's share of the upper point; moving the upper point from 80 to 100 moves the
// tone's pan with it.
TEST(Veltrane, InterpolationShapesFollowMovedPoints) {
    const size_t half = 16384;
    const auto tone = binSine(2 * half, 60, 0.5f);
    const std::vector<float> first(tone.begin(), tone.begin() + half),
        second(tone.begin() + half, tone.end());
    const double x = 12.0 * std::log2(60 * 44100.0 / 1024.0 / 65.406395);
    const struct {
        float unit;
        double (*weight)(double t);
    } shapes[] = {
        {1.0f / 6.0f, [](double t) { return (1.0 - std::cos(t * M_PI)) / 2.0; }},
        {0.5f, [](double t) { return t; }},
        {5.0f / 6.0f, [](double t) { return t >= 0.5 ? 1.0 : 0.0; }},
    };
    for (const auto& shape : shapes) {
        auto plugin = load("Veltrane");
        plugin->setProgram(6);
        plugin->setParameter(0, 0.5f);
        plugin->setParameter(1, shape.unit);
        plugin->setParameter(Pitch(0), 40.0f / 120.0f);
        plugin->setParameter(Pan(0), 0.0f);
        plugin->setParameter(Pitch(1), 80.0f / 120.0f);
        plugin->setParameter(Pan(1), 1.0f);
        const auto before = run(*plugin, first, first);
        plugin->setParameter(Pitch(1), 100.0f / 120.0f);
        const auto after = run(*plugin, second, second);
        const double rightBefore = shape.weight((x - 40.0) / 40.0);
        const double rightAfter = shape.weight((x - 40.0) / 60.0);
        EXPECT_NEAR(SteadyGain(before.right, first, 2048, half), rightBefore, 0.005) << shape.unit;
        EXPECT_NEAR(SteadyGain(before.left, first, 2048, half), 1.0 - rightBefore, 0.005)
            << shape.unit;
        EXPECT_NEAR(SteadyGain(after.right, second, 2048, half), rightAfter, 0.005) << shape.unit;
        EXPECT_NEAR(SteadyGain(after.left, second, 2048, half), 1.0 - rightAfter, 0.005)
            << shape.unit;
    }
}

TEST(Veltrane, HardPanSilencesTheOtherChannel) {
    for (float pan : {0.0f, 1.0f}) {
        auto plugin = load("Veltrane");
        plugin->setProgram(6);
        plugin->setParameter(0, 0.3f);
        plugin->setParameter(Pan(0), pan);
        const auto tone = binSine(8192, 40, 0.5f);
        const auto out = run(*plugin, tone, tone);
        const auto& silent = pan == 0.0f ? out.right : out.left;
        const auto& open = pan == 0.0f ? out.left : out.right;
        for (size_t i = 0; i < silent.size(); ++i) ASSERT_EQ(silent[i], 0.0f) << i;
        EXPECT_NEAR(SteadyGain(open, tone, 2048, tone.size()), 1.0, 0.005);
    }
}

// The LFOs step once per 512-sample block, after the block, so input block b is filtered with
// the points as they stand after b + 1 steps. A change of any LFO phase restarts all of them.
TEST(Veltrane, LfoTimingOverBlocks) {
    {
        auto plugin = load("Veltrane");
        SquarePanLfo(*plugin);
        const auto tone = PeakAlignedTone(100 * kBlock + 1024, 41);
        const auto out = run(*plugin, tone, tone);
        for (int b = 0; b < 100; ++b) {
            EXPECT_NEAR(BlockGain(out.right, tone, b), SquareRightGain(b), 0.01) << "block " << b;
            EXPECT_NEAR(BlockGain(out.left, tone, b), 1.0 - SquareRightGain(b), 0.01)
                << "block " << b;
        }
    }
    {
        auto plugin = load("Veltrane");
        plugin->setProgram(3);
        plugin->resume();
        // Bin 49 lies at pitch 60.14, where the curve is flat around the point at 60.
        const auto tone = PeakAlignedTone(120 * kBlock + 1024, 49);
        std::vector<float> out(tone.size()), unused(tone.size());
        const int restartAt = 70;
        plugin->processStereo(tone.data(), tone.data(), unused.data(), out.data(),
                              restartAt * kBlock, 100);
        plugin->setParameter(PanLfoPhase(0), 0.0f);  // the value it has
        plugin->processStereo(tone.data() + restartAt * kBlock, tone.data() + restartAt * kBlock,
                              unused.data() + restartAt * kBlock, out.data() + restartAt * kBlock,
                              static_cast<int64_t>(tone.size()) - restartAt * kBlock, 100);
        for (int b = 0; b < 120; ++b) {
            const int steps = b < restartAt ? b + 1 : b - restartAt + 1;
            EXPECT_NEAR(BlockGain(out, tone, b), PhaseCycleRightGain(steps), 0.01) << "block " << b;
        }
    }
}

// Both channels always use the filters built for the same block, so the host's block size
// changes nothing; and the two channels' filters always sum to the centre filter twice over.
TEST(Veltrane, OutputDoesNotDependOnHostBlockSize) {
    const size_t frames = 441000;
    const auto left = noise(frames, 0.5f, 3);
    const auto right = noise(frames, 0.5f, 4);
    auto blank = load("Veltrane");
    blank->setProgram(6);
    const auto centre = run(*blank, left, left);

    for (int setting = 0; setting < 2; ++setting) {
        Stereo reference;
        for (int block : {512, 64, 1000, 4096, 8192}) {
            auto plugin = load("Veltrane");
            if (setting == 0)
                plugin->setProgram(3);
            else
                SquarePanLfo(*plugin);
            plugin->resume();
            const auto out = run(*plugin, left, right, block);
            if (block == 512) {
                reference = out;
                continue;
            }
            EXPECT_EQ(out.left, reference.left) << "setting " << setting << " block " << block;
            EXPECT_EQ(out.right, reference.right) << "setting " << setting << " block " << block;
        }
        auto mono = load("Veltrane");
        if (setting == 0)
            mono->setProgram(3);
        else
            SquarePanLfo(*mono);
        mono->resume();
        const auto out = run(*mono, left, left, 4096);
        double worst = 0.0;
        for (size_t i = 0; i < frames; ++i)
            worst = std::max(worst, std::fabs(static_cast<double>(out.left[i]) + out.right[i] -
                                              2.0 * centre.left[i]));
        EXPECT_LT(worst, 1e-5) << "setting " << setting;
    }
}

TEST(Veltrane, ResumeDropsTheAudioOfBeforeTheStop) {
    auto plugin = load("Veltrane");
    const auto loud = noise(2048, 1.0f);
    run(*plugin, loud, loud);
    plugin->suspend();
    plugin->resume();
    const std::vector<float> silence(2048, 0.0f);
    const auto out = run(*plugin, silence, silence, 300);
    for (size_t i = 0; i < silence.size(); ++i) {
        ASSERT_EQ(out.left[i], 0.0f) << i;
        ASSERT_EQ(out.right[i], 0.0f) << i;
    }
}

// A sample that is not a finite number is taken as silence; the rest of the stream is exactly
// what it would have been.
TEST(Veltrane, NonFiniteInputSamplesActAsSilence) {
    auto left = noise(8192, 0.5f, 5);
    auto right = noise(8192, 0.5f, 6);
    left[1000] = left[5000] = right[3000] = 0.0f;
    auto clean = load("Veltrane");
    clean->setProgram(3);
    const auto expected = run(*clean, left, right);

    left[1000] = std::numeric_limits<float>::quiet_NaN();
    left[5000] = std::numeric_limits<float>::infinity();
    right[3000] = -std::numeric_limits<float>::infinity();
    auto dirty = load("Veltrane");
    dirty->setProgram(3);
    const auto out = run(*dirty, left, right);
    EXPECT_EQ(out.left, expected.left);
    EXPECT_EQ(out.right, expected.right);
}
