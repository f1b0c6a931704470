#include "framework/fft.h"

#include <cstring>
#include <mutex>
#include <new>

namespace QuelvarEffects {
namespace {

// FFTW is linked into each plug-in on its own, so this lock guards the only planner this copy
// of the framework talks to.
std::mutex& plannerLock() {
    static std::mutex lock;
    return lock;
}

// Plans alive in this plug-in, counted under the planner lock.
int livePlans = 0;

fftwf_plan track(fftwf_plan plan) {
    if (plan) ++livePlans;
    return plan;
}

// The planner keeps tables in this .so's own copy of FFTW. A host that closes every instance and
// unloads the plug-in (scanners do so again and again) would lose them at each unload, so they
// are released when the plug-in is unloaded, provided no plan is left to need them.
struct PlannerTablesRelease {
    PlannerTablesRelease() { plannerLock(); }  // so the lock outlives this object
    ~PlannerTablesRelease() {
        std::lock_guard<std::mutex> hold(plannerLock());
        if (livePlans == 0) fftwf_cleanup();
    }
} releaseAtUnload;

}  // namespace

FftwReal::FftwReal(size_t size) : values(fftwf_alloc_real(size)), count(size) {
    if (!values) throw std::bad_alloc();
    clear();
}

FftwReal::~FftwReal() { fftwf_free(values); }

void FftwReal::clear() const { std::memset(values, 0, count * sizeof(float)); }

FftwComplex::FftwComplex(size_t size) : bins(fftwf_alloc_complex(size)), count(size) {
    if (!bins) throw std::bad_alloc();
    clear();
}

FftwComplex::~FftwComplex() { fftwf_free(bins); }

void FftwComplex::clear() const { std::memset(bins, 0, count * sizeof(fftwf_complex)); }

FftPlan FftPlan::forward(int length, const FftwReal& in, const FftwComplex& out) {
    std::lock_guard<std::mutex> hold(plannerLock());
    return FftPlan(track(fftwf_plan_dft_r2c_1d(length, in.data(), out.data(), FFTW_ESTIMATE)));
}

FftPlan FftPlan::inverse(int length, const FftwComplex& in, const FftwReal& out) {
    std::lock_guard<std::mutex> hold(plannerLock());
    return FftPlan(track(fftwf_plan_dft_c2r_1d(length, in.data(), out.data(), FFTW_ESTIMATE)));
}

FftPlan::~FftPlan() {
    if (!plan) return;
    std::lock_guard<std::mutex> hold(plannerLock());
    fftwf_destroy_plan(plan);
    --livePlans;
}

}  // namespace QuelvarEffects
