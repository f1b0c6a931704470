#include "host/demo_signal.h"

#include <cmath>
#include <cstdint>

namespace quelvar {
namespace host {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kSectionSeconds = 2.0;
// Half of the sections' own level (peaks near 0.37, -8.5 dBFS): resonances, stacked pitch
// copies and panned parts add up to 6 dB, and the demo must show the effects, not clipping.
constexpr double kLevel = 0.5;

// A tone with three harmonics falling off by half each.
double harmonicTone(double phase) {
    return std::sin(phase) + 0.5 * std::sin(2.0 * phase) + 0.25 * std::sin(3.0 * phase);
}

// Raised-cosine fade over `fade` seconds at both ends of a section of `length` seconds, so no
// section starts or stops with a click that would smear across the spectrum.
double envelope(double t, double length, double fade) {
    if (t < fade) return 0.5 - 0.5 * std::cos(M_PI * t / fade);
    if (t > length - fade) return 0.5 - 0.5 * std::cos(M_PI * (length - t) / fade);
    return 1.0;
}

// A small linear congruential generator: the bursts are the same on every machine.
class Noise {
public:
    double next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) / 4503599627370496.0 - 1.0;  // -1 .. 1
    }

private:
    uint64_t state = 0x5eed;
};

}  // namespace

StereoSignal demoSignal(int rate) {
    const auto sectionFrames = static_cast<size_t>(kSectionSeconds * rate);
    const size_t frames = 3 * sectionFrames;
    StereoSignal signal;
    signal.rate = rate;
    signal.left.assign(frames, 0.0f);
    signal.right.assign(frames, 0.0f);

    const double leftChord[] = {220.0, 277.18, 329.63};
    const double rightChord[] = {164.81, 246.94, 392.0};
    Noise noise;
    double glideLeft = 0.0, glideRight = 0.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const size_t section = i / sectionFrames;
        const double s = t - kSectionSeconds * section;  // time within the section
        const double fade = envelope(s, kSectionSeconds, 0.02);
        double left = 0.0, right = 0.0;
        if (section == 0) {
            for (double f : leftChord) left += 0.18 * harmonicTone(kTwoPi * f * t);
            for (double f : rightChord) right += 0.18 * harmonicTone(kTwoPi * f * t);
        } else if (section == 1) {
            const double frequency = 110.0 * std::pow(2.0, 5.0 * s / kSectionSeconds);
            glideLeft = std::fmod(glideLeft + kTwoPi * frequency / rate, kTwoPi);
            glideRight = std::fmod(glideRight + kTwoPi * 1.5 * frequency / rate, kTwoPi);
            left = 0.45 * harmonicTone(glideLeft);
            right = 0.45 * harmonicTone(glideRight);
        } else {
            // A 60 ms burst every 250 ms, alternating between the channels' emphasis.
            const double inPeriod = std::fmod(s, 0.25);
            const bool burst = inPeriod < 0.06;
            const double shape = burst ? envelope(inPeriod, 0.06, 0.005) : 0.0;
            const double hiss = noise.next();
            const bool leftLoud = static_cast<int>(s / 0.25) % 2 == 0;
            const double base = 0.1 * std::sin(kTwoPi * 82.41 * t);
            left = base + shape * hiss * (leftLoud ? 0.6 : 0.3);
            right = base + shape * hiss * (leftLoud ? 0.3 : 0.6);
        }
        signal.left[i] = static_cast<float>(kLevel * fade * left);
        signal.right[i] = static_cast<float>(kLevel * fade * right);
    }
    return signal;
}

}  // namespace host
}  // namespace quelvar
