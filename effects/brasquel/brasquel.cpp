#include "effects/brasquel/brasquel.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "framework/utilities.h"
#include "framework/vector_clones.h"

namespace QuelvarEffects {
namespace Brasquel {
namespace {

constexpr int32_t kUniqueId = 0x2D2D2F24;
constexpr int32_t kReportedDelay = 512;
constexpr const char* kEffectName = "Brasquel v1.5";

// Width's unit value as the number of bins the moving average spans, 2 to 1024.
int SmoothingBins(float width) {
    return static_cast<int>((width * width) * (width * width) * 1022.0f) + 2;
}

// Depth's unit value as the engine's mix factor, -1 (toward tones) to 1 (toward noise).
float DepthFactor(float depth) { return 2.0f * depth - 1.0f; }

// Depth shows its factor in percent, -100 to 100; Width the number of bins averaged.
const ParameterInfo<Program> kParameters[kNumParams] = {
    {"Depth", "%", &Program::depth,
     [](float v, char* text) { itoa(static_cast<int>(DepthFactor(v) * 100.0f), text); }},
    {"Width", "bands", &Program::width, [](float v, char* text) { itoa(SmoothingBins(v), text); }},
};

}  // namespace

BaseDLL::BaseDLL(vst::HostCallback host) : ProgramBankEffect(host, kParameters, kEffectName) {
    setInitialDelay(kReportedDelay);
    setUniqueID(kUniqueId);
    suspend();
}

// Host thread, also during a block; also the end of construction. The stream returns to
// silence at the next block; programs and parameter values stay.
void BaseDLL::suspend() {
    InputCopyingEffect::suspend();
    RequestStreamRestart();
}

void BaseDLL::RestartStream() { pipeline.Clear(); }

// Audio thread. The frames delay the signal by 1024 samples; Depth 0.5 gives it back
// unchanged but for its DC and Nyquist components.
void BaseDLL::process(float** inputs, float** outputs, int32_t frames) {
    pipeline.Process(inputs, outputs, frames, [this] {
        SpectralGenerate();
        // No DC, and the Nyquist bin as the forward transform left it (its real part 0).
        for (int c = 0; c < 2; ++c) {
            fftwf_complex* out = pipeline.outSpectrum(c);
            out[0][0] = out[0][1] = 0.0f;
            out[kBins - 1][0] = 0.0f;
            out[kBins - 1][1] = pipeline.inSpectrum(c)[kBins - 1][1];
        }
    });
}

namespace {

// The largest of 0 and values[first..last]; a NaN among them makes the result NaN. The
// maximum is exact in any order, so it is taken four lanes at a time.
float PeakOf(const float* values, int first, int last) {
    int k = first;
    float peak = 0.0f;
    bool unordered = false;
#if defined(__SSE2__)
    __m128 lanes = _mm_setzero_ps();
    __m128 nan = _mm_setzero_ps();
    for (; k + 3 <= last; k += 4) {
        const __m128 v = _mm_loadu_ps(values + k);
        lanes = _mm_max_ps(lanes, v);
        nan = _mm_or_ps(nan, _mm_cmpunord_ps(v, v));
    }
    alignas(16) float lane[4];
    _mm_store_ps(lane, lanes);
    peak = MAX(MAX(lane[0], lane[1]), MAX(lane[2], lane[3]));
    unordered = _mm_movemask_ps(nan) != 0;
#endif
    for (; k <= last; ++k) {
        peak = values[k] > peak ? values[k] : peak;
        unordered |= values[k] != values[k];
    }
    return unordered ? std::nanf("") : peak;
}

void ClearBins(fftwf_complex* bins, int first, int last) {
    for (int k = first; k <= last; ++k) bins[k][0] = bins[k][1] = 0.0f;
}

constexpr int kTop = kHop - 1;  // the highest bin that is smoothed; 0 and 512 never are

}  // namespace

// Each pass runs over both channels, so that the work the compiler can vectorise stays in
// simple loops and the two serial running sums overlap.
QUELVAR_VECTOR_CLONES void BaseDLL::SpectralGenerate() {
    const int N = SmoothingBins(value(kWidth));
    const int h = N / 2;
    const float F = DepthFactor(value(kDepth));

    // Depth 0 subtracts the whole average: silence. Computing it would let the frame
    // normalisation lift rounding residue to full level, so the frames are cleared instead.
    if (F <= -1.0f) {
        for (int c = 0; c < 2; ++c) ClearBins(pipeline.outSpectrum(c), 1, kTop);
        return;
    }

    float inMax[2];
    for (int c = 0; c < 2; ++c) {
        const fftwf_complex* in = pipeline.inSpectrum(c);
        float* m = magnitude[c];
        for (int k = 1; k <= kTop; ++k) m[k] = std::sqrt(in[k][0] * in[k][0] + in[k][1] * in[k][1]);
        inMax[c] = PeakOf(m, 1, kTop);
    }

    // Moving average over the bins k + h - N + 1 .. k + h that lie within 1..511: one running
    // sum over i = 1 .. 511 + h (add bin i while i <= 511, then drop bin i - N while
    // i - N >= 1), divided by the number of bins actually summed. The sum after step i serves
    // bin k = i - h. The steps are split where adding or dropping starts or stops, so that the
    // serial chain runs without tests; the two channels' chains run side by side.
    const int last = kTop + h;
    float sum[2] = {0.0f, 0.0f};
    const float* m0 = magnitude[0];
    const float* m1 = magnitude[1];
    float* r0 = runningSum[0];
    float* r1 = runningSum[1];
    int i = 1;
    for (; i <= MIN(N, kTop); ++i) {
        r0[i] = sum[0] += m0[i];
        r1[i] = sum[1] += m1[i];
    }
    for (; i <= kTop; ++i) {
        sum[0] += m0[i];
        sum[1] += m1[i];
        r0[i] = sum[0] -= m0[i - N];
        r1[i] = sum[1] -= m1[i - N];
    }
    for (; i <= MIN(N, last); ++i) {
        r0[i] = sum[0];
        r1[i] = sum[1];
    }
    for (; i <= last; ++i) {
        r0[i] = sum[0] -= m0[i - N];
        r1[i] = sum[1] -= m1[i - N];
    }
    for (int c = 0; c < 2; ++c) {
        const float* r = runningSum[c] + h;
        float* s = smoothed[c];
        for (int k = 1; k <= kTop; ++k) {
            const int count = MIN(k + h, kTop) - MAX(k + h - N + 1, 1) + 1;
            s[k] = r[k] / static_cast<float>(count);
        }
    }

    for (int c = 0; c < 2; ++c) {
        // Too loud to transform: a sample large enough to overflow the magnitudes gives no
        // usable frame.
        if (!std::isfinite(inMax[c])) {
            ClearBins(pipeline.outSpectrum(c), 1, kTop);
            continue;
        }
        const float* m = magnitude[c];
        const float* s = smoothed[c];
        float* newM = newMagnitude[c];

        // The frame's highest peak-to-average ratio (newMagnitude serves as scratch first).
        for (int k = 1; k <= kTop; ++k) newM[k] = SafeDiv(m[k], s[k]);
        const float M = PeakOf(newM, 1, kTop);

        const float g = F >= 0.0f ? 1.0f - F : SafeDiv(1.0f, (F + 1.0f) - M * F);

        for (int k = 1; k <= kTop; ++k) newM[k] = MAX(0.0f, g * m[k] + F * s[k]);
        const float outMax = PeakOf(newM, 1, kTop);

        // New magnitude with the input's phase, scaled so the frame's peak stays inMax; bins
        // too quiet to scale reliably (below 0.0001) are silenced.
        const fftwf_complex* in = pipeline.inSpectrum(c);
        fftwf_complex* out = pipeline.outSpectrum(c);
        for (int k = 1; k <= kTop; ++k) {
            const float G = SafeDiv(inMax[c] * newM[k], outMax * m[k]);
            out[k][0] = G * in[k][0];
            out[k][1] = G * in[k][1];
        }
    }
}

}  // namespace Brasquel
}  // namespace QuelvarEffects
