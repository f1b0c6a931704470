// What Wendrick does to sound: where the grooves put a tone, how fast they glide, how loud the
// wet path is, and that hostile input, long sessions and any host block size leave it intact.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "effects/wendrick/wendrick.h"
#include "tests/support/test_support.h"
#include "tests/wendrick/spectrum.h"

using namespace quelvar::test;
using namespace wendrick_test;

namespace {

using namespace QuelvarEffects::Wendrick;  // the parameter indices
constexpr double kRate = 44100.0;
constexpr double kBinHz = kRate / 1024.0;

double dB(double ratio) { return 20.0 * std::log10(ratio); }

// Groove speed in hertz that a Speed value stands for.
double speedHz(double speed) {
    return (std::pow(1000.0, 2.0 * std::fabs(speed - 0.5)) - 1.0) * 20.0 / 999.0;
}

std::vector<float> runMono(const quelvar::host::Instance& instance,
                           const std::vector<float>& signal, int block = 512) {
    return run(instance, signal, signal, block).left;
}

// Semitones from f0 of the loudest component of `out`, read every 512 samples' worth of time
// at 44100 Hz (the same seconds at any rate), from a window as many seconds long.
struct PitchTrack {
    std::vector<double> time, pitch;
};
PitchTrack trackPitch(const std::vector<float>& out, double f0, double rate = kRate) {
    const double scale = rate / kRate;
    const auto window = static_cast<size_t>(std::lround(2048 * scale));
    PitchTrack track;
    for (double at = 4096 * scale; static_cast<size_t>(at) + window <= out.size();
         at += 512 * scale) {
        const auto start = static_cast<size_t>(at);
        track.time.push_back((start + window / 2) / rate);
        track.pitch.push_back(
            12.0 * std::log2(loudestFrequency(out, start, static_cast<int>(window), rate) / f0));
    }
    return track;
}

// When the glide passes f0 going its way: each tooth of the sawtooth does so once.
std::vector<double> crossingsOfF0(const PitchTrack& track, double direction) {
    std::vector<double> crossings;
    for (size_t i = 1; i < track.pitch.size(); ++i) {
        const double a = direction * track.pitch[i - 1], b = direction * track.pitch[i];
        if (a < 0.0 && b >= 0.0 && b - a < 3.0)
            crossings.push_back(track.time[i - 1] +
                                (track.time[i] - track.time[i - 1]) * (-a) / (b - a));
    }
    return crossings;
}

double meanPeriod(const std::vector<double>& crossings) {
    return (crossings.back() - crossings.front()) / (crossings.size() - 1);
}

bool allFiniteWithinFullScale(const std::vector<float>& signal) {
    return std::all_of(signal.begin(), signal.end(),
                       [](float s) { return std::isfinite(s) && std::fabs(s) <= 1.0f; });
}

}  // namespace

// Range 0 makes every groove ratio 1: the tone keeps its pitch, and the strongest groove (at
// the loudest pitch, amplitude 1) sets its level, 1.5 * 2 / sqrt(grooves) at Wet 0 dB.
TEST(WendrickAudio, RangeZeroKeepsThePitchAtTheGrooveCountsLevel) {
    const struct {
        float numGrooves;
        int grooves;
    } counts[] = {{0.0f, 2}, {0.25f, 4}, {1.0f, 10}};
    const auto input = binSine(2 * 44100, 100, 0.1f);
    for (const auto& c : counts) {
        auto plugin = load("Wendrick");
        plugin->setParameter(kRange, 0.0f);
        plugin->setParameter(kSpeed, 0.5f);
        plugin->setParameter(kNumGrooves, c.numGrooves);
        const auto out = runMono(*plugin, input);
        const double expected = 0.1 * 1.5 * 2.0 / std::sqrt(c.grooves);
        EXPECT_NEAR(toneAmplitude(out, 44100, 8192, 100 * kBinHz), expected, 0.01 * expected)
            << c.grooves << " grooves";
        const auto peaks = spectrumPeaks(out, 44100, 0.001);
        ASSERT_EQ(peaks.size(), 1u) << c.grooves << " grooves";
        EXPECT_NEAR(peaks[0].hz, 100 * kBinHz, 1.0);
    }
}

// With Speed frozen the four grooves sit at unit pitches 0.5, 0.75, 0 and 0.25 of a 24-semitone
// range: the tone, a tritone up and down at the fade's half amplitude, and nothing an octave
// down, where the bottom groove has faded out. Besides these only the frame rate's sidebands
// (a pitch plus or minus rate / hop) appear, well below the tone.
TEST(WendrickAudio, FrozenGroovesSitAtTheirPitchesAndFadeAtTheEnds) {
    const double f0 = 100 * kBinHz;
    const double expected[] = {f0, f0 * std::sqrt(2.0), f0 / std::sqrt(2.0)};
    const auto input = binSine(2 * 44100, 100, 0.1f);
    const struct {
        float renderLevel;
        int hop;
    } levels[] = {{0.3f, 256}, {0.6f, 128}, {1.0f, 64}};
    for (const auto& level : levels) {
        auto plugin = load("Wendrick");
        plugin->setParameter(kRenderLevel, level.renderLevel);
        plugin->setParameter(kSpeed, 0.5f);
        const auto out = runMono(*plugin, input);
        const std::string what = "render " + std::to_string(level.renderLevel);
        const double main = toneAmplitude(out, 44100, 8192, f0);
        EXPECT_NEAR(main, 0.15, 0.005) << what;

        const double frameRate = kRate / level.hop;
        for (const Peak& peak : spectrumPeaks(out, 44100, 0.01)) {
            auto near = [&](double offset) {
                return std::any_of(std::begin(expected), std::end(expected), [&](double hz) {
                    return std::fabs(peak.hz - hz - offset) < 11.0;
                });
            };
            if (near(0.0)) continue;
            EXPECT_TRUE(near(frameRate) || near(-frameRate))
                << what << ": stray component at " << peak.hz;
            EXPECT_LT(dB(peak.amplitude / main), -20.0) << what << ": sideband at " << peak.hz;
        }
        for (double hz : {expected[1], expected[2]}) {
            const double fade = dB(toneAmplitude(out, 44100, 8192, hz) / main);
            EXPECT_GT(fade, -12.0) << what << " at " << hz;
            EXPECT_LT(fade, -6.0) << what << " at " << hz;
        }
        EXPECT_LT(dB(toneAmplitude(out, 44100, 8192, f0 / 2) / main), -60.0) << what;
    }
}

// Two grooves over 24 semitones: the loudest pitch rises (or falls) by 48 * Range * speed /
// grooves semitones a second and starts again every 1 / speed seconds, when the other groove
// takes over.
TEST(WendrickAudio, GlideRateAndPeriod) {
    const double f0 = 64 * kBinHz;
    const auto input = binSine(6 * 44100, 64, 0.1f);
    for (float speed : {0.8f, 0.2f, 0.85f}) {
        auto plugin = load("Wendrick");
        plugin->setParameter(kRenderLevel, 1.0f);
        plugin->setParameter(kNumGrooves, 0.0f);
        plugin->setParameter(kSpeed, speed);
        const auto out = runMono(*plugin, input);

        const double direction = speed > 0.5f ? 1.0 : -1.0;
        const double rate = direction * 48.0 * 0.5 * speedHz(speed) / 2.0;
        const double period = 1.0 / speedHz(speed);

        const PitchTrack track = trackPitch(out, f0);
        const auto& time = track.time;
        const auto& pitch = track.pitch;
        const auto crossings = crossingsOfF0(track, direction);
        ASSERT_GE(crossings.size(), 3u) << speed;
        EXPECT_NEAR(meanPeriod(crossings), period, 0.02 * period) << speed;

        // Slope of pitch against time within 4 semitones of each crossing, pooled over teeth.
        double st = 0.0, sp = 0.0, stt = 0.0, stp = 0.0;
        int n = 0;
        for (double crossing : crossings) {
            for (size_t i = 0; i < pitch.size(); ++i) {
                const double t = time[i] - crossing;
                if (std::fabs(t) > 0.25 * period || std::fabs(pitch[i]) > 4.0) continue;
                st += t, sp += pitch[i], stt += t * t, stp += t * pitch[i], ++n;
            }
        }
        const double slope = (n * stp - st * sp) / (n * stt - st * st);
        EXPECT_NEAR(slope, rate, 0.05 * std::fabs(rate)) << speed;
    }
}

// The synthesis phases are kept reduced, so the pitch and level do not wander however long the
// stream runs.
TEST(WendrickAudio, PitchAndLevelHoldForTenMinutes) {
    const double hz = 4005.2490234;
    const size_t total = static_cast<size_t>(10 * 60 * kRate);
    auto plugin = load("Wendrick");
    plugin->setParameter(kRange, 0.0f);
    plugin->setParameter(kSpeed, 0.5f);

    constexpr size_t kChunk = 1 << 16;
    std::vector<float> in(kChunk), out(kChunk), right(kChunk);
    std::vector<float> early, late;
    for (size_t done = 0; done < total; done += kChunk) {
        for (size_t i = 0; i < kChunk; ++i)
            in[i] = 0.1f * static_cast<float>(
                               std::sin(2.0 * M_PI * std::fmod(hz * (done + i) / kRate, 1.0)));
        plugin->processStereo(in.data(), in.data(), out.data(), right.data(), kChunk, 512);
        if (done == 2 * kChunk) early = out;
        late = out;
    }
    const double earlyLevel = toneAmplitude(early, 0, 8192, hz);
    const double lateLevel = toneAmplitude(late, kChunk - 8192, 8192, hz);
    EXPECT_NEAR(dB(lateLevel / earlyLevel), 0.0, 0.5);
    const double earlyHz = loudestFrequency(early, 0, 16384);
    const double lateHz = loudestFrequency(late, kChunk - 16384, 16384);
    EXPECT_NEAR(earlyHz, hz, 1.0);
    EXPECT_NEAR(lateHz, earlyHz, 0.5);
}

// A sample that is not a number is processed as silence; samples so large that the transform
// overflows leave no lasting trace; a decaying tail never reaches the denormal range.
TEST(WendrickAudio, HostileInputSamples) {
    const auto clean = binSine(3 * 44100, 20, 0.2f);
    for (float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        auto poisoned = clean, zeroed = clean;
        poisoned[44100] = bad;
        zeroed[44100] = 0.0f;
        auto plugin = load("Wendrick");
        auto reference = load("Wendrick");
        EXPECT_EQ(runMono(*plugin, poisoned), runMono(*reference, zeroed)) << bad;
    }

    // After a burst that overflows the transform the phases have a different history, so the
    // level only has to come back near the clean run's, not match it.
    auto huge = clean;
    std::fill(huge.begin() + 44100, huge.begin() + 44100 + 2048, 3e38f);
    auto plugin = load("Wendrick");
    auto reference = load("Wendrick");
    const auto out = runMono(*plugin, huge);
    const auto expected = runMono(*reference, clean);
    EXPECT_TRUE(allFiniteWithinFullScale(out));
    auto rms = [](const std::vector<float>& s) {
        double sum = 0.0;
        for (size_t i = 2 * 44100; i < s.size(); ++i) sum += static_cast<double>(s[i]) * s[i];
        return std::sqrt(sum / (s.size() - 2 * 44100));
    };
    EXPECT_NEAR(dB(rms(out) / rms(expected)), 0.0, 6.0);

    std::vector<float> tail(2 * 44100);
    for (size_t i = 0; i < tail.size(); ++i)
        tail[i] = static_cast<float>(0.5 * std::exp(-0.002 * i) * std::sin(0.3 * i));
    auto decaying = load("Wendrick");
    decaying->setParameter(kDryOut, 0.5f);
    for (float s : runMono(*decaying, tail))
        ASSERT_TRUE(s == 0.0f || std::fabs(s) >= std::numeric_limits<float>::min()) << s;
}

// The stream does not care how the host cuts it into blocks, including blocks longer than the
// input copies and a block size the host changed.
TEST(WendrickAudio, OutputDoesNotDependOnTheHostBlockSize) {
    const auto left = noise(40000, 0.4f, 5);
    const auto right = binSine(40000, 37.5, 0.3f);
    auto configure = [](const quelvar::host::Instance& instance) {
        instance.setParameter(kRenderLevel, 1.0f);
        instance.setParameter(kSpeed, 0.9f);
        instance.setParameter(kDryOut, 0.3f);
    };
    auto reference = load("Wendrick");
    configure(*reference);
    const auto expected = run(*reference, left, right, 512);
    for (int block : {1, 100, 1024, 5000, 40000}) {
        auto plugin = load("Wendrick");
        configure(*plugin);
        const auto out = run(*plugin, left, right, block);
        EXPECT_EQ(out.left, expected.left) << block;
        EXPECT_EQ(out.right, expected.right) << block;
    }
    auto resized = load("Wendrick", 44100.0f, 64);
    configure(*resized);
    const auto out = run(*resized, left, right, 8192);
    EXPECT_EQ(out.left, expected.left);
}

// The grooves glide through the same hertz in the same seconds at every standard rate: a tone
// of 1 kHz comes back at 1 kHz once every period of Speed.
TEST(WendrickAudio, GlideTakesTheSameSecondsAtEveryRate) {
    const double f0 = 1000.0;
    const double period = 1.0 / speedHz(0.85f);
    for (double rate : {44100.0, 48000.0, 88200.0, 96000.0, 192000.0}) {
        std::vector<float> input(static_cast<size_t>(2 * rate));
        for (size_t i = 0; i < input.size(); ++i)
            input[i] = 0.1f * static_cast<float>(std::sin(2.0 * M_PI * f0 * i / rate));
        auto plugin = load("Wendrick", static_cast<float>(rate));
        plugin->setParameter(kRenderLevel, 1.0f);
        plugin->setParameter(kNumGrooves, 0.0f);
        plugin->setParameter(kSpeed, 0.85f);
        const auto crossings = crossingsOfF0(trackPitch(runMono(*plugin, input), f0, rate), 1.0);
        ASSERT_GE(crossings.size(), 3u) << rate;
        EXPECT_NEAR(meanPeriod(crossings), period, 0.02 * period) << rate;
    }
}

// Only the listed rates are used as given: an unlisted rate (or one no int can hold) moves the
// grooves as 44100 does, while a listed one moves them at its own pace.
TEST(WendrickAudio, UnlistedSampleRatesCountAs44100) {
    const auto input = binSine(30000, 30, 0.3f);
    auto at = [&](float rate) {
        auto plugin = load("Wendrick", rate);
        plugin->setParameter(kSpeed, 0.9f);
        return runMono(*plugin, input);
    };
    const auto expected = at(44100.0f);
    for (float rate : {12345.0f, 50000.0f, 384000.0f, 1e12f}) EXPECT_EQ(at(rate), expected) << rate;
    for (float rate : {8000.0f, 48000.0f, 64000.0f, 96000.0f, 98200.0f, 192000.0f})
        EXPECT_NE(at(rate), expected) << rate;
}

// The corners of every parameter, at the slowest and fastest frame rates: the stream finishes,
// stays finite and within full scale, and is not silent.
TEST(WendrickAudio, ExtremeSettingsStayBounded) {
    const auto input = noise(44100, 0.9f, 9);
    for (float rate : {11025.0f, 96000.0f}) {
        for (float corner : {0.0f, 1.0f}) {
            for (int index = 0; index < 9; ++index) {
                auto plugin = load("Wendrick", rate);
                plugin->setParameter(kRenderLevel, 1.0f);
                plugin->setParameter(kNumGrooves, 1.0f);
                plugin->setParameter(kRange, 1.0f);
                plugin->setParameter(kSpeed, 1.0f - corner);
                plugin->setParameter(kDryOut, 1.0f);
                plugin->setParameter(kWetOut, 1.0f);
                plugin->setParameter(index, corner);
                const auto out = runMono(*plugin, input);
                EXPECT_TRUE(allFiniteWithinFullScale(out)) << rate << " " << index << "=" << corner;
                EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](float s) { return s != 0.0f; }))
                    << rate << " " << index << "=" << corner;
            }
        }
    }
}
