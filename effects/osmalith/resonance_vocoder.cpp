#include "effects/osmalith/resonance_vocoder.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "framework/utilities.h"

namespace QuelvarEffects {
namespace Osmalith {
namespace {

constexpr int kHalf = kFftLength / 2;
constexpr double kTwoPi = 6.283185307179586;

template <class T, size_t N>
void clear(T (&array)[N]) {
    std::memset(array, 0, sizeof array);
}

// The phase sum brought back within one turn of 0. Reducing in double keeps the sum's
// resolution the same after hours as in the first second; the sound is unchanged.
float WrapPhase(double p) {
    const double turns = static_cast<double>(static_cast<int64_t>(p * (1.0 / kTwoPi)));
    return static_cast<float>(p - kTwoPi * turns);
}

}  // namespace

const float* StageLevels::Update(float newHome, float newSpread, float newShape) {
    if (valid && newHome == home && newSpread == spread && newShape == shape) return levels;
    home = newHome;
    spread = newSpread;
    shape = newShape;
    for (int h = 0; h < kNumStages; ++h) levels[h] = CalcVolScaleFactor(h, home, spread, shape);
    valid = true;
    return levels;
}

ResonanceVocoder::Channel::Channel()
    : analysisPlan(FftPlan::forward(kFftLength, frameIn, analysisSpectrum)),
      synthesisPlan(FftPlan::inverse(kFftLength, synthesisSpectrum, frameOut)) {}

ResonanceVocoder::ResonanceVocoder() {
    // A periodic Hann window, used for analysis and again for synthesis.
    window[0] = 0.0f;
    for (int i = 1; i < kFftLength; ++i)
        window[i] = 0.5f - 0.5f * std::cos(static_cast<float>(i) * 0.0061359233f);
    Reset(overlapCount);
}

void ResonanceVocoder::Reset(int overlaps) {
    overlapCount = overlaps;
    for (Channel& c : channel) {
        clear(c.inputRing);
        clear(c.outputRing);
        c.frameIn.clear();
        c.analysisSpectrum.clear();
        clear(c.lastPhase);
        for (RollingAverage& mean : c.magnAverages) mean.Zero();
        clear(c.analysisFreq);
        clear(c.analysisMagn);
        clear(c.synthesisFreq);
        clear(c.synthesisMagn);
        clear(c.heldFreq);
        clear(c.heldMagn);
        clear(c.phaseSum);
        c.synthesisSpectrum.clear();
        c.frameOut.clear();
        clear(c.outputAccumulator);
    }
    writePos = 0;
}

void ResonanceVocoder::SetAvgMagnSizes(int length) {
    for (Channel& c : channel)
        for (RollingAverage& mean : c.magnAverages) mean.SetSize(length);
    avgLength = length;
}

ResonanceVocoder::CallSettings ResonanceVocoder::Settings(const CurrentValues& values, float rate) const {
    CallSettings call;
    call.binWidth = static_cast<double>(rate) * (1.0 / 1024.0);
    call.hop = kFftLength / overlapCount;
    call.keep = kFftLength - call.hop;
    call.expct = call.hop * 0.006135923322290182;  // 2 pi / 1024 in single precision

    // The held spectrum halves every T seconds.
    const float T = static_cast<float>(10.0 * std::pow(static_cast<double>(values[kDecayTime]), 4.0));
    call.decay = 0.0f;
    if (T > 0.0f) {
        const float exponent = -(static_cast<float>(call.hop) / rate) / T;
        call.decay = static_cast<float>(std::pow(2.0, static_cast<double>(exponent)));
    }

    call.decayLevel = values[kDecayLevel];
    call.attackLevel = values[kAttackLevel];
    call.attackComplement = 1.0f - call.attackLevel;
    call.wetScale = static_cast<float>(std::pow(3.0, static_cast<double>(-values[kSpread]))) *
                    (1.2f * values[kWetOut] / static_cast<float>(overlapCount * 512));
    call.phaseScale = (1.0 / call.binWidth) * 6.2831854820251465;  // 2 pi in single precision
    return call;
}

void ResonanceVocoder::process(float* const* in, float** out, int32_t n, const CurrentValues& values,
                               float rate) {
    const CallSettings call = Settings(values, rate);
    if (writePos == 0) writePos = call.keep;
    Channel& left = channel[0];
    Channel& right = channel[1];
    for (int32_t i = 0; i < n; ++i) {
        left.inputRing[writePos] = in[0][i];
        right.inputRing[writePos] = in[1][i];
        out[0][i] = left.outputRing[writePos - call.keep];
        out[1][i] = right.outputRing[writePos - call.keep];
        if (++writePos == kFftLength) RunFrame(call, values);
    }
}

void ResonanceVocoder::RunFrame(const CallSettings& call, const CurrentValues& values) {
    const float* stageLevels = stages.Update(values[kHome], values[kSpread], values[kShape]);
    const float dryGain = 1.2f * values[kDryOut];
    writePos = call.keep;
    for (Channel& c : channel) {
        for (int i = 0; i < kFftLength; ++i) c.frameIn[i] = window[i] * c.inputRing[i];
        c.analysisPlan.execute();
        Analyse(c, call);
        std::memcpy(c.synthesisMagn, c.heldMagn, sizeof c.synthesisMagn);
        std::memcpy(c.synthesisFreq, c.heldFreq, sizeof c.synthesisFreq);
        CopyHarmonics(c, stageLevels);
        Resynthesise(c, call);
        OverlapAdd(c, call, dryGain);
    }
}

// Each bin's true frequency from its phase advance since the last frame, and its magnitude
// through the attack response: a rising partial starts at Attack Level times its magnitude and
// ramps up as the running mean fills; a falling one is followed at once.
void ResonanceVocoder::Analyse(Channel& c, const CallSettings& call) {
    const double freqPerDeviation = overlapCount * 0.15915493866300567;  // 1 / 2 pi in single precision
    for (int k = 1; k <= kHalf; ++k) {
        float re = c.analysisSpectrum[k][0];
        float im = c.analysisSpectrum[k][1];
        const double power = static_cast<double>(re) * re + static_cast<double>(im) * im;
        float mag = static_cast<float>(2.0 * std::sqrt(power));
        // Input near full float range can overflow the transform; such a bin is analysed as
        // empty, so that no infinity or NaN settles in the phases, sums or held spectrum.
        if (!(mag <= FLT_MAX)) re = im = mag = 0.0f;

        const double phase = std::atan2(static_cast<double>(im), static_cast<double>(re));
        double dp = phase - static_cast<double>(c.lastPhase[k]);
        c.lastPhase[k] = static_cast<float>(phase);
        dp = dp - k * call.expct;
        // The deviation brought near zero by an even number of half turns.
        int64_t q = static_cast<int64_t>(dp * 0.3183098773260113);  // 1 / pi in single precision
        if (q & 1) q += q >= 0 ? 1 : -1;
        dp = dp - static_cast<double>(q) * 3.1415927410125732;
        const double trueBin = k + dp * freqPerDeviation;

        RollingAverage& mean = c.magnAverages[k];
        mean.Roll(mag);
        const float average = mean.GetVal();
        c.analysisMagn[k] = MIN(average * call.attackComplement + mag * call.attackLevel, mag);
        c.analysisFreq[k] = static_cast<float>(trueBin * call.binWidth);
        c.heldMagn[k] = c.heldMagn[k] * call.decay;
    }
}

// Stage h copies every source bin to m = h + 2 times its frequency into the output bins
// src * m .. src * m + m - 1; per output bin the largest magnitude wins, the earlier one on a
// tie. Stages run in increasing order because a fill in one stage changes what the next one
// compares against. (The source bin of output bin l is l / m, which the single-precision
// product l * (1 / m) also gives for every l and m here.)
void ResonanceVocoder::CopyHarmonics(Channel& c, const float* stageLevels) {
    float* freq = c.synthesisFreq;
    float* magn = c.synthesisMagn;
    for (int h = 0; h < kNumStages; ++h) {
        const float level = stageLevels[h];
        if (!(level > 0.0f)) continue;
        const int multiple = h + 2;
        const float m = static_cast<float>(multiple);
        // Bin l - 1 as this stage left it; a bin with no frequency takes it, so gaps carry the
        // nearest partial below them. Bin 0 holds no frequency and no magnitude.
        float belowFreq = freq[0];
        float belowMagn = magn[0];
        auto settle = [&](int l, float f, float g) {
            if (f == 0.0f) {
                f = belowFreq;
                g = belowMagn;
            }
            freq[l] = belowFreq = f;
            magn[l] = belowMagn = g;
        };
        // Below m the source is bin 0, whose magnitude 0 never beats a held one (never below
        // 0): only the gaps are filled there.
        for (int l = 1; l < multiple; ++l) settle(l, freq[l], magn[l]);
        for (int src = 1, first = multiple; first <= kHalf; ++src, first += multiple) {
            const float candidate = c.analysisMagn[src] * level;
            const float frequency = c.analysisFreq[src] * m;
            const int last = MIN(first + multiple - 1, kHalf);
            for (int l = first; l <= last; ++l) {
                if (candidate > magn[l])
                    settle(l, frequency, candidate);
                else
                    settle(l, freq[l], magn[l]);
            }
        }
    }
}

// What this frame made enters the held spectrum at Decay Level when it beats what is held;
// each bin is then synthesised at its frequency with its phase carried on from the last frame.
void ResonanceVocoder::Resynthesise(Channel& c, const CallSettings& call) {
    // The overlap count is a power of two, so multiplying by its inverse divides exactly.
    const double perOverlap = 1.0 / overlapCount;
    for (int l = 1; l <= kHalf; ++l) {
        float held = call.decayLevel * c.synthesisMagn[l];
        if (std::fpclassify(held) == FP_SUBNORMAL) held = 0.0f;
        if (held > c.heldMagn[l]) {
            c.heldMagn[l] = held;
            c.heldFreq[l] = c.synthesisFreq[l];
        }
        const double magn = c.synthesisMagn[l];
        const double offset = static_cast<double>(c.synthesisFreq[l]) - call.binWidth * l;
        const double increment = (offset * call.phaseScale) * perOverlap + l * call.expct;
        c.phaseSum[l] = WrapPhase(static_cast<double>(c.phaseSum[l]) + increment);
        double sine, cosine;
        sincos(static_cast<double>(c.phaseSum[l]), &sine, &cosine);
        c.synthesisSpectrum[l][0] = static_cast<float>(cosine * magn);
        c.synthesisSpectrum[l][1] = static_cast<float>(sine * magn);
    }
    c.synthesisSpectrum[0][0] = 0.0f;
    c.synthesisSpectrum[0][1] = 0.0f;
    // The Nyquist bin's real part is the input frame's own.
    const float nyquist = c.analysisSpectrum[kHalf][0];
    c.synthesisSpectrum[kHalf][0] = std::isfinite(nyquist) ? nyquist : 0.0f;
}

void ResonanceVocoder::OverlapAdd(Channel& c, const CallSettings& call, float dryGain) {
    c.synthesisPlan.execute();
    for (int i = 0; i < kFftLength; ++i) c.outputAccumulator[i] += c.frameOut[i] * window[i] * call.wetScale;
    // The dry sample is the unwindowed input of the same position in the frame.
    for (int i = 0; i < call.hop; ++i)
        c.outputRing[i] = ClampSample(dryGain * c.inputRing[i] + c.outputAccumulator[i]);
    std::memmove(c.outputAccumulator, c.outputAccumulator + call.hop, kFftLength * sizeof(float));
    std::memmove(c.inputRing, c.inputRing + call.hop, call.keep * sizeof(float));
}

}  // namespace Osmalith
}  // namespace QuelvarEffects
