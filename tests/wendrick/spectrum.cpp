/*
 * Measures a test signal's spectrum in three ways. hannSpectrum Hann-windows one stretch and turns
 * its FFT into per-bin amplitudes, which spectrumPeaks and loudestFrequency both read.
 * spectrumPeaks lists local maxima, loudest first, and loudestFrequency refines the loudest bin to
 * a fractional frequency. toneAmplitude skips the FFT and correlates directly with one frequency.
 */
#include "tests/wendrick/spectrum.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "framework/fft.h"

namespace wendrick_test {
namespace {

// Amplitudes of the bins of a Hann-windowed transform of signal[start, start + length).
std::vector<double> hannSpectrum(const std::vector<float>& signal, size_t start, int length) {
    using namespace QuelvarEffects;
    FftwReal frame(length);
    FftwComplex bins(length / 2 + 1);
    const FftPlan plan = FftPlan::forward(length, frame, bins);
    for (int n = 0; n < length; ++n)
        frame[n] =
            static_cast<float>((0.5 - 0.5 * std::cos(2.0 * M_PI * n / length)) * signal[start + n]);
    plan.execute();
    std::vector<double> amplitude(length / 2 + 1);
    for (int k = 0; k <= length / 2; ++k)
        amplitude[k] = 4.0 * std::hypot(bins[k][0], bins[k][1]) / length;
    return amplitude;
}

}  // namespace

double toneAmplitude(const std::vector<float>& signal, size_t start, size_t length, double hz,
                     double rate) {
    std::complex<double> sum = 0.0;
    double weight = 0.0;
    const double step = 2.0 * M_PI * hz / rate;
    for (size_t n = 0; n < length; ++n) {
        const double w = 0.5 - 0.5 * std::cos(2.0 * M_PI * n / length);
        sum += w * signal[start + n] * std::polar(1.0, -step * n);
        weight += w;
    }
    // Dividing by the window's own sum and doubling gives a sine of amplitude A at hz a reading
    // near A, whatever the length.
    return 2.0 * std::abs(sum) / weight;
}

std::vector<Peak> spectrumPeaks(const std::vector<float>& signal, size_t start, double belowLoudest,
                                int length, double rate) {
    const auto amplitude = hannSpectrum(signal, start, length);
    const double loudest = *std::max_element(amplitude.begin(), amplitude.end());
    std::vector<Peak> peaks;
    // Bins 0 and length/2 are skipped so both neighbours exist; a flat top of two equal bins is
    // reported once, at its left bin.
    for (int k = 1; k < length / 2; ++k)
        if (amplitude[k] >= belowLoudest * loudest && amplitude[k] > amplitude[k - 1] &&
            amplitude[k] >= amplitude[k + 1])
            peaks.push_back({k * rate / length, amplitude[k]});
    std::sort(peaks.begin(), peaks.end(),
              [](const Peak& a, const Peak& b) { return a.amplitude > b.amplitude; });
    return peaks;
}

double loudestFrequency(const std::vector<float>& signal, size_t start, int length, double rate) {
    const auto amplitude = hannSpectrum(signal, start, length);
    // The end bins are excluded so k - 1 and k + 1 are valid.
    const int k = static_cast<int>(std::max_element(amplitude.begin() + 1, amplitude.end() - 1) -
                                   amplitude.begin());
    // Parabola through the log amplitudes of the peak bin and its neighbours.
    const double a = std::log(amplitude[k - 1] + 1e-30);
    const double b = std::log(amplitude[k] + 1e-30);
    const double c = std::log(amplitude[k + 1] + 1e-30);
    // Vertex of the parabola in bins, toward the louder neighbour; for a = 0, b = 1, c = 0.5 it is
    // 0.167 bins above k.
    const double offset = 0.5 * (a - c) / (a - 2.0 * b + c);
    return (k + offset) * rate / length;
}

}  // namespace wendrick_test
