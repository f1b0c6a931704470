#pragma once

// Marks a hot per-bin function to be compiled twice, for AVX2 and for the baseline, with the
// choice made once when the plug-in loads. The vector instructions round exactly as the scalar
// ones (no fused multiply-add is allowed anywhere), so both versions give identical output.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && \
    !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
#define QUELVAR_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define QUELVAR_VECTOR_CLONES
#endif
