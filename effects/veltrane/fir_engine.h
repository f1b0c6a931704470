// Block FFT convolution of one audio stream with a filter handed over as a spectrum, and the
// source that turns a desired magnitude per bin into such a filter: a linear-phase FIR of N
// taps, Hamming-windowed and centred in its window.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/fft.h"

namespace QuelvarEffects {
namespace Veltrane {

// Anything that can hand an engine a filter spectrum of N + 1 bins.
class FirFilterSourceBase {
public:
    virtual ~FirFilterSourceBase() = default;
    virtual int64_t GetFrequencyDomainSize() const = 0;
    virtual const fftwf_complex* GetFrequencyDomainFilter() const = 0;
};

// Called by an engine at each block boundary, before it transforms the completed block.
class BeforeProcessDelegateBase {
public:
    virtual ~BeforeProcessDelegateBase() = default;
    virtual void Invoke() = 0;
};

class CustomFirSource final : public FirFilterSourceBase {
public:
    // Plans the transforms; the filter passes nothing until a response is set.
    explicit CustomFirSource(int64_t filterSize);

    // Audio thread. Builds the filter for the magnitudes of bins 0..n-1; bins from n up to N get
    // magnitude 0, and magnitudes past bin N are not used.
    void SetDesiredFrequencyResponse(const float magnitudes[], int64_t n);

    int64_t GetFrequencyDomainSize() const override { return filterSize + 1; }
    const fftwf_complex* GetFrequencyDomainFilter() const override { return filterSpectrum.data(); }

private:
    int64_t filterSize;
    FftwComplex desiredSpectrum;
    FftwReal impulse;  // 2N
    FftwComplex filterSpectrum;
    FftPlan inversePlan;
    FftPlan forwardPlan;
    std::vector<float> window;  // Hamming with the transforms' 1 / 2N folded in
};

class FftOverlapAdd {
public:
    // Plans the transforms for blocks of `blockSize` samples and starts silent.
    explicit FftOverlapAdd(int64_t blockSize);
    FftOverlapAdd(const FftOverlapAdd&) = delete;
    FftOverlapAdd& operator=(const FftOverlapAdd&) = delete;

    // Neither is owned; the filter source must have at least this engine's bin count.
    void SetFilterSource(const FirFilterSourceBase* source) { filterSource = source; }
    void SetBeforeProcessDelegate(BeforeProcessDelegateBase* hook) { beforeProcessDelegate = hook; }

    // Audio thread. Filters n samples, delayed by one block. `in` and `out` may be the same
    // array. A sample that is not a finite number enters the block as 0.
    void Process(const float in[], float out[], int64_t n);
    // Samples left until the next block boundary, 1..N.
    int64_t SamplesToBoundary() const { return blockSize - position; }
    // Back to silence at the start of a block.
    void Reset();

private:
    void CompleteBlock();

    int64_t blockSize;
    int64_t binCount;
    int64_t position = 0;
    float scale;
    FftwReal inputBlock;  // [0, N) gathered, [N, 2N) zero when transformed
    FftwComplex spectrum;
    FftwReal outputBlock;  // unscaled convolution of the last complete block
    std::vector<float> tail;
    FftPlan forwardPlan;
    FftPlan inversePlan;
    const FirFilterSourceBase* filterSource = nullptr;
    BeforeProcessDelegateBase* beforeProcessDelegate = nullptr;
};

}  // namespace Veltrane
}  // namespace QuelvarEffects
