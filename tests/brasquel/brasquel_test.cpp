// Brasquel through the interface a host uses: the .so, its dispatcher and processReplacing.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <complex>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

using namespace quelvar::test;

namespace {

constexpr int kDepth = 0;
constexpr int kWidth = 1;
constexpr int kDelay = 1024;

std::vector<float> tones(size_t frames) {
    std::vector<float> signal(frames, 0.0f);
    const double cycles[] = {5, 23, 61, 140};
    for (double c : cycles) {
        const auto tone = binSine(frames, c, 0.1f);
        for (size_t i = 0; i < frames; ++i) signal[i] += tone[i];
    }
    return signal;
}

// Magnitude of one bin of a 1024-sample stretch starting at `start`.
double binMagnitude(const std::vector<float>& signal, size_t start, int bin) {
    std::complex<double> sum = 0.0;
    for (int n = 0; n < 1024; ++n)
        sum += static_cast<double>(signal[start + n]) *
               std::polar(1.0, -2.0 * M_PI * bin * n / 1024.0);
    return std::abs(sum);
}

// A signal that repeats every 1024 samples gives every frame the same magnitudes, so in the
// steady state each of its tones comes out scaled by its bin's gain and nothing else.
struct Partial {
    int bin;
    float amplitude;
};

// Each partial's gain by the smoothing rule, worked out in double precision: the moving
// average over the bins k + h - N + 1 .. k + h that lie within 1..511, divided by how many that
// are; the mix toward it or away from it; the frame scaled so its largest magnitude stays.
std::vector<double> expectedGains(const std::vector<Partial>& partials, float depth, float width) {
    const int N = static_cast<int>((width * width) * (width * width) * 1022.0f) + 2;
    const int h = N / 2;
    const double F = 2.0 * depth - 1.0;
    std::vector<double> m(512, 0.0), s(512, 0.0), newM(512, 0.0);
    for (const Partial& p : partials) m[p.bin] = 512.0 * p.amplitude;
    for (int k = 1; k <= 511; ++k) {
        const int first = std::max(k + h - N + 1, 1), last = std::min(k + h, 511);
        for (int j = first; j <= last; ++j) s[k] += m[j];
        s[k] /= last - first + 1;
    }
    double M = 0.0;
    for (int k = 1; k <= 511; ++k) M = std::max(M, s[k] < 1e-4 ? 0.0 : m[k] / s[k]);
    const double g = F >= 0.0 ? 1.0 - F : 1.0 / ((F + 1.0) - M * F);
    for (int k = 1; k <= 511; ++k) newM[k] = std::max(0.0, g * m[k] + F * s[k]);
    const double inMax = *std::max_element(m.begin(), m.end());
    const double outMax = *std::max_element(newM.begin(), newM.end());
    std::vector<double> gains;
    for (const Partial& p : partials) gains.push_back(inMax * newM[p.bin] / (outMax * m[p.bin]));
    return gains;
}

// Amplitude of the bin-centred tone `bin` in a whole number of 1024-sample periods.
double toneAmplitude(const std::vector<float>& signal, size_t start, size_t length, int bin) {
    std::complex<double> sum = 0.0;
    for (size_t n = 0; n < length; ++n)
        sum += static_cast<double>(signal[start + n]) *
               std::polar(1.0, -2.0 * M_PI * bin * static_cast<double>(n) / 1024.0);
    return 2.0 * std::abs(sum) / length;
}

}  // namespace

TEST(Brasquel, IdentityAsHostsSeeIt) {
    auto plugin = load("Brasquel");
    expectIdentity(*plugin, "Brasquel");
    EXPECT_EQ(plugin->initialDelay(), 512);
    EXPECT_EQ(plugin->parameterName(kDepth), "Depth");
    EXPECT_EQ(plugin->parameterLabel(kDepth), "%");
    EXPECT_EQ(plugin->parameterName(kWidth), "Width");
    EXPECT_EQ(plugin->parameterLabel(kWidth), "bands");
}

TEST(Brasquel, DisplayTexts) {
    auto plugin = load("Brasquel");
    const struct {
        int index;
        float value;
        const char* text;
    } cases[] = {
        {kDepth, 0.0f, "-100"}, {kDepth, 0.3f, "-39"}, {kDepth, 0.495f, "0"},  {kDepth, 0.5f, "0"},
        {kDepth, 0.9f, "79"},   {kDepth, 1.0f, "100"}, {kWidth, 0.0f, "2"},    {kWidth, 0.25f, "5"},
        {kWidth, 0.5f, "65"},   {kWidth, 0.9f, "672"}, {kWidth, 1.0f, "1024"},
    };
    for (const auto& c : cases) {
        plugin->setParameter(c.index, c.value);
        EXPECT_EQ(plugin->getParameter(c.index), c.value);
        EXPECT_EQ(plugin->parameterDisplay(c.index), c.text) << c.index << " at " << c.value;
    }
}

TEST(Brasquel, ProgramsStartAsNumberedInitAndKeepTheirOwnValues) {
    auto plugin = load("Brasquel");
    const auto names = plugin->programNames();
    ASSERT_EQ(names.size(), 16u);
    for (int p = 0; p < 16; ++p) EXPECT_EQ(names[p], "Init " + std::to_string(p + 1));

    plugin->setParameter(kWidth, 0.9f);
    plugin->setProgram(5);
    plugin->setParameter(kDepth, 0.2f);
    EXPECT_EQ(plugin->getParameter(kWidth), 0.5f);
    plugin->setProgram(0);
    EXPECT_EQ(plugin->getParameter(kWidth), 0.9f);
    EXPECT_EQ(plugin->getParameter(kDepth), 0.5f);
    plugin->setProgram(5);
    EXPECT_EQ(plugin->getParameter(kDepth), 0.2f);

    plugin->setProgramName("Bright");
    EXPECT_EQ(plugin->programName(), "Bright");
}

TEST(Brasquel, DepthHalfPassesTheInputDelayedByOneFrame) {
    const auto input = tones(44100);
    for (float width : {0.0f, 0.25f, 0.5f, 1.0f}) {
        auto plugin = load("Brasquel");
        plugin->setParameter(kWidth, width);
        const auto out = run(*plugin, input, input);
        double worst = 0.0;
        for (size_t i = 2 * kDelay; i < input.size(); ++i)
            worst =
                std::max(worst, static_cast<double>(std::fabs(out.left[i] - input[i - kDelay])));
        EXPECT_LT(worst, 1e-5) << "width " << width;
        EXPECT_EQ(out.left, out.right);
    }
}

// Between the extremes each tone takes the gain the smoothing rule gives it, near the edges
// of the spectrum too, where the average spans fewer bins: toward noise the tones meet their
// neighbours' average, toward tones the quieter ones give way to the loudest.
TEST(Brasquel, IntermediateDepthAndWidthGiveEachToneItsGain) {
    const std::vector<Partial> partials = {{3, 0.05f},   {9, 0.02f},   {20, 0.1f},
                                           {27, 0.03f},  {100, 0.08f}, {180, 0.03f},
                                           {333, 0.06f}, {505, 0.04f}, {509, 0.02f}};
    std::vector<float> input(16 * 1024, 0.0f);
    for (const Partial& p : partials) {
        const auto tone = binSine(input.size(), p.bin, p.amplitude);
        for (size_t i = 0; i < input.size(); ++i) input[i] += tone[i];
    }
    const struct {
        float depth, width;
    } settings[] = {{0.75f, 0.3f}, {0.6f, 0.45f}, {0.9f, 0.6f}, {0.25f, 0.3f}, {0.4f, 0.5f}};
    for (const auto& setting : settings) {
        auto plugin = load("Brasquel");
        plugin->setParameter(kDepth, setting.depth);
        plugin->setParameter(kWidth, setting.width);
        const auto out = run(*plugin, input, input);
        const auto gains = expectedGains(partials, setting.depth, setting.width);
        for (size_t i = 0; i < partials.size(); ++i) {
            const double expected = gains[i] * partials[i].amplitude;
            EXPECT_NEAR(toneAmplitude(out.left, 4096, 8192, partials[i].bin), expected,
                        1e-3 * partials[i].amplitude)
                << "depth " << setting.depth << " width " << setting.width << " bin "
                << partials[i].bin;
        }
    }
}

// Before the impulse itself only the trace of its removed DC and Nyquist components comes out.
TEST(Brasquel, ImpulseComesOutOneFrameLater) {
    auto plugin = load("Brasquel");
    std::vector<float> impulse(4096, 0.0f);
    impulse[0] = 1.0f;
    const auto out = run(*plugin, impulse, impulse);
    for (int i = 0; i < 512; ++i) ASSERT_EQ(out.left[i], 0.0f) << i;
    for (int i = 512; i < kDelay; ++i) ASSERT_LE(std::fabs(out.left[i]), 2.0f / 1024) << i;
    EXPECT_NEAR(out.left[kDelay], 1.0f, 0.01f);
}

// Depth 0 subtracts the whole average: nothing is left, not even rounding residue lifted to
// full level by the frame normalisation.
TEST(Brasquel, DepthZeroIsSilentAtEveryWidth) {
    auto loud = tones(10 * 44100);
    const auto hiss = noise(loud.size(), 0.3f);
    for (size_t i = 0; i < loud.size(); ++i) loud[i] = 1.5f * loud[i] + hiss[i];
    for (float width : {0.0f, 0.25f, 0.5f, 1.0f}) {
        auto plugin = load("Brasquel");
        plugin->setParameter(kDepth, 0.0f);
        plugin->setParameter(kWidth, width);
        const auto out = run(*plugin, loud, hiss);
        size_t nonZero = 0;
        for (size_t i = 0; i < loud.size(); ++i)
            nonZero += out.left[i] != 0.0f || out.right[i] != 0.0f;
        EXPECT_EQ(nonZero, 0u) << "width " << width;
    }
}

// With the widest average every bin takes the frame's peak magnitude: a tone over faint noise
// comes out as flat noise.
TEST(Brasquel, DepthOneWidthOneFlattensTheSpectrum) {
    const size_t frames = 32768;
    auto input = binSine(frames, 40, 0.01f);
    const auto hiss = noise(frames, 0.001f);
    for (size_t i = 0; i < frames; ++i) input[i] += hiss[i];

    auto plugin = load("Brasquel");
    plugin->setParameter(kDepth, 1.0f);
    plugin->setParameter(kWidth, 1.0f);
    const auto out = run(*plugin, input, input);

    auto toneOverRest = [](const std::vector<float>& signal) {
        double tone = 0.0, rest = 0.0;
        int restCount = 0;
        for (size_t start = 8192; start + 1024 <= signal.size(); start += 4096) {
            tone += binMagnitude(signal, start, 40);
            for (int bin = 60; bin < 500; bin += 37, ++restCount)
                rest += binMagnitude(signal, start, bin);
        }
        return tone / (rest / restCount * (signal.size() - 8192) / 4096);
    };
    EXPECT_GT(toneOverRest(input), 50.0);
    EXPECT_LT(toneOverRest(out.left), 3.0);
}

// A Nyquist component is removed, and stays removed frame after frame: what is left of it is
// rounding noise, far below the input's.
TEST(Brasquel, NyquistNeverReturns) {
    const size_t frames = 5 * 44100;
    auto input = binSine(frames, 32, 0.25f);
    for (size_t i = 0; i < frames; ++i) input[i] += (i % 2 ? -0.25f : 0.25f);
    auto plugin = load("Brasquel");
    const auto out = run(*plugin, input, input);
    double inCorrelation = 0.0, outCorrelation = 0.0;
    for (size_t i = 4096; i < frames; ++i) {
        const double alternating = i % 2 ? -1.0 : 1.0;
        inCorrelation += input[i] * alternating;
        outCorrelation += out.left[i] * alternating;
    }
    EXPECT_LT(std::fabs(outCorrelation), 1e-5 * std::fabs(inCorrelation));
}

// A sample that is not finite is processed as silence; one too large to transform leaves its
// frames silent rather than clicking at full scale.
TEST(Brasquel, NonFiniteOrHugeInputSamples) {
    const auto clean = tones(50 * 512);
    auto plugin = load("Brasquel");
    const auto reference = run(*plugin, clean, clean);
    const float bad[] = {std::nanf(""), std::numeric_limits<float>::infinity(), 1e20f};
    for (float sample : bad) {
        auto fresh = load("Brasquel");
        auto poisoned = clean;
        poisoned[100] = sample;
        auto zeroed = clean;
        zeroed[100] = 0.0f;
        const auto out = run(*fresh, poisoned, clean);
        for (size_t i = 0; i < out.left.size(); ++i) {
            ASSERT_TRUE(std::isfinite(out.left[i]) && std::fabs(out.left[i]) <= 1.0f) << i;
        }
        EXPECT_EQ(out.right, reference.right);
        if (!std::isfinite(sample)) {
            auto other = load("Brasquel");
            EXPECT_EQ(out.left, run(*other, zeroed, clean).left) << sample;
        }
    }
}

// Names longer than the program record holds are cut, never written past it.
TEST(Brasquel, LongProgramNamesAreCut) {
    auto plugin = load("Brasquel");
    plugin->setProgramName(std::string(100, 'x'));
    EXPECT_EQ(plugin->programName(), std::string(23, 'x'));
    plugin->setProgram(1);
    EXPECT_EQ(plugin->programName(), "Init 2");
    EXPECT_EQ(plugin->parameterDisplay(kWidth), "65");
    const std::string exact = "abcdefghijklmnopqrstuvw";
    plugin->setProgramName(exact);
    EXPECT_EQ(plugin->programName(), exact);
}
