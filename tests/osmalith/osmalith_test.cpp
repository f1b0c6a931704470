// Osmalith through the interface a host uses: the .so, its dispatcher and processReplacing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "effects/osmalith/parameters.h"
#include "tests/support/test_support.h"

using namespace quelvar::test;
using quelvar::host::Instance;

namespace {

using namespace QuelvarEffects::Osmalith;  // the parameter indices
constexpr int kDelay = 1024;
constexpr float kUnityDry = 5.0f / 6.0f;

// Amplitude of the sinusoid at `freq` in signal[start .. start + length), Hann-windowed.
double toneLevel(const std::vector<float>& signal, size_t start, size_t length, double freq,
                 double rate = 44100.0) {
    std::complex<double> sum = 0.0;
    for (size_t n = 0; n < length; ++n) {
        const double w = 0.5 - 0.5 * std::cos(2.0 * M_PI * n / length);
        sum += w * signal[start + n] * std::polar(1.0, -2.0 * M_PI * freq * n / rate);
    }
    return 4.0 * std::abs(sum) / length;
}

double rms(const std::vector<float>& signal, size_t start, size_t length) {
    double sum = 0.0;
    for (size_t n = start; n < start + length; ++n) sum += double(signal[n]) * signal[n];
    return std::sqrt(sum / length);
}

double dB(double ratio) { return 20.0 * std::log10(ratio); }

void set(const Instance& plugin, std::initializer_list<std::pair<int, float>> values) {
    for (const auto& [index, value] : values) plugin.setParameter(index, value);
}

std::vector<float> concat(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(Osmalith, IdentityAsHostsSeeIt) {
    auto plugin = load("Osmalith");
    expectIdentity(*plugin, "Osmalith");
    EXPECT_EQ(plugin->initialDelay(), 768);
    // Creating and starting an instance tells the host nothing.
    EXPECT_TRUE(plugin->events().delayAtIoChanged.empty());
    EXPECT_TRUE(plugin->events().automations.empty());

    const char* names[] = {"Home",         "Spread",      "Shape",       "Attack Time",
                           "Attack Level", "Decay Time",  "Decay Level", "Dry Out Lvl",
                           "Wet Out Lvl",  "Render Level"};
    const char* labels[] = {"", "%", "", "seconds", "Db", "seconds", "Db", "Db", "Db", ""};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(plugin->parameterName(i), names[i]);
        EXPECT_EQ(plugin->parameterLabel(i), labels[i]);
    }
    // Indices outside the range write an empty text into whatever the host's buffer held.
    for (int index : {-1000, -1, 10, 1000}) {
        for (int opcode : {vst::effGetParamName, vst::effGetParamLabel, vst::effGetParamDisplay}) {
            char text[64];
            std::memset(text, 0xFF, sizeof text);
            plugin->dispatch(opcode, index, 0, text);
            EXPECT_EQ(text[0], 0) << opcode << " " << index;
        }
        EXPECT_EQ(plugin->getParameter(index), 0.0f);
    }
}

TEST(Osmalith, DisplayTexts) {
    auto plugin = load("Osmalith");
    // The defaults first: the two times read by their formulas, 2v^3 and 10v^4 cut to 0.099.
    const char* defaults[] = {"1",     "25",    "0",    "0.099", "-6.02",
                              "0.099", "-6.02", "0.00", "-6.02", "2"};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(plugin->parameterDisplay(i), defaults[i]) << i;

    const struct {
        int index;
        float value;
        const char* text;
    } cases[] = {
        {kHome, 0.0f, "1"},
        {kHome, 0.5f, "8.5"},
        {kHome, 1.0f, "16"},
        {kSpread, 0.0f, "0"},
        {kSpread, 0.999f, "99"},
        {kSpread, 1.0f, "100"},
        {kShape, 0.0f, "-1"},
        {kShape, 0.75f, "0.5"},
        {kShape, 1.0f, "1"},
        {kAttackTime, 0.0f, "0"},
        {kAttackTime, 0.7937005f, "0.999"},
        {kAttackTime, 1.0f, "2"},
        {kAttackLevel, 0.0f, "-oo"},
        {kAttackLevel, 1.0f, "0.00"},
        {kDecayTime, 0.5f, "0.625"},
        {kDecayTime, 1.0f, "10"},
        {kDecayLevel, 0.1f, "-20.00"},
        {kDryOut, 0.0f, "-oo"},
        {kDryOut, 1.0f, "1.58"},
        {kWetOut, 0.5f, "-4.44"},
        {kRenderLevel, 0.0f, "1"},
        {kRenderLevel, 0.2499f, "1"},
        {kRenderLevel, 0.25f, "1"},
        {kRenderLevel, 0.3f, "2"},
        {kRenderLevel, 0.5f, "2"},
        {kRenderLevel, 0.75f, "3"},
        {kRenderLevel, 1.0f, "4"},
    };
    for (const auto& c : cases) {
        plugin->setParameter(c.index, c.value);
        EXPECT_EQ(plugin->getParameter(c.index), c.value);
        EXPECT_EQ(plugin->parameterDisplay(c.index), c.text) << c.index << " at " << c.value;
    }
}

TEST(Osmalith, ProgramsStartAsNumberedInitAndKeepTheirOwnValues) {
    auto plugin = load("Osmalith");
    const auto names = plugin->programNames();
    ASSERT_EQ(names.size(), 16u);
    for (int p = 0; p < 16; ++p) EXPECT_EQ(names[p], "Init " + std::to_string(p + 1));

    const float defaults[] = {0.0f,        0.25f, 0.5f,        0.36840314f,  0.5f,
                              0.31622776f, 0.5f,  5.0f / 6.0f, 5.0f / 12.0f, 0.3f};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(plugin->getParameter(i), defaults[i]) << i;

    set(*plugin, {{kHome, 0.7f}, {kRenderLevel, 0.9f}});
    plugin->setProgram(3);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(plugin->getParameter(i), defaults[i]) << i;
    EXPECT_EQ(plugin->initialDelay(), 768);
    plugin->setProgram(0);
    EXPECT_EQ(plugin->getParameter(kHome), 0.7f);
    EXPECT_EQ(plugin->getParameter(kRenderLevel), 0.9f);
    EXPECT_EQ(plugin->initialDelay(), 960);

    // Program numbers a host should not send change nothing.
    for (intptr_t bad : {-1000, -1, 16, 1000}) {
        plugin->dispatch(vst::effSetProgram, 0, bad);
        EXPECT_EQ(plugin->program(), 0);
        EXPECT_EQ(plugin->getParameter(kHome), 0.7f);
    }

    // Names: cut to 23 characters; "Init" shows its number again.
    plugin->setProgramName(std::string(100, 'x'));
    EXPECT_EQ(plugin->programName(), std::string(23, 'x'));
    plugin->setProgramName("Glass");
    EXPECT_EQ(plugin->programName(), "Glass");
    plugin->setProgramName("Init");
    EXPECT_EQ(plugin->programName(), "Init 1");
    plugin->setProgram(1);
    EXPECT_EQ(plugin->programName(), "Init 2");
}

// Render Level picks 2, 4, 8 or 16 frames per 1024 samples; the host is told the new latency
// (1024 less one hop) and reads it already stored. An unchanged value tells it nothing.
TEST(Osmalith, RenderLevelSetsTheReportedLatencyBeforeTellingTheHost) {
    const struct {
        float level;
        int delay;
    } cases[] = {{0.2499f, 512}, {0.25f, 768}, {0.5f, 896}, {0.75f, 960}, {1.0f, 960}, {0.0f, 512}};
    for (bool streaming : {false, true}) {
        auto plugin = load("Osmalith");
        const auto input = binSine(512, 10, 0.1f);
        std::vector<int32_t> expected;
        for (const auto& c : cases) {
            plugin->setParameter(kRenderLevel, c.level);
            expected.push_back(c.delay);
            EXPECT_EQ(plugin->initialDelay(), c.delay) << c.level;
            plugin->setParameter(kRenderLevel, c.level);
            if (streaming) run(*plugin, input, input);
        }
        EXPECT_EQ(plugin->events().delayAtIoChanged, expected);
    }
}

// Wet 0 and Dry at unity give the input one frame later, exactly, at every Render Level,
// while the reported latency is one hop less.
TEST(Osmalith, DryAloneIsTheInputOneFrameLaterAtEveryRenderLevel) {
    auto input = noise(20000, 0.9f);
    input[5000] = 1.5f;  // clamped to 1
    for (float level : {0.0f, 0.3f, 0.6f, 0.9f}) {
        auto plugin = load("Osmalith");
        set(*plugin, {{kRenderLevel, level}, {kWetOut, 0.0f}, {kDryOut, kUnityDry}});
        const int hop = level < 0.25f ? 512 : level < 0.5f ? 256 : level < 0.75f ? 128 : 64;
        EXPECT_EQ(plugin->initialDelay(), 1024 - hop);
        const auto out = run(*plugin, input, noise(input.size(), 0.5f, 2));
        for (size_t i = 0; i < input.size(); ++i) {
            const float expected = i < kDelay ? 0.0f : std::fmin(input[i - kDelay], 1.0f);
            ASSERT_EQ(out.left[i], expected) << "level " << level << " sample " << i;
        }
    }
}

// A new overlap count restarts the stream at the start of the next block: the dry path is
// silent for one frame from there. Changes within the same overlap count do not.
TEST(Osmalith, RenderLevelChangeRestartsTheStreamAtTheNextBlock) {
    const auto input = noise(8192, 0.5f);
    auto plugin = load("Osmalith");
    set(*plugin, {{kWetOut, 0.0f}});
    const std::vector<float> first(input.begin(), input.begin() + 4096);
    const std::vector<float> second(input.begin() + 4096, input.end());
    const auto before = run(*plugin, first, first);
    plugin->setParameter(kRenderLevel, 0.35f);  // still 4 overlaps
    const auto same = run(*plugin, second, second);
    for (size_t i = 0; i < second.size(); ++i)
        ASSERT_EQ(same.left[i], input[4096 + i - kDelay]) << i;

    plugin->setParameter(kRenderLevel, 0.8f);
    const auto restarted = run(*plugin, first, first);
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(restarted.left[i], i < kDelay ? 0.0f : first[i - kDelay]) << i;
    EXPECT_EQ(before.left[kDelay], input[0]);
}

// A sine at the centre of bin 10 rings at the multiples the stage curve selects, loudest
// there, and not at its own frequency when Dry is 0. With one stage selected no other multiple
// sounds. Where neighbouring stages sound together they compete for the same output bins and
// put frame-rate sidebands on other multiples (12f beside 10f at 4 overlaps), so there only
// the order is checked.
TEST(Osmalith, PartialsAppearAtTheMultiplesTheStageCurveSelects) {
    const double f = 10 * 44100.0 / 1024;
    const auto input = binSine(3 * 44100, 10, 0.25f);
    const struct {
        float home, spread, shape, renderLevel;
        std::vector<int> multiples;
        double othersBelow;  // dB under the quietest selected multiple
    } cases[] = {
        {0.0f, 0.0f, 0.5f, 0.3f, {2}, 60.0},
        {1.0f, 0.0f, 0.5f, 0.3f, {17}, 60.0},
        {0.2f, 0.0f, 0.5f, 0.6f, {5}, 60.0},
        {0.0f, 0.0f, 0.5f, 0.0f, {2}, 60.0},
        {0.0f, 0.25f, 0.5f, 0.9f, {2, 3, 4, 5}, 60.0},
        {0.5f, 0.0f, 0.5f, 0.3f, {9, 10}, 0.0},
        {0.6f, 0.2f, 0.5f, 0.3f, {9, 10, 11, 12}, 0.0},
    };
    for (const auto& c : cases) {
        auto plugin = load("Osmalith");
        set(*plugin, {{kHome, c.home},
                      {kSpread, c.spread},
                      {kShape, c.shape},
                      {kRenderLevel, c.renderLevel},
                      {kDryOut, 0.0f}});
        const auto out = run(*plugin, input, input);
        double quietestSelected = 1.0, loudestOther = 0.0;
        for (int m = 2; m <= 17; ++m) {
            const double level = toneLevel(out.left, 44100, 65536, m * f);
            const bool selected =
                std::find(c.multiples.begin(), c.multiples.end(), m) != c.multiples.end();
            if (selected)
                quietestSelected = std::min(quietestSelected, level);
            else
                loudestOther = std::max(loudestOther, level);
        }
        const double own = toneLevel(out.left, 44100, 65536, f);
        EXPECT_GT(quietestSelected, 0.01) << "home " << c.home << " spread " << c.spread;
        EXPECT_GT(dB(quietestSelected / loudestOther), c.othersBelow)
            << "home " << c.home << " spread " << c.spread;
        EXPECT_GT(dB(quietestSelected / own), 60.0) << "home " << c.home << " spread " << c.spread;
        EXPECT_EQ(out.left, out.right);
    }
}

// Attack Level 0: a partial that sets in rises as the running mean fills, reaching half its
// level after half the attack time. The length follows a rate set after the parameter.
TEST(Osmalith, AttackRampsOverAttackTimeAtTheCurrentRate) {
    constexpr double kRate = 22050.0;
    auto plugin = load("Osmalith");
    set(*plugin, {{kAttackTime, 0.7937005f},  // one second
                  {kAttackLevel, 0.0f},
                  {kDecayLevel, 0.0f},
                  {kDryOut, 0.0f},
                  {kWetOut, kUnityDry},
                  {kHome, 0.2f},
                  {kSpread, 0.0f}});
    plugin->suspend();
    plugin->setSampleRate(static_cast<float>(kRate));
    plugin->resume();

    const size_t onset = 11025;
    const auto input = concat(std::vector<float>(onset, 0.0f), binSine(3 * 22050, 20, 0.5f));
    const auto out = run(*plugin, input, input);
    const size_t window = 256;
    const double final = rms(out.left, input.size() - 11025, 11025);
    ASSERT_GT(final, 0.05);
    size_t half = 0;
    while (half + window < out.left.size() && rms(out.left, half, window) < 0.5 * final) half += 32;
    const double seconds = (static_cast<double>(half + window / 2) - onset - kDelay) / kRate;
    EXPECT_NEAR(seconds, 0.5, 0.05);
}

// Attack Time moved while the stream runs takes effect within a few frames: lengthened before
// a partial sets in, the partial ramps over the new time; shortened during a ramp, the partial
// stands at its full level at once.
TEST(Osmalith, AttackTimeMovedWhileStreamingTakesEffectWithinAFewFrames) {
    const auto settings = {std::pair<int, float>{kAttackLevel, 0.0f},
                           {kDecayLevel, 0.0f},
                           {kDryOut, 0.0f},
                           {kWetOut, kUnityDry},
                           {kHome, 0.2f},
                           {kSpread, 0.0f}};
    constexpr float kOneSecond = 0.7937005f;
    const size_t window = 256;

    auto lengthened = load("Osmalith");
    for (const auto& [index, value] : settings) lengthened->setParameter(index, value);
    lengthened->setParameter(kAttackTime, 0.0f);
    const size_t onset = 22050;
    const std::vector<float> silence(onset, 0.0f);
    run(*lengthened, silence, silence);
    lengthened->setParameter(kAttackTime, kOneSecond);
    const auto tone = binSine(3 * 44100, 20, 0.5f);
    const auto ramp = run(*lengthened, tone, tone).left;
    const double final = rms(ramp, ramp.size() - 11025, 11025);
    ASSERT_GT(final, 0.05);
    size_t half = 0;
    while (half + window < ramp.size() && rms(ramp, half, window) < 0.5 * final) half += 32;
    EXPECT_NEAR((static_cast<double>(half + window / 2) - kDelay) / 44100.0, 0.5, 0.05);

    auto shortened = load("Osmalith");
    for (const auto& [index, value] : settings) shortened->setParameter(index, value);
    shortened->setParameter(kAttackTime, kOneSecond);
    const size_t quarter = 11025;
    const std::vector<float> early(tone.begin(), tone.begin() + quarter);
    const std::vector<float> rest(tone.begin() + quarter, tone.end());
    run(*shortened, early, early);
    shortened->setParameter(kAttackTime, 0.0f);
    const auto after = run(*shortened, rest, rest).left;
    // 50 ms after the change has reached the output, the partial is at its full level.
    EXPECT_NEAR(dB(rms(after, kDelay + 2205, 2048) / final), 0.0, 0.5);
    EXPECT_LT(rms(after, kDelay - 3000, 2048), 0.5 * final);  // still ramping before the change
}

// With Decay Level 1 what was produced is held and halves every 10 * (Decay Time)^4 seconds
// once the input stops.
TEST(Osmalith, HeldSpectrumDecaysAtTheSetHalfLife) {
    const struct {
        float decayTime;
        float renderLevel;
        double halfLife;
    } cases[] = {{0.4728708f, 0.3f, 0.5}, {0.5623413f, 0.9f, 1.0}, {0.4728708f, 0.0f, 0.5}};
    for (const auto& c : cases) {
        auto plugin = load("Osmalith");
        set(*plugin, {{kAttackTime, 0.0f},
                      {kAttackLevel, 1.0f},
                      {kDecayLevel, 1.0f},
                      {kDecayTime, c.decayTime},
                      {kDryOut, 0.0f},
                      {kRenderLevel, c.renderLevel},
                      {kHome, 0.0f},
                      {kSpread, 0.0f}});
        const size_t end = 44100;
        const auto input = concat(binSine(end, 10, 0.5f), std::vector<float>(4 * 44100, 0.0f));
        const auto out = run(*plugin, input, input);
        // Bins held from different frames beat against each other, so the slope is fitted over
        // 2.5 s rather than read from two points.
        double st = 0, sl = 0, stt = 0, stl = 0;
        int count = 0;
        for (size_t at = end + 2 * kDelay; at < end + 2 * kDelay + 110250; at += 1024, ++count) {
            const double t = at / 44100.0, level = dB(rms(out.left, at, 4096));
            st += t, sl += level, stt += t * t, stl += t * level;
        }
        const double slope = (count * stl - st * sl) / (count * stt - st * st);
        EXPECT_NEAR(slope, -6.0206 / c.halfLife, 0.25) << "decay time " << c.decayTime;
    }
}

// A suspend and resume start the stream afresh: nothing of the resonance held before the stop
// stays to mask what follows, so a quieter note after the restart sounds exactly as it does in
// a new instance.
TEST(Osmalith, RestartSoundsAsAFreshInstance) {
    auto configure = [](const Instance& plugin) {
        set(plugin, {{kDecayLevel, 1.0f}, {kDecayTime, 0.8f}, {kDryOut, 0.0f}});
    };
    const auto loud = binSine(44100, 10, 0.8f);
    const auto quiet = binSine(44100, 10, 0.1f);
    auto fresh = load("Osmalith");
    configure(*fresh);
    const auto expected = run(*fresh, quiet, quiet);

    auto restarted = load("Osmalith");
    configure(*restarted);
    run(*restarted, loud, loud);
    restarted->suspend();
    restarted->resume();
    const auto out = run(*restarted, quiet, quiet);
    EXPECT_GT(rms(expected.left, 22050, 22050), 0.01);
    EXPECT_EQ(out.left, expected.left);
    EXPECT_EQ(out.right, expected.right);
}

// Once the input stops, the held resonance halves in the same seconds at every standard rate.
// A rate the effect does not support sounds exactly as 44100.
TEST(Osmalith, TailHalvesInTheSameSecondsAtEveryRate) {
    auto configure = [](const Instance& plugin) {
        set(plugin, {{kAttackTime, 0.0f},
                     {kAttackLevel, 1.0f},
                     {kDecayLevel, 1.0f},
                     {kDecayTime, 0.4728708f},  // a half-life of 0.5 s
                     {kDryOut, 0.0f},
                     {kHome, 0.0f},
                     {kSpread, 0.0f}});
    };
    for (double rate : {44100.0, 48000.0, 88200.0, 96000.0, 192000.0}) {
        const auto end = static_cast<size_t>(rate);
        const auto input = concat(binSine(end, 10, 0.5f), std::vector<float>(3 * end, 0.0f));
        auto plugin = load("Osmalith", static_cast<float>(rate));
        configure(*plugin);
        const auto out = run(*plugin, input, input).left;

        // Fitted over 2 s, as bins held from different frames beat against each other.
        const auto window = static_cast<size_t>(rate / 10);
        const auto step = static_cast<size_t>(rate / 40);
        double st = 0, sl = 0, stt = 0, stl = 0;
        int count = 0;
        for (size_t at = end + 2 * kDelay; at + window < end + 2 * end; at += step, ++count) {
            const double t = at / rate, level = dB(rms(out, at, window));
            st += t, sl += level, stt += t * t, stl += t * level;
        }
        const double slope = (count * stl - st * sl) / (count * stt - st * st);
        EXPECT_NEAR(slope, -6.0206 / 0.5, 0.25) << rate;
    }

    const auto input = concat(binSine(20000, 10, 0.5f), std::vector<float>(20000, 0.0f));
    auto reference = load("Osmalith");
    configure(*reference);
    const auto expected = run(*reference, input, input);
    for (float rate : {0.0f, -48000.0f, std::nanf(""), 1e12f, 12345.0f, 50000.0f, 384000.0f}) {
        auto plugin = load("Osmalith", rate);
        configure(*plugin);
        EXPECT_EQ(run(*plugin, input, input).left, expected.left) << rate;
    }
}

// The host's block size changes nothing in the output, down to the bit: blocks of any length,
// and a block longer than the size the host announced.
TEST(Osmalith, OutputDoesNotDependOnTheHostBlockSize) {
    const auto left = noise(30000, 0.5f, 3);
    const auto right = binSine(30000, 37.5, 0.5f);
    auto reference = load("Osmalith", 44100.0f, 512);
    set(*reference, {{kRenderLevel, 0.9f}, {kAttackLevel, 0.2f}});
    const auto expected = run(*reference, left, right, 512);
    for (int block : {1, 63, 64, 333, 4096, 30000}) {
        auto plugin = load("Osmalith", 44100.0f, 64);
        set(*plugin, {{kRenderLevel, 0.9f}, {kAttackLevel, 0.2f}});
        const auto out = run(*plugin, left, right, block);
        EXPECT_EQ(out.left, expected.left) << block;
        EXPECT_EQ(out.right, expected.right) << block;
    }
}

// A sample that is not finite is processed as silence. Samples near the float limit overflow
// the transform; the bins they spoil are analysed as empty, so no NaN settles in the state.
// The disturbance leaves the bins of the partial out of phase with each other (nothing
// re-aligns them), so its level differs from the clean run's, but it is there.
TEST(Osmalith, BadInputSamplesLeaveNoTrace) {
    const float inf = std::numeric_limits<float>::infinity();
    const auto clean = binSine(3 * 44100, 20, 0.3f);
    auto zeroed = clean;
    zeroed[44100] = 0.0f;
    auto reference = load("Osmalith");
    const auto expected = run(*reference, zeroed, clean);
    for (float sample : {std::nanf(""), inf, -inf}) {
        auto plugin = load("Osmalith");
        auto poisoned = clean;
        poisoned[44100] = sample;
        const auto out = run(*plugin, poisoned, clean);
        EXPECT_EQ(out.left, expected.left) << sample;
        EXPECT_EQ(out.right, expected.right) << sample;
    }

    // With no attack or decay memory the wet path is back to normal a few frames later.
    auto huge = clean;
    for (int i = 0; i < 16; ++i) huge[44100 + i] = (i & 2 ? -1 : 1) * FLT_MAX;
    const std::vector<float>* inputs[] = {&clean, &huge};
    for (const auto* input : inputs) {
        auto plugin = load("Osmalith");
        set(*plugin, {{kAttackTime, 0.0f}, {kDecayTime, 0.0f}, {kDryOut, 0.0f}});
        const auto out = run(*plugin, *input, clean);
        for (float s : out.left) ASSERT_TRUE(std::isfinite(s) && std::fabs(s) <= 1.0f);
        const double level = toneLevel(out.left, 2 * 44100, 16384, 2 * 20 * 44100.0 / 1024);
        const double cleanLevel = toneLevel(out.right, 2 * 44100, 16384, 2 * 20 * 44100.0 / 1024);
        if (input == &clean) {
            EXPECT_EQ(level, cleanLevel);
        }
        EXPECT_GT(dB(level / cleanLevel), -12.0);
    }
}

// The phase of every synthesised bin is kept within one turn, so a partial keeps its pitch
// and level through an hour of streaming.
TEST(Osmalith, PitchHoldsForAnHour) {
    constexpr float kRate = 11025.0f;
    constexpr double kCycles = 93;  // per 1024 samples
    const double doubled = 2 * kCycles * kRate / 1024;
    auto plugin = load("Osmalith", kRate, 4096);
    set(*plugin, {{kHome, 0.0f}, {kSpread, 0.0f}, {kDryOut, 0.0f}});

    const std::vector<float> period = binSine(1024, kCycles, 0.25f);
    std::vector<float> in(4096), out[2] = {std::vector<float>(4096), std::vector<float>(4096)};
    for (size_t i = 0; i < in.size(); ++i) in[i] = period[i % 1024];
    const size_t blocks = static_cast<size_t>(3600 * kRate / 4096);
    const size_t measured = 11;  // blocks, about 4 s
    std::vector<float> early, late;
    for (size_t b = 0; b < blocks; ++b) {
        float* inputs[2] = {in.data(), in.data()};
        float* outputs[2] = {out[0].data(), out[1].data()};
        plugin->processReplacing(inputs, outputs, 4096);
        if (b >= 6 && b < 6 + measured) early.insert(early.end(), out[0].begin(), out[0].end());
        if (b >= blocks - measured) late.insert(late.end(), out[0].begin(), out[0].end());
    }
    const double earlyLevel = toneLevel(early, 0, early.size(), doubled, kRate);
    const double lateLevel = toneLevel(late, 0, late.size(), doubled, kRate);
    ASSERT_GT(earlyLevel, 0.01);
    EXPECT_NEAR(dB(lateLevel / earlyLevel), 0.0, 0.5);
}

// Decaying tails pass through the denormal range; none of it reaches the output.
TEST(Osmalith, NoDenormalReachesTheOutput) {
    auto plugin = load("Osmalith");
    set(*plugin, {{kDecayTime, 0.4f}, {kDecayLevel, 1.0f}, {kAttackLevel, 1.0f}, {kDryOut, 0.0f}});
    const auto input = concat(binSine(44100, 10, 0.25f), std::vector<float>(60 * 44100, 0.0f));
    const auto out = run(*plugin, input, input, 4096);
    size_t denormal = 0, audible = 0;
    for (float s : out.left) {
        denormal += s != 0.0f && std::fabs(s) < FLT_MIN;
        audible += std::fabs(s) > 1e-30f;
    }
    EXPECT_EQ(denormal, 0u);
    // The tail falls 23.5 dB a second: past 1e-30 after about 25 s, into the denormal range
    // (below 1.2e-38) some 7 s later, unless flushed.
    EXPECT_GT(audible, 20u * 44100);
}

// Values a host should not send are refused or held to 0..1, and the audio stays bounded.
TEST(Osmalith, OutOfRangeParameterValuesAreHeld) {
    const float inf = std::numeric_limits<float>::infinity();
    const auto input = binSine(11025, 10, 0.5f);
    for (int index = 0; index < 10; ++index) {
        auto plugin = load("Osmalith");
        for (float bad : {std::nanf(""), inf, -inf, -1.0f, 2.0f, 1e30f}) {
            plugin->setParameter(index, bad);
            const float stored = plugin->getParameter(index);
            EXPECT_TRUE(stored >= 0.0f && stored <= 1.0f) << index << " " << bad;
            EXPECT_LE(plugin->parameterDisplay(index).size(), 8u) << index << " " << bad;
            const auto out = run(*plugin, input, input);
            for (float s : out.left)
                ASSERT_TRUE(std::isfinite(s) && std::fabs(s) <= 1.0f) << index << " " << bad;
        }
    }
}
