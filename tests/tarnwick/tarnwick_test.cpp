// Tarnwick through the interface a host uses: the .so, its dispatcher and processReplacing.
#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "effects/tarnwick/tarnwick.h"
#include "tests/support/test_support.h"

using namespace quelvar::test;

namespace {

using namespace QuelvarEffects::Tarnwick;  // the parameter indices and the hop
constexpr int kDelay = 1024;

using Settings = std::vector<std::pair<int, float>>;

LoadedPlugin loadWith(const Settings& settings, float rate = 44100.0f) {
    auto plugin = load("Tarnwick", rate);
    for (const auto& [index, value] : settings) plugin->setParameter(index, value);
    return plugin;
}

std::vector<float> mix(size_t frames, std::initializer_list<double> cycles, float amplitude) {
    std::vector<float> signal(frames, 0.0f);
    for (double c : cycles) {
        const auto tone = binSine(frames, c, amplitude);
        for (size_t i = 0; i < frames; ++i) signal[i] += tone[i];
    }
    return signal;
}

// A click with no DC and no Nyquist component in any frame that holds all of it: +a, 0, -a.
void addClick(std::vector<float>& signal, size_t at, float amplitude) {
    signal[at] += amplitude;
    signal[at + 2] -= amplitude;
}

// Largest |out[i] - gain * in[i - 1024]| for i from `from` on. The tones start at sample 0, so
// the frames before sample 1536 of the output hold a DC step, which the effect removes.
double deviation(const std::vector<float>& out, const std::vector<float>& in, double gain,
                 size_t from = 3 * kHop, size_t to = SIZE_MAX) {
    double worst = 0.0;
    for (size_t i = from; i < std::min(out.size(), to); ++i)
        worst = std::max(worst, std::fabs(out[i] - gain * in[i - kDelay]));
    return worst;
}

double peak(const std::vector<float>& signal, size_t from, size_t to) {
    double worst = 0.0;
    for (size_t i = from; i < std::min(to, signal.size()); ++i)
        worst = std::max(worst, std::fabs(double(signal[i])));
    return worst;
}

}  // namespace

TEST(Tarnwick, IdentityAsHostsSeeIt) {
    auto plugin = load("Tarnwick");
    expectIdentity(*plugin, "Tarnwick");
    // Reported, though the frame pipeline delays by 1024.
    EXPECT_EQ(plugin->initialDelay(), 512);

    const char* names[] = {"Transient Lvl", "Stable Lvl",     "Transient Pan",
                           "Stable Pan",    "Transition Len", "Transition Bias"};
    const char* labels[] = {"dB", "dB", "", "", "sec", ""};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(plugin->parameterName(i), names[i]);
        EXPECT_EQ(plugin->parameterLabel(i), labels[i]);
        EXPECT_EQ(plugin->getParameter(i), 0.5f);
    }
    for (int i : {-1, 6, 1000}) {
        EXPECT_EQ(plugin->parameterName(i), "");
        EXPECT_EQ(plugin->parameterDisplay(i), "");
    }
}

TEST(Tarnwick, DisplayTexts) {
    auto plugin = load("Tarnwick");
    const struct {
        int index;
        float value;
        const char* text;
    } cases[] = {
        {kTransientLevel, 0.5f, "0.00"},
        {kTransientLevel, 1.0f, "6.02"},
        {kTransientLevel, 0.25f, "-6.02"},
        {kTransientLevel, 0.0f, "-oo"},
        {kStableLevel, 0.05f, "-20.00"},
        {kTransientPan, 0.0f, "-1"},
        {kTransientPan, 0.5f, "0"},
        {kStablePan, 0.75f, "0.5"},
        {kStablePan, 1.0f, "1"},
        {kTransitionLength, 0.5f, "0.125"},
        {kTransitionLength, 0.0f, "0.5"},
        {kTransitionLength, 1.0f, "0"},
        {kTransitionLength, 0.9f, "0.005"},
        {kTransitionBias, 0.25f, "-0.5"},
        {kTransitionBias, 0.5f, "0"},
        {kTransitionBias, 1.0f, "1"},
    };
    for (const auto& c : cases) {
        plugin->setParameter(c.index, c.value);
        EXPECT_EQ(plugin->getParameter(c.index), c.value);
        EXPECT_EQ(plugin->parameterDisplay(c.index), c.text) << c.index << " at " << c.value;
    }
}

TEST(Tarnwick, ProgramsStartAsNumberedInitAndKeepTheirOwnValues) {
    auto plugin = load("Tarnwick");
    const auto names = plugin->programNames();
    ASSERT_EQ(names.size(), 16u);
    for (int p = 0; p < 16; ++p) EXPECT_EQ(names[p], "Init " + std::to_string(p + 1));

    plugin->setParameter(kStablePan, 0.9f);
    plugin->setProgram(7);
    EXPECT_EQ(plugin->getParameter(kStablePan), 0.5f);
    plugin->setParameter(kTransitionBias, 0.2f);
    plugin->setProgram(0);
    EXPECT_EQ(plugin->getParameter(kStablePan), 0.9f);
    EXPECT_EQ(plugin->getParameter(kTransitionBias), 0.5f);
    plugin->setProgram(7);
    EXPECT_EQ(plugin->getParameter(kTransitionBias), 0.2f);
    EXPECT_EQ(plugin->getParameter(kStablePan), 0.5f);

    // Names longer than the record holds are cut; "Init" again shows the number.
    plugin->setProgramName(std::string(100, 'x'));
    EXPECT_EQ(plugin->programName(), std::string(23, 'x'));
    plugin->setProgramName("Init");
    EXPECT_EQ(plugin->programName(), "Init 8");
}

// With both levels and both pans at their middle, the transient and the stable part each pass
// with gain 1, so however a bin is split the input comes out 1024 samples later.
TEST(Tarnwick, NeutralLevelsAndPansPassTheInputOneFrameLater) {
    auto left = mix(5 * 44100, {5, 23, 61, 140}, 0.1f);
    auto right = mix(left.size(), {9, 33, 101}, 0.1f);
    for (size_t at = 3000; at + 3 < left.size(); at += 9001) addClick(left, at, 0.3f);
    for (size_t at = 5000; at + 3 < right.size(); at += 7001) addClick(right, at, 0.3f);
    const Settings splits[] = {
        {},
        {{kTransitionLength, 0.0f}, {kTransitionBias, 0.0f}},
        {{kTransitionLength, 1.0f}, {kTransitionBias, 1.0f}},
        {{kTransitionLength, 0.3f}, {kTransitionBias, 0.8f}},
    };
    for (const auto& split : splits) {
        auto plugin = loadWith(split);
        const auto out = run(*plugin, left, right);
        EXPECT_LT(deviation(out.left, left, 1.0), 2e-6);
        EXPECT_LT(deviation(out.right, right, 1.0), 2e-6);
    }
}

// The first block after starting is silent, and the first sound is input sample 0, 1024 samples
// later.
TEST(Tarnwick, FirstSoundComesOutOneFrameLater) {
    std::vector<float> click(4096, 0.0f);
    addClick(click, 0, 0.5f);
    auto plugin = load("Tarnwick");
    const auto out = run(*plugin, click, click);
    for (int i = 0; i < kHop; ++i) ASSERT_EQ(out.left[i], 0.0f) << i;
    EXPECT_LT(peak(out.left, kHop, kDelay), 1e-6);
    EXPECT_NEAR(out.left[kDelay], 0.5f, 1e-5);
    EXPECT_NEAR(out.left[kDelay + 2], -0.5f, 1e-5);
}

// A held tone settles into the stable part; a click on top of it lands in the transient part.
// The two parts always add up to the input.
TEST(Tarnwick, ClickLandsInTheTransientPartAndAHeldToneInTheStablePart) {
    const size_t click = 44100 + 100;
    const auto tone = binSine(3 * 44100, 23, 0.2f);
    auto input = tone;
    addClick(input, click, 0.5f);

    auto transientOnly = loadWith({{kStableLevel, 0.0f}});
    auto stableOnly = loadWith({{kTransientLevel, 0.0f}});
    const auto transient = run(*transientOnly, input, input).left;
    const auto stable = run(*stableOnly, input, input).left;

    std::vector<float> sum(input.size());
    for (size_t i = 0; i < sum.size(); ++i) sum[i] = transient[i] + stable[i];
    EXPECT_LT(deviation(sum, input, 1.0), 2e-6);

    // Default length: 10 frames of history. Well after the onset the tone is all stable.
    const size_t clickOut = click + kDelay;
    EXPECT_LT(peak(transient, 20 * kHop, clickOut - kDelay), 1e-4);
    EXPECT_LT(deviation(stable, tone, 1.0, 20 * kHop, clickOut - kDelay), 1e-4);
    // The click comes out in the transient part and hardly in the stable part.
    EXPECT_NEAR(transient[clickOut], 0.5f, 0.05f);
    EXPECT_NEAR(transient[clickOut + 2], -0.5f, 0.05f);
    EXPECT_LT(deviation(stable, tone, 1.0, clickOut - kDelay, clickOut + kDelay), 0.05);
    // Once the frames holding the click have passed, the transient part is quiet again.
    EXPECT_LT(peak(transient, clickOut + 2 * kHop, input.size()), 1e-3);
}

// A tone starting from silence moves from the transient into the stable part as its running
// mean fills: the stable part alone passes the tone unchanged from the first output segment
// whose two frames both have a full history, N + 1 frames after the first, which is output
// segment N + 3. N is Transition Len's (1 - v)^2 * 0.5 s in whole 512-sample hops at the
// host's rate (44100 for any rate not supported), so at every standard rate the history spans
// the same seconds, to within a hop.
TEST(Tarnwick, StablePartFillsInOverTheRunningMeanLength) {
    const struct {
        float length;
        float rate;
        int frames;
    } cases[] = {
        {1.0f, 44100, 1},  {0.5f, 44100, 10},   {0.0f, 44100, 43},   {0.0f, 22050, 21},
        {0.0f, 48000, 46}, {0.0f, 98200, 95},   {0.0f, 1e12f, 43},   {0.5f, 48000, 11},
        {0.5f, 88200, 21}, {0.5f, 96000, 23},   {0.5f, 192000, 46},  {0.0f, 88200, 86},
        {0.0f, 96000, 93}, {0.0f, 176400, 172}, {0.0f, 192000, 187}, {0.0f, 8000, 7},
    };
    for (const auto& c : cases) {
        auto plugin = loadWith({{kTransientLevel, 0.0f}, {kTransitionLength, c.length}}, c.rate);
        const auto tone = binSine(static_cast<size_t>(c.frames + 8) * kHop, 17, 0.25f);
        const auto out = run(*plugin, tone, tone).left;
        int firstClean = -1;
        for (int segment = static_cast<int>(out.size() / kHop) - 1; segment >= 2; --segment) {
            if (deviation(out, tone, 1.0, segment * kHop, (segment + 1) * kHop) > 1e-5) break;
            firstClean = segment;
        }
        EXPECT_EQ(firstClean, c.frames + 3) << "length " << c.length << " at " << c.rate;
        // The rate that counts as 44100, and the one-frame floor, say nothing of seconds.
        if (c.rate > 200000.0f || c.length == 1.0f) continue;
        const double hop = kHop / double(c.rate);
        const double seconds = (1.0 - c.length) * (1.0 - c.length) * 0.5;
        EXPECT_NEAR((firstClean - 3) * hop, seconds, hop)
            << "length " << c.length << " at " << c.rate;
    }
}

// Rates the effect does not support, including ones a careless integer conversion would turn
// into nonsense, give exactly the sound of 44100.
TEST(Tarnwick, UnsupportedRatesSoundAs44100) {
    auto input = mix(60 * kHop, {17, 80}, 0.2f);
    for (size_t at = 4000; at + 3 < input.size(); at += 5000) addClick(input, at, 0.4f);
    const Settings settings = {{kStableLevel, 0.0f}, {kTransitionLength, 0.0f}};
    auto reference = loadWith(settings);
    const auto expected = run(*reference, input, input).left;
    const float rates[] = {0.0f,     -1.0f, std::nanf(""), std::numeric_limits<float>::infinity(),
                           1e12f,    3e9f,  12345.0f,      50000.0f,
                           384000.0f};
    for (float rate : rates) {
        auto plugin = loadWith(settings, rate);
        EXPECT_EQ(run(*plugin, input, input).left, expected) << rate;
    }
}

// Each part goes to the sides by its pan: 2 - 2v on the left, 2v on the right, times its level
// 2v. Bias 0 makes every bin wholly transient, bias 1 wholly stable.
TEST(Tarnwick, PartGainsAtTheExtremes) {
    const auto left = mix(20 * kHop, {5, 23, 61, 140}, 0.05f);
    const auto right = mix(left.size(), {9, 33, 101}, 0.05f);
    const struct {
        Settings settings;
        double leftGain, rightGain;
    } cases[] = {
        {{{kTransitionBias, 0.0f}, {kTransientPan, 0.0f}}, 2.0, 0.0},
        {{{kTransitionBias, 0.0f}, {kTransientPan, 1.0f}}, 0.0, 2.0},
        {{{kTransitionBias, 1.0f}, {kStablePan, 0.0f}}, 2.0, 0.0},
        {{{kTransitionBias, 1.0f}, {kStablePan, 1.0f}}, 0.0, 2.0},
        {{{kTransitionBias, 0.0f}, {kTransientLevel, 0.25f}, {kTransientPan, 0.25f}}, 0.75, 0.25},
        {{{kTransitionBias, 1.0f}, {kTransientLevel, 0.0f}, {kStableLevel, 1.0f}}, 2.0, 2.0},
        {{{kTransitionBias, 0.0f}, {kTransientLevel, 0.0f}}, 0.0, 0.0},
        {{{kTransitionBias, 1.0f}, {kStableLevel, 0.0f}}, 0.0, 0.0},
        {{{kTransientLevel, 0.0f}, {kStableLevel, 0.0f}}, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        auto plugin = loadWith(c.settings);
        const auto out = run(*plugin, left, right);
        EXPECT_LT(deviation(out.left, left, c.leftGain), 1e-5) << c.leftGain;
        EXPECT_LT(deviation(out.right, right, c.rightGain), 1e-5) << c.rightGain;
        // A part at level 0 or a side at pan gain 0 is silent, not merely quiet.
        if (c.leftGain == 0.0) {
            EXPECT_EQ(peak(out.left, 0, out.left.size()), 0.0);
        }
        if (c.rightGain == 0.0) {
            EXPECT_EQ(peak(out.right, 0, out.right.size()), 0.0);
        }
    }
}

// A sample that is not finite is processed as silence. A finite one too loud for the spectrum's
// magnitudes is heard as a clipped click, but must not enter the running means, where it would
// silence or freeze the split for the rest of the session (the means survive suspends).
TEST(Tarnwick, NonFiniteOrHugeInputNeverPoisonsTheRunningMeans) {
    const size_t bad = 10000;
    auto clean = binSine(80 * kHop, 17, 0.25f);
    for (size_t i = 0; i < 20000; ++i) clean[i] = 0.0f;
    for (size_t at = 25000; at + 3 < clean.size(); at += 3000) addClick(clean, at, 0.3f);
    const Settings settings = {{kStableLevel, 0.2f}, {kTransientPan, 0.3f}};
    auto reference = loadWith(settings);
    const auto expected = run(*reference, clean, clean);

    const float samples[] = {std::nanf(""), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), 1e20f, FLT_MAX};
    for (float sample : samples) {
        auto plugin = loadWith(settings);
        auto poisoned = clean;
        poisoned[bad] = sample;
        const auto out = run(*plugin, poisoned, clean);
        for (size_t i = 0; i < out.left.size(); ++i)
            ASSERT_TRUE(std::fabs(out.left[i]) <= 1.0f && std::fabs(out.right[i]) <= 1.0f)
                << sample << " at " << i;
        // Past the output of the two frames that held the sample, nothing of it is left.
        const size_t after = (bad / kHop + 3) * kHop;
        EXPECT_TRUE(
            std::equal(out.left.begin() + after, out.left.end(), expected.left.begin() + after))
            << sample;
        EXPECT_EQ(out.right, expected.right) << sample;
        if (!std::isfinite(sample)) {
            EXPECT_EQ(out.left, expected.left) << sample;
        }
    }
}

// The running means are resized at the start of a host block and rolled once per frame, so how
// the host cuts the stream into blocks changes nothing.
TEST(Tarnwick, OutputDoesNotDependOnTheHostBlockSize) {
    auto left = mix(40 * kHop, {7, 50}, 0.2f);
    const auto right = noise(left.size(), 0.2f);
    for (size_t at = 1000; at + 3 < left.size(); at += 2900) addClick(left, at, 0.5f);
    const Settings settings = {{kTransientLevel, 0.7f},   {kStableLevel, 0.4f},
                               {kTransientPan, 0.2f},     {kStablePan, 0.9f},
                               {kTransitionLength, 0.8f}, {kTransitionBias, 0.3f}};
    auto reference = loadWith(settings);
    const auto expected = run(*reference, left, right, 512);
    for (int block : {1, 37, 64, 511, 4192, 8192}) {
        auto plugin = loadWith(settings);
        if (block == 8192) {
            // Longer than the input copies the host's block size set: processed in pieces.
            plugin->suspend();
            plugin->setBlockSize(64);
            plugin->resume();
        }
        const auto out = run(*plugin, left, right, block);
        EXPECT_EQ(out.left, expected.left) << block;
        EXPECT_EQ(out.right, expected.right) << block;
    }
}

// Suspend returns the stream to silence but keeps the running means: a tone that was held
// before is judged against that history and comes back almost wholly stable, where a fresh
// instance hears it as a transient. (The restart's first frame, half silence, is a transient of
// its own and dents the means for one history length, so a few percent remain transient.)
TEST(Tarnwick, SuspendSilencesTheStreamButKeepsTheHistory) {
    const auto tone = binSine(2 * 44100, 23, 0.2f);
    const Settings transientOnly = {{kStableLevel, 0.0f}};
    auto plugin = loadWith(transientOnly);
    run(*plugin, tone, tone);
    plugin->suspend();
    plugin->resume();
    const auto again = run(*plugin, tone, tone).left;
    for (int i = 0; i < kHop; ++i) ASSERT_EQ(again[i], 0.0f) << i;

    auto fresh = loadWith(transientOnly);
    const auto onset = run(*fresh, tone, tone).left;
    EXPECT_GT(peak(onset, 3 * kHop, 8 * kHop), 0.1);
    EXPECT_LT(peak(again, 3 * kHop, 8 * kHop), 0.1 * peak(onset, 3 * kHop, 8 * kHop));
}

// Host threads change parameters and programs while the audio thread streams. Run under
// ThreadSanitizer with --gtest_filter=TarnwickThreads.*
TEST(TarnwickThreads, ParameterAndProgramChangesWhileStreaming) {
    auto plugin = load("Tarnwick", 44100.0f, 64);
    const auto tone = mix(64, {23}, 0.5f);
    std::atomic<bool> streaming{true};
    std::thread host([&] {
        unsigned step = 0;
        while (streaming.load()) {
            const int index = static_cast<int>(step % 6);
            plugin->setParameter(index, static_cast<float>((step * 37) % 101) / 100.0f);
            if (step % 50 == 0) plugin->setProgram(static_cast<int>(step / 50 % 16));
            plugin->parameterDisplay(index);
            ++step;
        }
    });
    std::vector<float> outLeft(64), outRight(64);
    bool bounded = true;
    for (int block = 0; block < 20000; ++block) {
        float* in[2] = {const_cast<float*>(tone.data()), const_cast<float*>(tone.data())};
        float* out[2] = {outLeft.data(), outRight.data()};
        plugin->processReplacing(in, out, 64);
        for (int i = 0; i < 64; ++i)
            bounded = bounded && std::fabs(outLeft[i]) <= 1.0f && std::fabs(outRight[i]) <= 1.0f;
    }
    streaming = false;
    host.join();
    EXPECT_TRUE(bounded);
}
