// Measuring what came out: amplitudes of single components and the peaks of a spectrum.
#pragma once

#include <cstddef>
#include <vector>

namespace wendrick_test {

// Amplitude of the sinusoid at `hz` in signal[start, start + length), Hann-weighted so that
// neighbouring components a few bins away do not leak in.
double toneAmplitude(const std::vector<float>& signal, size_t start, size_t length, double hz,
                     double rate = 44100.0);

// Frequencies (Hz) of the local maxima of a Hann-windowed spectrum of
// signal[start, start + length) whose amplitude is within `belowLoudest` (a factor < 1) of the
// loudest, with their amplitudes; the loudest first. `length` is a power of two.
struct Peak {
    double hz;
    double amplitude;
};
std::vector<Peak> spectrumPeaks(const std::vector<float>& signal, size_t start, double belowLoudest,
                                int length = 8192, double rate = 44100.0);

// Frequency of the loudest component of signal[start, start + length), refined between bins.
double loudestFrequency(const std::vector<float>& signal, size_t start, int length,
                        double rate = 44100.0);

}  // namespace wendrick_test
