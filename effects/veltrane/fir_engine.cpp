#include "effects/veltrane/fir_engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace QuelvarEffects {
namespace Veltrane {

CustomFirSource::CustomFirSource(int64_t size)
    : filterSize(size),
      desiredSpectrum(static_cast<size_t>(size + 1)),
      impulse(static_cast<size_t>(2 * size)),
      filterSpectrum(static_cast<size_t>(size + 1)),
      inversePlan(FftPlan::inverse(static_cast<int>(2 * size), desiredSpectrum, impulse)),
      forwardPlan(FftPlan::forward(static_cast<int>(2 * size), impulse, filterSpectrum)),
      window(static_cast<size_t>(size)) {
    // Symmetric over N points; the angle in single precision, the rest in double.
    const float normalisation = 1.0f / static_cast<float>(2 * size);
    const float span = static_cast<float>(size - 1);
    for (int64_t k = 0; k < size; ++k) {
        const float angle = static_cast<float>(k) * 6.2831855f / span;
        window[k] = static_cast<float>((0.54 - 0.46 * std::cos(static_cast<double>(angle))) *
                                       static_cast<double>(normalisation));
    }
}

void CustomFirSource::SetDesiredFrequencyResponse(const float magnitudes[], int64_t n) {
    const int64_t N = filterSize;
    const int64_t h = N / 2;
    const int64_t used = std::min(n, N + 1);
    desiredSpectrum.clear();
    for (int64_t k = 0; k < used; ++k) desiredSpectrum[k][0] = magnitudes[k];
    inversePlan.execute();

    // Zero phase puts time 0 at index 0 and negative times at the end; move time 0 to index h
    // so the N taps cover times -h .. h-1.
    float* taps = impulse.data();
    std::memcpy(taps + h, taps, static_cast<size_t>(h) * sizeof(float));
    std::memcpy(taps, taps + 2 * N - h, static_cast<size_t>(h) * sizeof(float));
    for (int64_t k = 0; k < N; ++k) taps[k] = taps[k] * window[k];
    std::memset(taps + N, 0, static_cast<size_t>(N) * sizeof(float));
    forwardPlan.execute();
}

FftOverlapAdd::FftOverlapAdd(int64_t size)
    : blockSize(size),
      binCount(size + 1),
      scale(1.0f / static_cast<float>(2 * size)),
      inputBlock(static_cast<size_t>(2 * size)),
      spectrum(static_cast<size_t>(size + 1)),
      outputBlock(static_cast<size_t>(2 * size)),
      tail(static_cast<size_t>(size), 0.0f),
      forwardPlan(FftPlan::forward(static_cast<int>(2 * size), inputBlock, spectrum)),
      inversePlan(FftPlan::inverse(static_cast<int>(2 * size), spectrum, outputBlock)) {}

void FftOverlapAdd::Reset() {
    position = 0;
    inputBlock.clear();
    outputBlock.clear();
    std::fill(tail.begin(), tail.end(), 0.0f);
}

// Output sample p of a block is the scaled convolution of the previous block at p plus the
// overlapping second half of the one before.
void FftOverlapAdd::Process(const float in[], float out[], int64_t n) {
    const int64_t N = blockSize;
    float* gathered = inputBlock.data();
    const float* convolved = outputBlock.data();
    float* overlap = tail.data();
    int64_t i = 0;
    while (i < n) {
        const int64_t run = std::min(n - i, N - position);
        const int64_t p = position;
        // Three plain passes over the stretch vectorise; the input is all read before any
        // output is written, which keeps in-place processing exact.
        for (int64_t s = 0; s < run; ++s) {
            const float x = in[i + s];
            gathered[p + s] = std::isfinite(x) ? x : 0.0f;
        }
        for (int64_t s = 0; s < run; ++s) out[i + s] = convolved[p + s] * scale + overlap[p + s];
        for (int64_t s = 0; s < run; ++s) overlap[p + s] = convolved[p + s + N] * scale;
        position += run;
        i += run;
        if (position == N) CompleteBlock();
    }
}

// The hook runs first, so a filter it rebuilds applies to the block just completed.
void FftOverlapAdd::CompleteBlock() {
    if (beforeProcessDelegate) beforeProcessDelegate->Invoke();
    const int64_t N = blockSize;
    std::memset(inputBlock.data() + N, 0, static_cast<size_t>(N) * sizeof(float));
    forwardPlan.execute();
    const fftwf_complex* F = filterSource->GetFrequencyDomainFilter();
    fftwf_complex* S = spectrum.data();
    for (int64_t k = 0; k < binCount; ++k) {
        const float Sr = S[k][0];
        const float Si = S[k][1];
        const float Fr = F[k][0];
        const float Fi = F[k][1];
        S[k][0] = Fr * Sr - Fi * Si;
        S[k][1] = Fi * Sr + Si * Fr;
    }
    inversePlan.execute();
    position = 0;
}

}  // namespace Veltrane
}  // namespace QuelvarEffects
