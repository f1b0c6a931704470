#include "framework/vector_maths.h"

#include <dlfcn.h>

#include <cmath>
#include <cstdint>

namespace QuelvarEffects {
namespace {

#if defined(__x86_64__) && defined(__GNUC__)
#define QUELVAR_LIBMVEC 1

// The loader calls by their first version, which C libraries before 2.34 keep in libdl (the
// plug-ins list it as needed) and later ones in libc: the plug-in then loads on those older C
// libraries too, which have no vector atan2 and get the scalar path.
__asm__(".symver dlopen, dlopen@GLIBC_2.2.5");
__asm__(".symver dlsym, dlsym@GLIBC_2.2.5");
__asm__(".symver dlclose, dlclose@GLIBC_2.2.5");

// The vector function ABI of libmvec: AVX2 variants take and return four doubles in ymm
// registers, AVX-512 ones eight in zmm registers. Separate sin and cos cost less than the
// vector sincos, whose results go out through vectors of addresses.
typedef double Doubles4 __attribute__((vector_size(32)));
typedef double Doubles8 __attribute__((vector_size(64)));

using Atan2Avx2 = Doubles4 (*)(Doubles4, Doubles4);
using SineAvx2 = Doubles4 (*)(Doubles4);
using Atan2Avx512 = Doubles8 (*)(Doubles8, Doubles8);
using SineAvx512 = Doubles8 (*)(Doubles8);

// Resolved once at load. The handle stays open until the plug-in is unloaded.
struct Libmvec {
    void* handle = nullptr;
    Atan2Avx2 atan2Avx2 = nullptr;
    SineAvx2 sinAvx2 = nullptr;
    SineAvx2 cosAvx2 = nullptr;
    Atan2Avx512 atan2Avx512 = nullptr;
    SineAvx512 sinAvx512 = nullptr;
    SineAvx512 cosAvx512 = nullptr;
    MathsPath best = MathsPath::kScalar;

    Libmvec() {
        __builtin_cpu_init();
        if (!__builtin_cpu_supports("avx2")) return;
        handle = dlopen("libmvec.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!handle) return;
        atan2Avx2 = reinterpret_cast<Atan2Avx2>(dlsym(handle, "_ZGVdN4vv_atan2"));
        sinAvx2 = reinterpret_cast<SineAvx2>(dlsym(handle, "_ZGVdN4v_sin"));
        cosAvx2 = reinterpret_cast<SineAvx2>(dlsym(handle, "_ZGVdN4v_cos"));
        if (atan2Avx2 && sinAvx2 && cosAvx2) best = MathsPath::kAvx2;
        if (!__builtin_cpu_supports("avx512f") || best != MathsPath::kAvx2) return;
        atan2Avx512 = reinterpret_cast<Atan2Avx512>(dlsym(handle, "_ZGVeN8vv_atan2"));
        sinAvx512 = reinterpret_cast<SineAvx512>(dlsym(handle, "_ZGVeN8v_sin"));
        cosAvx512 = reinterpret_cast<SineAvx512>(dlsym(handle, "_ZGVeN8v_cos"));
        if (atan2Avx512 && sinAvx512 && cosAvx512) best = MathsPath::kAvx512;
    }
    ~Libmvec() {
        if (handle) dlclose(handle);
    }
    Libmvec(const Libmvec&) = delete;
    Libmvec& operator=(const Libmvec&) = delete;
};

const Libmvec libmvec;
MathsPath active = libmvec.best;

__attribute__((target("avx2"))) void Atan2WithAvx2(const double* y, const double* x, double* out,
                                                   int n) {
    for (int i = 0; i < n; i += 4) {
        Doubles4 vy, vx;
        __builtin_memcpy(&vy, y + i, sizeof vy);
        __builtin_memcpy(&vx, x + i, sizeof vx);
        const Doubles4 r = libmvec.atan2Avx2(vy, vx);
        __builtin_memcpy(out + i, &r, sizeof r);
    }
}

__attribute__((target("avx2"))) void SinCosWithAvx2(const double* x, double* sine, double* cosine,
                                                    int n) {
    for (int i = 0; i < n; i += 4) {
        Doubles4 vx;
        __builtin_memcpy(&vx, x + i, sizeof vx);
        const Doubles4 s = libmvec.sinAvx2(vx);
        const Doubles4 c = libmvec.cosAvx2(vx);
        __builtin_memcpy(sine + i, &s, sizeof s);
        __builtin_memcpy(cosine + i, &c, sizeof c);
    }
}

__attribute__((target("avx512f"))) void Atan2WithAvx512(const double* y, const double* x,
                                                        double* out, int n) {
    for (int i = 0; i < n; i += 8) {
        Doubles8 vy, vx;
        __builtin_memcpy(&vy, y + i, sizeof vy);
        __builtin_memcpy(&vx, x + i, sizeof vx);
        const Doubles8 r = libmvec.atan2Avx512(vy, vx);
        __builtin_memcpy(out + i, &r, sizeof r);
    }
}

__attribute__((target("avx512f"))) void SinCosWithAvx512(const double* x, double* sine,
                                                         double* cosine, int n) {
    for (int i = 0; i < n; i += 8) {
        Doubles8 vx;
        __builtin_memcpy(&vx, x + i, sizeof vx);
        const Doubles8 s = libmvec.sinAvx512(vx);
        const Doubles8 c = libmvec.cosAvx512(vx);
        __builtin_memcpy(sine + i, &s, sizeof s);
        __builtin_memcpy(cosine + i, &c, sizeof c);
    }
}
#else
MathsPath active = MathsPath::kScalar;
#endif

}  // namespace

void Atan2(const double* y, const double* x, double* out, int n) {
#ifdef QUELVAR_LIBMVEC
    if (active == MathsPath::kAvx512) return Atan2WithAvx512(y, x, out, n);
    if (active == MathsPath::kAvx2) return Atan2WithAvx2(y, x, out, n);
#endif
    for (int i = 0; i < n; ++i) out[i] = std::atan2(y[i], x[i]);
}

void SinCos(const double* x, double* sine, double* cosine, int n) {
#ifdef QUELVAR_LIBMVEC
    if (active == MathsPath::kAvx512) return SinCosWithAvx512(x, sine, cosine, n);
    if (active == MathsPath::kAvx2) return SinCosWithAvx2(x, sine, cosine, n);
#endif
    for (int i = 0; i < n; ++i) sincos(x[i], sine + i, cosine + i);
}

MathsPath ActiveMathsPath() { return active; }

MathsPath BestMathsPath() {
#ifdef QUELVAR_LIBMVEC
    return libmvec.best;
#else
    return MathsPath::kScalar;
#endif
}

MathsPath UseMathsPath(MathsPath wanted) {
    active =
        static_cast<int>(wanted) <= static_cast<int>(BestMathsPath()) ? wanted : BestMathsPath();
    return active;
}

}  // namespace QuelvarEffects
