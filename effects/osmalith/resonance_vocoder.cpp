#include "effects/osmalith/resonance_vocoder.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "framework/utilities.h"
#include "framework/vector_clones.h"

namespace QuelvarEffects {
namespace Osmalith {
namespace {

constexpr int kHalf = kFftLength / 2;
// The bins below the highest multiple, whose gaps are filled without looking first.
constexpr int kAlwaysFilled = 16;

// A bin with no frequency takes bin l - 1's, in increasing order, so a run of gaps carries the
// nearest partial below it.
inline void FillGaps(float* freq, float* magn, int begin, int end) {
    for (int l = begin; l < end; ++l) {
        if (freq[l] != 0.0f) continue;
        freq[l] = freq[l - 1];
        magn[l] = magn[l - 1];
    }
}
static_assert(kFftLength == kVocoderLength, "Osmalith runs on the shared 1024-point vocoder");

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

ResonanceVocoder::ResonanceVocoder() { Reset(overlapCount, 1); }

void ResonanceVocoder::Reset(int overlaps, int attackLength) {
    overlapCount = overlaps;
    for (Channel& c : channel) {
        c.vocoder.Clear();
        c.magnAverages.Restart(attackLength);
        std::memset(c.averages, 0, sizeof c.averages);
        std::memset(c.shapedMagn, 0, sizeof c.shapedMagn);
        std::memset(c.heldFreq, 0, sizeof c.heldFreq);
        std::memset(c.heldMagn, 0, sizeof c.heldMagn);
    }
    avgLength = attackLength;
    writePos = 0;
}

// Before the stream begins the means hold only zeros, so the new length is a window of zeros
// at once, as a resize would leave it.
void ResonanceVocoder::SetAvgMagnSizes(int length) {
    for (Channel& c : channel) {
        if (writePos == 0)
            c.magnAverages.Restart(length);
        else
            c.magnAverages.SetTarget(length);
    }
    avgLength = length;
}

ResonanceVocoder::CallSettings ResonanceVocoder::Settings(const CurrentValues& values,
                                                          float rate) const {
    CallSettings call;
    call.geometry = VocoderGeometry::make(overlapCount, rate);
    const int hop = call.geometry.hop;

    // The held spectrum halves every T seconds.
    const float T =
        static_cast<float>(10.0 * std::pow(static_cast<double>(values[kDecayTime]), 4.0));
    call.decay = 0.0f;
    if (T > 0.0f) {
        const float exponent = -(static_cast<float>(hop) / rate) / T;
        call.decay = static_cast<float>(std::pow(2.0, static_cast<double>(exponent)));
    }

    call.decayLevel = values[kDecayLevel];
    call.attackLevel = values[kAttackLevel];
    call.attackComplement = 1.0f - call.attackLevel;
    call.wetScale = static_cast<float>(std::pow(3.0, static_cast<double>(-values[kSpread]))) *
                    (1.2f * values[kWetOut] / static_cast<float>(overlapCount * 512));
    return call;
}

void ResonanceVocoder::process(float* const* in, float** out, int32_t n,
                               const CurrentValues& values, float rate) {
    const CallSettings call = Settings(values, rate);
    const int keep = call.geometry.keep;
    if (writePos == 0) writePos = keep;
    StreamStereo(channel[0].vocoder, channel[1].vocoder, writePos, keep, in, out, n,
                 [&] { RunFrame(call, values); });
}

void ResonanceVocoder::RunFrame(const CallSettings& call, const CurrentValues& values) {
    const float* stageLevels = stages.Update(values[kHome], values[kSpread], values[kShape]);
    const float dryGain = 1.2f * values[kDryOut];
    writePos = call.geometry.keep;
    for (Channel& c : channel) {
        c.vocoder.Analyse(call.geometry);
        ShapeAttack(c, call);
        std::memcpy(c.vocoder.synthesisMagn, c.heldMagn, sizeof c.heldMagn);
        std::memcpy(c.vocoder.synthesisFreq, c.heldFreq, sizeof c.heldFreq);
        CopyHarmonics(c, stageLevels);
        Hold(c, call);
        c.vocoder.Synthesise(call.geometry, call.wetScale, dryGain);
    }
}

// The attack response: a rising partial starts at Attack Level times its magnitude and ramps
// up as the running mean fills; a falling one is followed at once. The held spectrum decays.
QUELVAR_VECTOR_CLONES
void ResonanceVocoder::ShapeAttack(Channel& c, const CallSettings& call) {
    const float* magnitude = c.vocoder.analysisMagn;
    c.magnAverages.Roll(magnitude + 1);
    c.magnAverages.GetVal(c.averages + 1);
    for (int k = 1; k <= kHalf; ++k) {
        const float mag = magnitude[k];
        c.shapedMagn[k] = MIN(c.averages[k] * call.attackComplement + mag * call.attackLevel, mag);
        c.heldMagn[k] = c.heldMagn[k] * call.decay;
    }
}

// Stage h copies every source bin to m = h + 2 times its frequency into the output bins
// src * m .. src * m + m - 1; per output bin the largest magnitude wins, the earlier one on a
// tie. Then a bin with no frequency takes bin l - 1's as this stage left it, so gaps carry the
// nearest partial below them (bin 0 holds no frequency and no magnitude). Stages run in
// increasing order because a fill in one stage changes what the next one compares against.
// Below m the source is bin 0, whose magnitude 0 never beats a held one (never below 0).
//
// The source bin of output bin l is l / m, which the single-precision product l * (1 / m) also
// gives for every l and m here. Eight neighbouring output bins read at most five neighbouring
// source bins, so each group of eight takes its candidates from one load of eight source
// values spread by a permutation, with no gathered loads.
QUELVAR_VECTOR_CLONES
void ResonanceVocoder::CopyHarmonics(Channel& c, const float* stageLevels) {
    typedef float Floats8 __attribute__((vector_size(32)));
    typedef int32_t Ints8 __attribute__((vector_size(32)));
    typedef int64_t Longs4 __attribute__((vector_size(32)));
    static_assert(kHalf % 8 == 0, "output bins 1..512 in groups of eight");
    float* freq = c.vocoder.synthesisFreq;
    float* magn = c.vocoder.synthesisMagn;
    const float* sourceMagn = c.shapedMagn;
    const float* sourceFreq = c.vocoder.analysisFreq;
    const Floats8 lanes = {0, 1, 2, 3, 4, 5, 6, 7};
    for (int h = 0; h < kNumStages; ++h) {
        const float level = stageLevels[h];
        if (!(level > 0.0f)) continue;
        const float m = static_cast<float>(h + 2);
        const float perMultiple = 1.0f / m;
        Ints8 empty = {};
        for (int first = 1; first <= kHalf; first += 8) {
            const Floats8 bins = lanes + static_cast<float>(first);
            const Ints8 source = __builtin_convertvector(bins * perMultiple, Ints8);
            const int base = source[0];
            const Ints8 spread = source - base;
            Floats8 nearMagn, nearFreq, oldMagn, oldFreq;
            __builtin_memcpy(&nearMagn, sourceMagn + base, sizeof nearMagn);
            __builtin_memcpy(&nearFreq, sourceFreq + base, sizeof nearFreq);
            __builtin_memcpy(&oldMagn, magn + first, sizeof oldMagn);
            __builtin_memcpy(&oldFreq, freq + first, sizeof oldFreq);
            const Floats8 candidate = __builtin_shuffle(nearMagn, spread) * level;
            const Floats8 frequency = __builtin_shuffle(nearFreq, spread) * m;
            const Ints8 louder = candidate > oldMagn;
            const Floats8 newMagn = louder ? candidate : oldMagn;
            const Floats8 newFreq = louder ? frequency : oldFreq;
            __builtin_memcpy(magn + first, &newMagn, sizeof newMagn);
            __builtin_memcpy(freq + first, &newFreq, sizeof newFreq);
            if (first > kAlwaysFilled) empty |= newFreq == 0.0f;
        }
        // The compare above does not read neighbours, so the gaps can be filled after it, in
        // increasing order. Below the multiple there are gaps in almost every frame; above it
        // only where the input is silent, so those bins are visited only then.
        FillGaps(freq, magn, 1, kAlwaysFilled + 1);
        const Longs4 any = reinterpret_cast<Longs4>(empty);
        if ((any[0] | any[1] | any[2] | any[3]) != 0)
            FillGaps(freq, magn, kAlwaysFilled + 1, kHalf + 1);
    }
}

// What this frame made enters the held spectrum at Decay Level where it beats what is held.
// Values too small for a normal float are held as 0, so no decaying tail runs denormal.
QUELVAR_VECTOR_CLONES
void ResonanceVocoder::Hold(Channel& c, const CallSettings& call) {
    typedef float Floats8 __attribute__((vector_size(32)));
    typedef int32_t Ints8 __attribute__((vector_size(32)));
    const float* magn = c.vocoder.synthesisMagn;
    const float* freq = c.vocoder.synthesisFreq;
    const Ints8 magnitudeBits = {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF,
                                 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF};
    // Whole groups, written back in full, vectorise where a store only for the louder bins
    // would not.
    for (int l = 1; l <= kHalf; l += 8) {
        Floats8 made, madeFreq, held, heldFreq;
        __builtin_memcpy(&made, magn + l, sizeof made);
        __builtin_memcpy(&madeFreq, freq + l, sizeof madeFreq);
        __builtin_memcpy(&held, c.heldMagn + l, sizeof held);
        __builtin_memcpy(&heldFreq, c.heldFreq + l, sizeof heldFreq);
        Floats8 entering = call.decayLevel * made;
        const Floats8 size =
            reinterpret_cast<Floats8>(reinterpret_cast<Ints8>(entering) & magnitudeBits);
        entering = size < FLT_MIN ? Floats8{} : entering;
        const Ints8 louder = entering > held;
        held = louder ? entering : held;
        heldFreq = louder ? madeFreq : heldFreq;
        __builtin_memcpy(c.heldMagn + l, &held, sizeof held);
        __builtin_memcpy(c.heldFreq + l, &heldFreq, sizeof heldFreq);
    }
}

}  // namespace Osmalith
}  // namespace QuelvarEffects
