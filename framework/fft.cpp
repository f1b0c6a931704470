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

// FFTW keeps the planner's tables for the life of the process. A host that unloads a plug-in
// closes every instance first, so at unload nothing uses this copy of FFTW and its tables can
// go with it rather than stay behind in the host.
struct PlannerTables {
    PlannerTables() = default;
    PlannerTables(const PlannerTables&) = delete;
    PlannerTables& operator=(const PlannerTables&) = delete;
    ~PlannerTables() { fftwf_cleanup(); }
} plannerTables;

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
    return FftPlan(fftwf_plan_dft_r2c_1d(length, in.data(), out.data(), FFTW_ESTIMATE));
}

FftPlan FftPlan::inverse(int length, const FftwComplex& in, const FftwReal& out) {
    std::lock_guard<std::mutex> hold(plannerLock());
    return FftPlan(fftwf_plan_dft_c2r_1d(length, in.data(), out.data(), FFTW_ESTIMATE));
}

FftPlan::~FftPlan() {
    if (!plan) return;
    std::lock_guard<std::mutex> hold(plannerLock());
    fftwf_destroy_plan(plan);
}

}  // namespace QuelvarEffects
