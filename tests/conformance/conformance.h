// What the host conformance suite shares: the parametrisation over every built plug-in, a test
// signal, and the checks a validator makes of output audio.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace quelvar {
namespace conformance {

// One test per built plug-in; the parameter is the product name ("Brasquel").
class PluginTest : public ::testing::TestWithParam<std::string> {
protected:
    const std::string& product() const { return GetParam(); }
    test::LoadedPlugin fresh(float rate = 44100.0f, int blockSize = 512) const {
        return test::load(product(), rate, blockSize);
    }
};

std::string productName(const ::testing::TestParamInfo<std::string>& info);

// Our effects whose output stage holds every sample to -1..1; the others only promise finite
// output.
bool clampsOutput(const std::string& product);

// Two unrelated channels of tones and noise at a moderate level, so every effect has partials
// to work on and a noise floor between them.
test::Stereo testSignal(size_t frames, unsigned seed = 7);

// Empty when every sample is finite, not denormal and, for a clamping effect, within -1..1;
// otherwise a description of the first bad sample.
std::string badSample(const test::Stereo& output, bool clamped);

// Whether two outputs are the same to the bit, and where they first part, for a readable failure
// (empty when they do not).
bool same(const test::Stereo& a, const test::Stereo& b);
std::string firstDifference(const test::Stereo& a, const test::Stereo& b);

// Runs the signal through the instance in host blocks whose lengths cycle through `lengths`.
test::Stereo runInBlocks(const host::Instance& instance, const test::Stereo& input,
                         const std::vector<int32_t>& lengths);

// Every parameter's value, as getParameter reports it.
std::vector<float> parameterValues(const host::Instance& instance);

}  // namespace conformance
}  // namespace quelvar

#define QUELVAR_FOR_EVERY_PLUGIN(Suite)                                               \
    GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Suite);                             \
    INSTANTIATE_TEST_SUITE_P(Built, Suite, ::testing::ValuesIn(test::builtPlugins()), \
                             quelvar::conformance::productName)
