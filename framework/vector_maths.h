// Double-precision atan2, sine and cosine over whole arrays: the library calls that cost most
// in the phase vocoders. The C library's vector variants (libmvec) are used when the processor and
// the C library have them, chosen once when the plug-in loads: AVX-512, else AVX2, else the
// scalar calls. libmvec is opened at run time, never linked, so the plug-in still loads (and
// runs the scalar path) on a C library without it. The vector and scalar results agree far
// below what the single-precision output can show.
#pragma once

namespace QuelvarEffects {

enum class MathsPath { kScalar, kAvx2, kAvx512 };

// Every array length must be a multiple of this.
constexpr int kMathsBatch = 8;

// out[i] = atan2(y[i], x[i]).
void Atan2(const double* y, const double* x, double* out, int n);
// sine[i] = sin(x[i]), cosine[i] = cos(x[i]).
void SinCos(const double* x, double* sine, double* cosine, int n);

// The path in use and the best one this machine offers.
MathsPath ActiveMathsPath();
MathsPath BestMathsPath();
// Chooses a path no better than the best one available; returns the one now in use. For tests
// and benchmarks that compare the paths; not while any instance is processing.
MathsPath UseMathsPath(MathsPath wanted);

}  // namespace QuelvarEffects
