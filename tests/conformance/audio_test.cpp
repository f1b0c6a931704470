// Audio through every built plug-in as hosts really deliver it: any rate and block size, blocks
// longer than announced, empty blocks, in-place buffers, automation between blocks, bad samples,
// and suspend and resume in the middle of a stream.
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "tests/conformance/conformance.h"

using namespace quelvar;
using namespace quelvar::conformance;

class Audio : public PluginTest {
protected:
    void expectBlockIndependence(const std::function<void(const host::Instance&)>& configure,
                                 unsigned setting) const;
};

TEST_P(Audio, EveryRateAndBlockSizeGivesCleanOutput) {
    for (float rate : {44100.0f, 48000.0f, 96000.0f}) {
        const auto input = testSignal(static_cast<size_t>(rate / 2));
        for (int32_t block : {1, 64, 333, 512, 1024, 4096}) {
            auto plugin = fresh(rate, block);
            const auto output = test::run(*plugin, input.left, input.right, block);
            EXPECT_EQ(badSample(output, clampsOutput(product())), "")
                << rate << " Hz, block " << block;
        }
    }
}

// The host's block size is a delivery detail: at a fixed setting the stream must come out
// the same however it is cut, including blocks far longer than the size the host announced.
// Checked at the effect's defaults and at one arbitrary setting of every parameter.
TEST_P(Audio, OutputDoesNotDependOnHostBlocks) {
    for (unsigned setting : {0u, 5u}) {
        auto configure = [setting](const host::Instance& effect) {
            std::mt19937 random(setting);
            std::uniform_real_distribution<float> unit(0.0f, 1.0f);
            if (setting)
                for (int32_t i = 0; i < effect.numParams(); ++i)
                    effect.setParameter(i, unit(random));
        };
        expectBlockIndependence(configure, setting);
    }
}

void Audio::expectBlockIndependence(const std::function<void(const host::Instance&)>& configure,
                                    unsigned setting) const {
    const auto input = testSignal(3 * 44100);
    auto plugin = fresh(44100.0f, 512);
    configure(*plugin);
    const auto reference = test::run(*plugin, input.left, input.right, 512);

    const struct {
        int32_t announced;
        std::vector<int32_t> lengths;
    } cases[] = {
        {64, {64}},
        {333, {333}},
        {4096, {4096}},
        {64, {8192}},
        {1, {8192}},
        {512, {1, 511, 7, 300, 512, 0, 64}},
        {4096, {1000, 3000, 96}},
    };
    for (const auto& c : cases) {
        auto other = fresh(44100.0f, c.announced);
        configure(*other);
        const auto output = runInBlocks(*other, input, c.lengths);
        EXPECT_TRUE(same(output, reference))
            << "setting " << setting << ", announced " << c.announced << ", first length "
            << c.lengths[0] << ": " << firstDifference(output, reference);
    }
}

// Every parameter moved to a random value every 32 samples, on the audio thread between
// blocks, as dense automation arrives.
TEST_P(Audio, RandomAutomationEvery32Samples) {
    const auto input = testSignal(2 * 44100);
    for (unsigned seed : {1u, 2u}) {
        auto plugin = fresh();
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        test::Stereo output{std::vector<float>(input.left.size()),
                            std::vector<float>(input.left.size())};
        for (size_t done = 0; done < input.left.size(); done += 32) {
            for (int32_t i = 0; i < plugin->numParams(); ++i) plugin->setParameter(i, unit(random));
            const int64_t length = std::min<int64_t>(32, input.left.size() - done);
            plugin->processStereo(input.left.data() + done, input.right.data() + done,
                                  output.left.data() + done, output.right.data() + done, length,
                                  32);
        }
        EXPECT_EQ(badSample(output, clampsOutput(product())), "") << "seed " << seed;
    }
}

// Hosts may hand the same buffers as input and output.
TEST_P(Audio, InPlaceBuffersGiveTheSameOutput) {
    const auto input = testSignal(2 * 44100);
    for (int32_t block : {512, 333}) {
        auto separate = fresh(44100.0f, block);
        auto inPlace = fresh(44100.0f, block);
        const auto expected = test::run(*separate, input.left, input.right, block);
        test::Stereo buffers = input;
        for (size_t done = 0; done < buffers.left.size(); done += block) {
            const auto length =
                static_cast<int32_t>(std::min<size_t>(block, buffers.left.size() - done));
            float* io[2] = {buffers.left.data() + done, buffers.right.data() + done};
            inPlace->processReplacing(io, io, length);
        }
        EXPECT_TRUE(same(buffers, expected))
            << "block " << block << ": " << firstDifference(buffers, expected);
    }
}

// A non-finite input sample is processed as silence: the output is exactly that of the same
// signal with a 0 in its place, and the instance is not harmed for later audio.
TEST_P(Audio, NonFiniteInputIsProcessedAsSilence) {
    const float inf = std::numeric_limits<float>::infinity();
    for (float bad : {std::nanf(""), inf, -inf}) {
        auto input = testSignal(44100);
        auto zeroed = input;
        for (size_t at : {100u, 5000u, 5001u, 20000u}) {
            input.left[at] = bad;
            zeroed.left[at] = 0.0f;
        }
        for (size_t at = 30000; at < 30600; ++at) {  // a whole run of them in both channels
            input.left[at] = input.right[at] = bad;
            zeroed.left[at] = zeroed.right[at] = 0.0f;
        }
        auto plugin = fresh();
        auto reference = fresh();
        const auto output = test::run(*plugin, input.left, input.right);
        const auto expected = test::run(*reference, zeroed.left, zeroed.right);
        EXPECT_EQ(badSample(output, clampsOutput(product())), "") << bad;
        EXPECT_TRUE(same(output, expected)) << bad << ": " << firstDifference(output, expected);
    }
}

// Huge finite samples and denormal ones: nothing that is not a plain finite number comes out,
// and a clamping effect stays within full scale.
TEST_P(Audio, ExtremeAndDenormalInputGivesCleanOutput) {
    const float tiny = std::numeric_limits<float>::denorm_min();
    const struct {
        const char* what;
        float value;
        size_t every;  // every n-th sample takes the value
    } cases[] = {
        {"single 1e20", 1e20f, 30011},
        {"single -1e20", -1e20f, 9973},
        {"all denormal", tiny * 1000, 1},
        {"half denormal", -tiny * 7, 2},
        {"loud 40", 40.0f, 1},
    };
    for (const auto& c : cases) {
        auto input = testSignal(44100);
        for (size_t i = 0; i < input.left.size(); i += c.every)
            input.left[i] = input.right[i] = c.value;
        auto plugin = fresh();
        const auto output = test::run(*plugin, input.left, input.right);
        EXPECT_EQ(badSample(output, clampsOutput(product())), "") << c.what;
    }
    // Whatever decays in the effect after the input stops (resonances, filter tails, overlap
    // sums) must reach exact zero rather than linger as denormals.
    auto plugin = fresh();
    const auto loud = testSignal(44100);
    const std::vector<float> silence(15 * 44100, 0.0f);
    EXPECT_EQ(badSample(test::run(*plugin, loud.left, loud.right), clampsOutput(product())), "");
    EXPECT_EQ(badSample(test::run(*plugin, silence, silence), clampsOutput(product())), "");
}

// The effect may flush denormals while it runs, but the host's own arithmetic after the call
// must be as the host left it.
TEST_P(Audio, HostFloatingPointModeIsRestored) {
    auto plugin = fresh();
    const auto input = testSignal(4096);
    test::run(*plugin, input.left, input.right);
    test::Stereo sum{std::vector<float>(4096), std::vector<float>(4096)};
    float* in[2] = {const_cast<float*>(input.left.data()), const_cast<float*>(input.right.data())};
    float* out[2] = {sum.left.data(), sum.right.data()};
    plugin->processAccumulating(in, out, 4096);
    volatile float small = 1e-30f;
    volatile float scale = 1e-10f;
    EXPECT_EQ(std::fpclassify(small * scale), FP_SUBNORMAL) << "denormals still flushed";
    volatile float denormal = std::numeric_limits<float>::denorm_min();
    EXPECT_NE(denormal * 2.0f, 0.0f) << "denormal inputs still read as zero";
}

// Empty and negative blocks are no blocks: nothing is written and the stream continues as if
// they had never come. Missing channel buffers are refused the same way.
TEST_P(Audio, EmptyNegativeAndMissingBlocksWriteNothing) {
    const auto input = testSignal(8192);
    auto plugin = fresh();
    auto reference = fresh();
    std::vector<float> sentinelLeft(512, 7.0f), sentinelRight(512, 7.0f);
    float* out[2] = {sentinelLeft.data(), sentinelRight.data()};
    float* in[2] = {const_cast<float*>(input.left.data()), const_cast<float*>(input.right.data())};
    float* halfIn[2] = {in[0], nullptr};
    for (int32_t frames : {0, -1, -512, INT_MIN}) plugin->processReplacing(in, out, frames);
    plugin->processReplacing(nullptr, out, 512);
    plugin->processReplacing(halfIn, out, 512);
    plugin->processAccumulating(in, out, 0);
    plugin->processAccumulating(in, out, -64);
    const std::vector<float> untouched(512, 7.0f);
    EXPECT_EQ(sentinelLeft, untouched);
    EXPECT_EQ(sentinelRight, untouched);

    const auto output = test::run(*plugin, input.left, input.right);
    const auto expected = test::run(*reference, input.left, input.right);
    EXPECT_TRUE(same(output, expected)) << firstDifference(output, expected);
}

// The old accumulating call adds the effect's output to what the host's buffers hold.
TEST_P(Audio, AccumulatingProcessAddsToTheOutput) {
    const auto input = testSignal(3 * 4096);
    for (int32_t block : {512, 1000}) {
        auto accumulating = fresh(44100.0f, block);
        auto replacing = fresh(44100.0f, block);
        const auto processed = test::run(*replacing, input.left, input.right, block);
        test::Stereo sum{std::vector<float>(input.left.size(), 0.25f),
                         std::vector<float>(input.left.size(), -0.5f)};
        for (size_t done = 0; done < input.left.size(); done += block) {
            const auto length =
                static_cast<int32_t>(std::min<size_t>(block, input.left.size() - done));
            float* in[2] = {const_cast<float*>(input.left.data() + done),
                            const_cast<float*>(input.right.data() + done)};
            float* out[2] = {sum.left.data() + done, sum.right.data() + done};
            accumulating->processAccumulating(in, out, length);
        }
        for (size_t i = 0; i < input.left.size(); ++i) {
            ASSERT_EQ(sum.left[i], 0.25f + processed.left[i])
                << "block " << block << " sample " << i;
            ASSERT_EQ(sum.right[i], -0.5f + processed.right[i])
                << "block " << block << " sample " << i;
        }
    }
}

// Hosts suspend and resume around transport stops and setting changes, sometimes with a new
// rate and block size in between, sometimes twice in a row.
TEST_P(Audio, SuspendAndResumeMidStream) {
    const auto input = testSignal(44100);
    auto plugin = fresh();
    const bool clamped = clampsOutput(product());
    EXPECT_EQ(badSample(test::run(*plugin, input.left, input.right), clamped), "");
    plugin->suspend();
    plugin->setSampleRate(96000.0f);
    plugin->setBlockSize(256);
    plugin->resume();
    EXPECT_EQ(badSample(test::run(*plugin, input.left, input.right, 256), clamped), "");
    plugin->suspend();
    plugin->suspend();
    plugin->resume();
    plugin->resume();
    EXPECT_EQ(badSample(test::run(*plugin, input.left, input.right, 700), clamped), "");
}

QUELVAR_FOR_EVERY_PLUGIN(Audio);
