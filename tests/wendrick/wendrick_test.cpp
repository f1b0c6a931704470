// Wendrick as a host sees it: identity, parameter texts, programs, reported delay and the
// stream restarts that a new overlap or groove count brings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "effects/wendrick/wendrick.h"
#include "tests/support/test_support.h"

using namespace quelvar::test;

namespace {

using namespace QuelvarEffects::Wendrick;  // the parameter indices
constexpr int kDelay = 1024;

// Runs `signal` on both channels in the instance's blocks and returns the left output.
std::vector<float> runMono(const quelvar::host::Instance& instance,
                           const std::vector<float>& signal, int block = 512) {
    return run(instance, signal, signal, block).left;
}

// The input as the dry path alone gives it back: delayed by 1024 samples and scaled.
void expectDryOnly(const std::vector<float>& out, const std::vector<float>& in, float gain,
                   size_t from, size_t silentUntil, const std::string& what) {
    for (size_t i = from; i < out.size(); ++i) {
        float expected = 0.0f;
        if (i >= silentUntil) expected = std::fmax(-1.0f, std::fmin(1.0f, gain * in[i - kDelay]));
        ASSERT_EQ(out[i], expected) << what << " at " << i;
    }
}

}  // namespace

TEST(Wendrick, IdentityNamesAndLabels) {
    auto plugin = load("Wendrick");
    expectIdentity(*plugin, "Wendrick");
    EXPECT_EQ(plugin->initialDelay(), 768);

    const char* names[] = {"Render Level",  "Num Grooves", "Range",
                           "Speed",         "Pitch Bias",  "Volume Bias",
                           "Loudest Pitch", "Dry Out Lvl", "Wet Out Lvl"};
    const char* labels[] = {"", "", "st", "Hz", "", "", "%", "Db", "Db"};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(plugin->parameterName(i), names[i]);
        EXPECT_EQ(plugin->parameterLabel(i), labels[i]);
    }

    // Indices outside the table write an empty text, whatever the host's buffer held.
    for (int index : {-1, -1000, 9, 1000}) {
        for (int opcode : {vst::effGetParamName, vst::effGetParamLabel, vst::effGetParamDisplay}) {
            char buffer[64];
            std::memset(buffer, 0xFF, sizeof buffer);
            plugin->dispatch(opcode, index, 0, buffer);
            EXPECT_EQ(buffer[0], 0) << "opcode " << opcode << " index " << index;
        }
    }
}

TEST(Wendrick, DisplayTexts) {
    const struct {
        int index;
        float value;
        const char* text;
    } cases[] = {
        // The display multiplies by 3.99 while the overlap thresholds are quarters.
        {kRenderLevel, 0.0f, "1"},     {kRenderLevel, 0.2505f, "1"}, {kRenderLevel, 0.3f, "2"},
        {kRenderLevel, 0.5f, "2"},     {kRenderLevel, 0.9f, "4"},    {kRenderLevel, 1.0f, "4"},
        {kNumGrooves, 0.0f, "2"},      {kNumGrooves, 0.0625f, "3"},  {kNumGrooves, 0.25f, "4"},
        {kNumGrooves, 1.0f, "10"},     {kRange, 0.0f, "0"},          {kRange, 0.3f, "14.4"},
        {kRange, 0.5f, "24"},          {kRange, 1.0f, "48"},         {kSpeed, 0.0f, "-20"},
        {kSpeed, 0.3f, "-0.297"},      {kSpeed, 0.5f, "0"},          {kSpeed, 0.7f, "0.297"},
        {kSpeed, 0.8f, "1.243"},       {kSpeed, 1.0f, "20"},         {kPitchBias, 0.0f, "-1"},
        {kPitchBias, 0.5f, "0"},       {kPitchBias, 0.75f, "0.5"},   {kVolumeBias, 1.0f, "1"},
        {kVolumeBias, 0.25f, "-0.5"},  {kLoudestPitch, 0.0f, "10"},  {kLoudestPitch, 0.5f, "50"},
        {kLoudestPitch, 1.0f, "90"},   {kDryOut, 0.0f, "-oo"},       {kDryOut, 0.5f, "-4.44"},
        {kWetOut, 0.8333333f, "0.00"}, {kWetOut, 1.0f, "1.58"},
    };
    auto plugin = load("Wendrick");
    for (const auto& c : cases) {
        plugin->setParameter(c.index, c.value);
        EXPECT_EQ(plugin->getParameter(c.index), c.value);
        EXPECT_EQ(plugin->parameterDisplay(c.index), c.text) << c.index << " at " << c.value;
    }
}

TEST(Wendrick, ProgramsAreNumberedInitAndKeepTheirOwnValues) {
    auto plugin = load("Wendrick");
    const auto names = plugin->programNames();
    ASSERT_EQ(names.size(), 16u);
    for (int p = 0; p < 16; ++p) EXPECT_EQ(names[p], "Init " + std::to_string(p + 1));

    const float defaults[] = {0.3f, 0.25f, 0.5f, 0.7f, 0.5f, 0.5f, 0.5f, 0.0f, 0.8333333f};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(plugin->getParameter(i), defaults[i]) << i;

    plugin->setParameter(kSpeed, 0.9f);
    plugin->setParameter(kRenderLevel, 0.8f);
    plugin->setProgram(2);
    EXPECT_EQ(plugin->getParameter(kSpeed), 0.7f);
    EXPECT_EQ(plugin->getParameter(kRenderLevel), 0.3f);
    EXPECT_EQ(plugin->initialDelay(), 768);
    plugin->setProgram(0);
    EXPECT_EQ(plugin->getParameter(kSpeed), 0.9f);
    EXPECT_EQ(plugin->initialDelay(), 960);

    // Names are cut to what the record holds; the plain "Init" shows its number again.
    plugin->setProgramName(std::string(100, 'x'));
    EXPECT_EQ(plugin->programName(), std::string(23, 'x'));
    plugin->setProgram(2);
    EXPECT_EQ(plugin->programName(), "Init 3");
    plugin->setProgramName("Glide");
    EXPECT_EQ(plugin->programName(), "Glide");
    plugin->setProgramName("Init");
    EXPECT_EQ(plugin->programName(), "Init 3");

    // Program numbers the host should never send change nothing.
    for (int bad : {-1, -1000, 16, 1000}) {
        plugin->setProgram(bad);
        EXPECT_EQ(plugin->program(), 2);
        EXPECT_EQ(plugin->getParameter(kSpeed), 0.7f);
    }
}

// The host reads the delay when it is told that it changed: the new figure must already be in
// place, and nothing is sent while the instance is being built.
TEST(Wendrick, ReportedDelayIsStoredBeforeTheHostIsTold) {
    auto plugin = load("Wendrick");
    EXPECT_TRUE(plugin->events().delayAtIoChanged.empty());

    const struct {
        float renderLevel;
        int delay;
    } levels[] = {{0.2499f, 512}, {0.25f, 768}, {0.5f, 896}, {0.7499f, 896},
                  {0.75f, 960},   {1.0f, 960},  {0.0f, 512}};
    std::vector<int32_t> expectedEvents;
    for (const auto& level : levels) {
        plugin->setParameter(kRenderLevel, level.renderLevel);
        EXPECT_EQ(plugin->initialDelay(), level.delay) << level.renderLevel;
        expectedEvents.push_back(level.delay);
    }
    EXPECT_EQ(plugin->events().delayAtIoChanged, expectedEvents);

    // The same value again tells the host nothing.
    plugin->setParameter(kRenderLevel, 0.0f);
    EXPECT_EQ(plugin->events().delayAtIoChanged.size(), expectedEvents.size());

    // While streaming, too, the host is told only once the new delay is stored.
    const auto signal = binSine(4096, 20, 0.2f);
    runMono(*plugin, signal);
    plugin->setParameter(kRenderLevel, 0.6f);
    EXPECT_EQ(plugin->events().delayAtIoChanged.back(), 896);
    runMono(*plugin, signal);
    EXPECT_EQ(plugin->initialDelay(), 896);
    plugin->suspend();
    EXPECT_EQ(plugin->initialDelay(), 896);
}

// The signal path is 1024 samples long at every Render Level, whatever delay is reported.
TEST(Wendrick, DryPathIsTheInputDelayedBy1024AtEveryRenderLevel) {
    auto input = noise(5000, 0.9f);
    for (float renderLevel : {0.0f, 0.3f, 0.6f, 1.0f}) {
        for (float dry : {0.5f, 1.0f}) {
            auto plugin = load("Wendrick");
            plugin->setParameter(kRenderLevel, renderLevel);
            plugin->setParameter(kWetOut, 0.0f);
            plugin->setParameter(kDryOut, dry);
            const auto out = runMono(*plugin, input);
            expectDryOnly(out, input, 1.2f * dry, 0, kDelay,
                          "render " + std::to_string(renderLevel) + " dry " + std::to_string(dry));
        }
    }
}

// A new overlap count, or a new groove count, restarts the stream at the next block: the dry
// path is silent for 1024 samples. Values that keep both counts change nothing.
TEST(Wendrick, ReconfigurationRestartsTheStreamAtTheNextBlock) {
    const struct {
        int index;
        float value;
        bool restarts;
    } cases[] = {
        {kRenderLevel, 0.3f, false}, {kRenderLevel, 0.45f, false}, {kRenderLevel, 0.8f, true},
        {kNumGrooves, 0.25f, false}, {kNumGrooves, 0.3f, false},   {kNumGrooves, 0.5f, true},
    };
    const auto input = noise(8192, 0.5f, 3);
    for (const auto& c : cases) {
        auto plugin = load("Wendrick");
        plugin->setParameter(kWetOut, 0.0f);
        plugin->setParameter(kDryOut, 0.5f);
        std::vector<float> out(input.size());
        float* in[2] = {const_cast<float*>(input.data()), const_cast<float*>(input.data())};
        std::vector<float> right(input.size());
        const int32_t change = 3000;  // not a frame boundary
        float* first[2] = {out.data(), right.data()};
        plugin->processReplacing(in, first, change);
        plugin->setParameter(c.index, c.value);
        float* restIn[2] = {in[0] + change, in[1] + change};
        float* rest[2] = {out.data() + change, right.data() + change};
        plugin->processReplacing(restIn, rest, static_cast<int32_t>(input.size()) - change);

        const std::string what = std::to_string(c.index) + " to " + std::to_string(c.value);
        if (c.restarts) {
            // Restarted: silent for 1024 samples, then the input from the change on.
            for (size_t i = change; i < change + kDelay; ++i)
                ASSERT_EQ(out[i], 0.0f) << what << " " << i;
            for (size_t i = change + kDelay; i < out.size(); ++i)
                ASSERT_EQ(out[i], 0.6f * input[i - kDelay]) << what << " " << i;
        } else {
            expectDryOnly(out, input, 0.6f, 0, kDelay, what);
        }
    }
}

TEST(Wendrick, OutOfRangeParameterValuesAreHeldOrRefused) {
    const float hostile[] = {std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(),
                             -1.0f,
                             2.0f,
                             1e30f};
    for (int index = 0; index < 9; ++index) {
        auto plugin = load("Wendrick");
        for (float value : hostile) {
            const float before = plugin->getParameter(index);
            plugin->setParameter(index, value);
            const float after = plugin->getParameter(index);
            EXPECT_TRUE(after >= 0.0f && after <= 1.0f) << index << " " << value;
            if (!std::isfinite(value)) {
                EXPECT_EQ(after, before) << index << " " << value;
            }
            EXPECT_LE(plugin->parameterDisplay(index).size(), 8u) << index << " " << value;
        }
    }
}
