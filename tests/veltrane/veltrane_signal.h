// Signals and measurements the Veltrane tests share.
#pragma once

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace veltrane_test {

constexpr int kBlock = 512;
constexpr int kDelay = 768;  // engine block plus the filter's centre tap

// Program names in order: the six factory presets, then ten empty programs.
inline const std::vector<std::string> kFactoryNames = {
    "Static Shelf", "Converger", "Sweep", "Phase Cycle", "LFO Order Swap", "Crazy",
    "blank",        "blank",     "blank", "blank",       "blank",          "blank",
    "blank",        "blank",     "blank", "blank"};

// Parameter indices of point q's sub-parameters.
inline int Pan(int q) { return 2 + 10 * q; }
inline int Pitch(int q) { return 3 + 10 * q; }
inline int PanLfoFreq(int q) { return 4 + 10 * q; }
inline int PanLfoAmp(int q) { return 6 + 10 * q; }
inline int PanLfoPhase(int q) { return 8 + 10 * q; }
inline int PanLfoShape(int q) { return 10 + 10 * q; }

// The unit value of an LFO frequency in Hz.
inline float HzUnit(float hertz) { return std::sqrt(std::fabs(hertz - 0.1f) * 0.050251257f); }

// A tone with an odd number of cycles per 1024 samples, phased so that sample b*512 + 255 is a
// peak (+-amplitude) in every block b.
inline std::vector<float> PeakAlignedTone(size_t frames, int cycles, float amplitude = 0.5f) {
    std::vector<float> tone(frames);
    for (size_t n = 0; n < frames; ++n)
        tone[n] = amplitude * static_cast<float>(std::cos(
                                  2.0 * M_PI * cycles * (static_cast<double>(n) - 255.0) / 1024.0));
    return tone;
}

// The gain input block b received. The filter's taps cover 256 samples before and 255 after
// its centre, so output sample b*512 + 1023 comes from block b alone, through the filter built
// for that block, and holds the input sample 768 earlier times that gain.
inline double BlockGain(const std::vector<float>& out, const std::vector<float>& in, int b) {
    return static_cast<double>(out[b * kBlock + 1023]) / in[b * kBlock + 255];
}

// Least-squares gain of `out` against `in` delayed by the effect, over [from, to).
inline double SteadyGain(const std::vector<float>& out, const std::vector<float>& in, size_t from,
                         size_t to) {
    double cross = 0.0, power = 0.0;
    for (size_t t = from; t < to; ++t) {
        cross += static_cast<double>(out[t]) * in[t - kDelay];
        power += static_cast<double>(in[t - kDelay]) * in[t - kDelay];
    }
    return cross / power;
}

}  // namespace veltrane_test
