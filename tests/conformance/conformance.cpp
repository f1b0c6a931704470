/*
 * Shared helpers for the conformance suites: a gtest name for each plug-in, the list of effects
 * whose output is clamped, a fixed stereo test signal, and checks of output audio. Outputs can be
 * compared bit for bit, and the first differing index or first bad sample is reported as text. A
 * signal can also be fed through an instance in host-sized blocks, and every parameter value read
 * back. Nothing here keeps state between calls except the constant product set.
 */
#include "tests/conformance/conformance.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

namespace quelvar {
namespace conformance {

std::string productName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

bool clampsOutput(const std::string& product) {
    // Built once on first call; any product not listed only has to give finite output.
    static const std::set<std::string> clamping = {"Brasquel", "Osmalith", "Tarnwick", "Wendrick"};
    return clamping.count(product) != 0;
}

// The same seed always gives the same signal; the right channel's hiss uses seed + 1, so the two
// channels' noise differs.
test::Stereo testSignal(size_t frames, unsigned seed) {
    test::Stereo signal{std::vector<float>(frames, 0.0f), std::vector<float>(frames, 0.0f)};
    const auto hissLeft = test::noise(frames, 0.05f, seed);
    const auto hissRight = test::noise(frames, 0.05f, seed + 1);
    const auto low = test::binSine(frames, 7.3, 0.25f);
    const auto mid = test::binSine(frames, 41.0, 0.15f);
    const auto high = test::binSine(frames, 188.6, 0.1f);
    // Left carries the low and high tones, right the mid tone with the low tone at half level and
    // inverted, so neither channel is a copy of the other.
    for (size_t i = 0; i < frames; ++i) {
        signal.left[i] = low[i] + high[i] + hissLeft[i];
        signal.right[i] = mid[i] - 0.5f * low[i] + hissRight[i];
    }
    return signal;
}

bool same(const test::Stereo& a, const test::Stereo& b) {
    return a.left == b.left && a.right == b.right;
}

std::string firstDifference(const test::Stereo& a, const test::Stereo& b) {
    // Steps through a's length and checks both channels at each index.
    for (size_t i = 0; i < a.left.size(); ++i)
        if (a.left[i] != b.left[i] || a.right[i] != b.right[i])
            return "first difference at sample " + std::to_string(i);
    return "";
}

std::string badSample(const test::Stereo& output, bool clamped) {
    const std::vector<float>* channels[] = {&output.left, &output.right};
    for (int c = 0; c < 2; ++c) {
        const auto& samples = *channels[c];
        for (size_t i = 0; i < samples.size(); ++i) {
            const float x = samples[i];
            const char* fault = nullptr;
            // Non-finite is tested first, so NaN or infinity never reaches the denormal or
            // full-scale checks, and each sample gets at most one fault.
            if (!std::isfinite(x))
                fault = "not finite";
            else if (std::fpclassify(x) == FP_SUBNORMAL)
                fault = "denormal";
            else if (clamped && std::fabs(x) > 1.0f)
                fault = "beyond full scale";
            if (fault) {
                std::ostringstream text;
                text << (c ? "right" : "left") << " sample " << i << " is " << fault << " (" << x
                     << ")";
                return text.str();
            }
        }
    }
    return "";
}

test::Stereo runInBlocks(const host::Instance& instance, const test::Stereo& input,
                         const std::vector<int32_t>& lengths) {
    const size_t frames = input.left.size();
    test::Stereo output{std::vector<float>(frames), std::vector<float>(frames)};
    size_t done = 0;
    // Block lengths repeat via call % size; with lengths {64, 100} and 300 frames the calls get
    // 64, 100, 64, then min(100, 72) = 72.
    for (size_t call = 0; done < frames; ++call) {
        const auto length = static_cast<int32_t>(
            std::min<size_t>(static_cast<size_t>(lengths[call % lengths.size()]), frames - done));
        // processReplacing takes float**, so the read-only input is cast.
        float* in[2] = {const_cast<float*>(input.left.data() + done),
                        const_cast<float*>(input.right.data() + done)};
        float* out[2] = {output.left.data() + done, output.right.data() + done};
        instance.processReplacing(in, out, length);
        done += static_cast<size_t>(std::max(length, 0));
    }
    return output;
}

std::vector<float> parameterValues(const host::Instance& instance) {
    std::vector<float> values;
    // Reads in index order, so each position in the vector is that parameter's index.
    for (int32_t i = 0; i < instance.numParams(); ++i) values.push_back(instance.getParameter(i));
    return values;
}

}  // namespace conformance
}  // namespace quelvar
