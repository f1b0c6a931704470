// FFTW single-precision buffers and plans as owned objects. FFTW's planner is not thread-safe
// and hosts build instances on several threads at once, so every plan is made and destroyed
// under one lock; executing a finished plan needs none and is what the audio thread does.
#pragma once

#include <fftw3.h>

#include <cstddef>

namespace QuelvarEffects {

// FFTW-aligned float array, zeroed on creation.
class FftwReal {
public:
    explicit FftwReal(size_t size);
    ~FftwReal();
    FftwReal(const FftwReal&) = delete;
    FftwReal& operator=(const FftwReal&) = delete;

    float* data() const { return values; }
    float& operator[](size_t i) const { return values[i]; }
    size_t size() const { return count; }
    void clear() const;

private:
    float* values;
    size_t count;
};

// FFTW-aligned array of complex bins, zeroed on creation.
class FftwComplex {
public:
    explicit FftwComplex(size_t size);
    ~FftwComplex();
    FftwComplex(const FftwComplex&) = delete;
    FftwComplex& operator=(const FftwComplex&) = delete;

    fftwf_complex* data() const { return bins; }
    fftwf_complex& operator[](size_t i) const { return bins[i]; }
    size_t size() const { return count; }
    void clear() const;

private:
    fftwf_complex* bins;
    size_t count;
};

// One out-of-place real transform of a fixed length between two fixed buffers, planned with
// FFTW_ESTIMATE (no measuring, no wisdom).
class FftPlan {
public:
    static FftPlan forward(int length, const FftwReal& in, const FftwComplex& out);
    static FftPlan inverse(int length, const FftwComplex& in, const FftwReal& out);
    ~FftPlan();
    FftPlan(FftPlan&& other) noexcept : plan(other.plan) { other.plan = nullptr; }
    FftPlan& operator=(FftPlan&&) = delete;
    FftPlan(const FftPlan&) = delete;
    FftPlan& operator=(const FftPlan&) = delete;

    // Safe on the audio thread. An inverse transform overwrites its input spectrum.
    void execute() const { fftwf_execute(plan); }

private:
    explicit FftPlan(fftwf_plan made) : plan(made) {}
    fftwf_plan plan;
};

}  // namespace QuelvarEffects
