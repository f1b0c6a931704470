// The vector maths library calls against the scalar ones: alone, and rendered end to end
// through both effects that use them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "effects/osmalith/osmalith.h"
#include "effects/wendrick/wendrick.h"
#include "framework/vector_maths.h"
#include "host/vst_host.h"

namespace {

using QuelvarEffects::MathsPath;

// The vector paths this machine can run.
std::vector<MathsPath> VectorPaths() {
    // A path counts as runnable when its enum value does not exceed the machine's best, so this
    // check depends on MathsPath listing scalar, AVX2 and AVX-512 in rising order; on a machine
    // whose best is scalar the list comes back empty.
    std::vector<MathsPath> paths;
    for (MathsPath path : {MathsPath::kAvx2, MathsPath::kAvx512})
        if (static_cast<int>(path) <= static_cast<int>(QuelvarEffects::BestMathsPath()))
            paths.push_back(path);
    return paths;
}

// Any path other than the two vector ones is named "scalar", which is how the reference path shows
// in failure messages.
const char* Name(MathsPath path) {
    return path == MathsPath::kAvx512 ? "AVX-512" : path == MathsPath::kAvx2 ? "AVX2" : "scalar";
}

// Selects a path for one scope and puts the machine's best back after it.
class MathsPathScope {
public:
    // The destructor restores the machine's best path, not whatever path was selected before, so
    // nested scopes do not hand back the outer scope's choice.
    explicit MathsPathScope(MathsPath path) { QuelvarEffects::UseMathsPath(path); }
    ~MathsPathScope() { QuelvarEffects::UseMathsPath(QuelvarEffects::BestMathsPath()); }
};

// Two units in the last place at most. What the vocoders pass: atan2 of a bin's parts in every
// quadrant, on the axes, tiny and huge, and sin and cos of wrapped phases just inside a turn either
// side of 0.
TEST(VectorMaths, EveryPathAgreesWithTheScalarCallsToTheLastBitsOfADouble) {
    constexpr int n = 4096;
    std::mt19937 generator(5);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::vector<double> y(n), x(n), angle(n);
    for (int i = 0; i < n; ++i) {
        // The scale runs from 10^-12 to 10^12: for example, a draw of 0.5 gives 10^6, so inputs
        // reach from tiny to huge.
        const double scale = std::pow(10.0, 12.0 * unit(generator));
        y[i] = unit(generator) * scale;
        // Every third x shares y's scale, keeping y/x near 1; the others stay within ±1, so their
        // quotient can reach about 10^12 and atan2 is driven close to the axes.
        x[i] = unit(generator) * (i % 3 == 0 ? scale : 1.0);
        angle[i] = 6.283185307179586 * unit(generator);
    }
    // These pairs replace the first seven random inputs: the origin, the negative x axis with +0
    // and -0 for y (giving +π and -π), both y half-axes, a tiny y against a huge negative x, and
    // two values near the top of float range.
    const double edges[][2] = {{0.0, 0.0},  {0.0, -1.0},    {-0.0, -1.0}, {1.0, 0.0},
                               {-1.0, 0.0}, {1e-30, -1e30}, {3e38, 3e38}};
    for (int i = 0; i < 7; ++i) {
        y[i] = edges[i][0];
        x[i] = edges[i][1];
    }
    std::vector<double> expectedAngle(n), expectedSine(n), expectedCosine(n);
    {
        // The reference runs in its own block so the scalar scope ends, and the best path is
        // restored, before the vector paths are timed against it.
        const MathsPathScope scalar(MathsPath::kScalar);
        QuelvarEffects::Atan2(y.data(), x.data(), expectedAngle.data(), n);
        QuelvarEffects::SinCos(angle.data(), expectedSine.data(), expectedCosine.data(), n);
    }
    for (MathsPath path : VectorPaths()) {
        const MathsPathScope scope(path);
        std::vector<double> phase(n), sine(n), cosine(n);
        QuelvarEffects::Atan2(y.data(), x.data(), phase.data(), n);
        QuelvarEffects::SinCos(angle.data(), sine.data(), cosine.data(), n);
        for (int i = 0; i < n; ++i) {
            // The tolerance scales with the expected angle, so where the expected angle is 0, as
            // at the origin, the vector result must match exactly.
            ASSERT_NEAR(phase[i], expectedAngle[i], 4e-16 * std::fabs(expectedAngle[i]))
                << Name(path) << " " << y[i] << " " << x[i];
            // Sine and cosine are bounded by 1, so an absolute bound of 4.5e-16 works here, about
            // two units in the last place just below 1.
            ASSERT_NEAR(sine[i], expectedSine[i], 4.5e-16) << Name(path) << " " << angle[i];
            ASSERT_NEAR(cosine[i], expectedCosine[i], 4.5e-16) << Name(path) << " " << angle[i];
        }
    }
}

struct Setting {
    std::string description;
    bool osmalith;
    std::vector<std::pair<int, float>> parameters;
    // Parameters are applied after start(); rate sets both the sample rate and the length of the
    // render, which is three seconds.
    bool automate;  // a random parameter other than Render Level moves at every block
    float rate = 44100.0f;
};

// Music-like stereo input: a sung note with vibrato, a steady tone, bursts of noise.
std::vector<float> Signal(int channel, size_t frames, float rate) {
    // Each channel gets its own seed, so the left and right noise differ and the sung note sits at
    // 220 Hz on the left and 330 Hz on the right.
    std::mt19937 generator(11 + channel);
    std::uniform_real_distribution<float> noise(-0.05f, 0.05f);
    std::vector<float> signal(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double t = i / static_cast<double>(rate);
        const double sung =
            0.3 * std::sin(2 * M_PI * (channel ? 330 : 220) * t + 3 * std::sin(2 * M_PI * 5 * t));
        const double steady = 0.2 * std::sin(2 * M_PI * 661.5 * t);
        // Noise is added in every third stretch of 8192 frames: frames 0 to 8191 are noisy, 8192
        // to 24575 are clean, and the noise returns at 24576.
        signal[i] =
            static_cast<float>(sung + steady) + ((i / 8192) % 3 == 0 ? noise(generator) : 0.0f);
    }
    return signal;
}

std::vector<float> Render(const Setting& setting, MathsPath path) {
    // The scope is opened before the effect is built, so construction and every block run on the
    // chosen path.
    const MathsPathScope scope(path);
    vst::AudioEffect* effect = nullptr;
    if (setting.osmalith)
        effect = new QuelvarEffects::Osmalith::BaseDLL(quelvar::host::hostCallback);
    else
        effect = new QuelvarEffects::Wendrick::BaseDLL(quelvar::host::hostCallback);
    const quelvar::host::Instance instance(effect->getAeffect());
    constexpr int kBlock = 256;
    // 3 s at 44100 Hz is 132300 frames: 516 full blocks of 256, then a final block of 204, which
    // the min below clamps.
    instance.start(setting.rate, kBlock);
    for (const auto& [index, value] : setting.parameters) instance.setParameter(index, value);

    const size_t frames = static_cast<size_t>(3 * setting.rate);
    std::vector<float> in[2] = {Signal(0, frames, setting.rate), Signal(1, frames, setting.rate)};
    std::vector<float> out(2 * frames);
    std::mt19937 generator(3);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const int renderLevel = setting.osmalith ? 9 : 0;
    for (size_t at = 0; at < frames; at += kBlock) {
        if (setting.automate) {
            const int index =
                static_cast<int>(generator() % static_cast<unsigned>(instance.numParams()));
            // Draws of the Render Level index change nothing, which keeps the level fixed.
            // Skipping them still draws the same sequence on both paths, because the generator's
            // seed is fixed.
            if (index != renderLevel) instance.setParameter(index, unit(generator));
        }
        float* inputs[2] = {in[0].data() + at, in[1].data() + at};
        // The output is planar: the left channel fills the first half and the right channel the
        // second.
        float* outputs[2] = {out.data() + at, out.data() + frames + at};
        instance.processReplacing(inputs, outputs,
                                  static_cast<int32_t>(std::min<size_t>(kBlock, frames - at)));
    }
    return out;
}

// The output of every setting with the vector calls, against the scalar calls: what differs
// lies below -150 dBFS. The measured figure is printed.
TEST(VectorMaths, RenderedOutputMatchesTheScalarPath) {
    if (VectorPaths().empty()) GTEST_SKIP() << "no vector maths on this machine";
    // Osmalith: 3 Attack Time, 5 Decay Time, 6 Decay Level, 9 Render Level.
    // Wendrick: 0 Render Level, 1 Num Grooves.
    const Setting settings[] = {
        {"Osmalith level 1", true, {{9, 0.1f}}, false},
        {"Osmalith level 2", true, {{9, 0.3f}, {1, 0.6f}}, false},
        {"Osmalith level 3", true, {{9, 0.6f}, {0, 0.4f}, {1, 1.0f}}, false},
        {"Osmalith level 4", true, {{9, 0.9f}, {3, 0.8f}, {4, 0.0f}}, false},
        {"Osmalith level 4 at 48 kHz", true, {{9, 0.9f}}, false, 48000.0f},
        {"Osmalith long decays", true, {{9, 0.6f}, {5, 1.0f}, {6, 1.0f}, {1, 0.5f}}, false},
        {"Osmalith automated, level 2", true, {{9, 0.3f}}, true},
        {"Osmalith automated, level 4", true, {{9, 0.9f}, {5, 0.9f}, {6, 1.0f}}, true},
        {"Wendrick 2 grooves, 2 overlaps", false, {{0, 0.1f}, {1, 0.0f}}, false},
        {"Wendrick 10 grooves, 4 overlaps", false, {{0, 0.3f}, {1, 1.0f}}, false},
        {"Wendrick 2 grooves, 8 overlaps", false, {{0, 0.6f}, {1, 0.0f}, {2, 1.0f}}, false},
        {"Wendrick 10 grooves, 16 overlaps", false, {{0, 0.9f}, {1, 1.0f}, {3, 0.0f}}, false},
        {"Wendrick 10 grooves at 96 kHz", false, {{0, 0.9f}, {1, 1.0f}}, false, 96000.0f},
        {"Wendrick automated, 10 grooves", false, {{0, 0.6f}, {1, 1.0f}}, true},
    };
    double worst = 0.0;
    for (MathsPath path : VectorPaths()) {
        for (const Setting& setting : settings) {
            // The scalar reference is rendered again for each vector path, from the same seeds and
            // settings.
            const auto expected = Render(setting, MathsPath::kScalar);
            const auto out = Render(setting, path);
            double largest = 0.0, loudest = 0.0;
            for (size_t i = 0; i < out.size(); ++i) {
                largest = std::max(largest, std::fabs(static_cast<double>(out[i]) - expected[i]));
                loudest = std::max(loudest, std::fabs(static_cast<double>(expected[i])));
            }
            // This guards against a setting that renders near silence and so passes the difference
            // check trivially.
            EXPECT_GT(loudest, 0.01) << setting.description;
            // 10^(-150/20) is about 3.2e-8 of full scale.
            EXPECT_LT(largest, std::pow(10.0, -150.0 / 20.0))
                << setting.description << " with " << Name(path);
            worst = std::max(worst, largest);
        }
    }
    const std::string figure =
        worst > 0.0 ? std::to_string(20.0 * std::log10(worst)) + " dBFS" : "none, bit-identical";
    std::cout << "largest difference from the scalar path: " << figure << "\n";
    RecordProperty("largest_difference", figure);
}

}  // namespace
