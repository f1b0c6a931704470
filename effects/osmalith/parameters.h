// What Osmalith's ten parameters mean: the program record, the live values every thread
// reads, and the conversions from a unit value (0..1) to the engine's numbers and to the texts
// a host shows. The arithmetic keeps the precision of each step as written, since the low bits
// decide ties in the vocoder and the digits of the texts.
#pragma once

#include <cstdint>

#include "framework/parameter_table.h"
#include "framework/phase_vocoder.h"

namespace QuelvarEffects {
namespace Osmalith {

constexpr int kNumParams = 10;
constexpr int kNumStages = 16;
constexpr int kFftLength = kVocoderLength;
constexpr int kBins = kVocoderBins;

enum Parameter {
    kHome = 0,
    kSpread,
    kShape,
    kAttackTime,
    kAttackLevel,
    kDecayTime,
    kDecayLevel,
    kDryOut,
    kWetOut,
    kRenderLevel,
};

// One preset. Render Level leads the record although it is the last parameter.
struct Program {
    Program();

    float renderLevel;
    float home;
    float spread;
    float shape;
    float attackTime;
    float attackLevel;
    float decayTime;
    float decayLevel;
    float dryOut;
    float wetOut;
};

// Names, labels, program fields and display texts, by parameter index.
extern const ParameterInfo<Program> kParameters[kNumParams];

using CurrentValues = LiveValues<kNumParams>;

// Analysis frames per 1024 samples for a Render Level: 2, 4, 8 or 16.
int _CalcFFTOverlaps(float renderLevel);

// The latency reported to hosts: one frame less one hop. The signal itself lags a whole frame.
inline int32_t ReportedDelay(int overlaps) { return VocoderLatency(overlaps); }

// Level of harmonic stage h (0..15, the copy at h + 2 times a partial's frequency): a curve
// peaking at 1 at stage 15 * Home, falling to 0 `width` stages away.
float CalcVolScaleFactor(int h, float home, float spread, float shape);

// Running-mean length in frames for the attack: 2 * Attack Time^3 seconds, at least 1.
int AttackLength(float attackTime, int overlaps, float rate);

}  // namespace Osmalith
}  // namespace QuelvarEffects
