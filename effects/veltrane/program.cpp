/*
 * Builds each program slot's starting values. The constructor looks its slot up in a table of
 * named preset functions; each preset writes a point count unit, an interpolation shape unit and,
 * through Apply, the sub-parameters of the point slots it uses, and the constructor then stores
 * the preset's name. Slots outside the table get no points, a sine shape and the name "blank".
 * PointCountUnit and PointCount convert between a point count and the unit value held in
 * numControlPointsUnit.
 */
#include "effects/veltrane/program.h"

namespace QuelvarEffects {
namespace Veltrane {
namespace {

// One sub-parameter write: k is the point's sub-parameter index and u the unit value it gets.
struct Setting {
    int k;
    float u;
};

// Stores the listed values of one point slot, in the order listed.
template <size_t N>
void Apply(CPParam& point, const Setting (&settings)[N]) {
    // Writes go in list order, so a sub-parameter named twice would end with its last value.
    for (const Setting& s : settings) point.setParameter(s.k, s.u, false);
}

void StaticShelf(Program& p) {
    // 0.5 reads as two points (0.5 * 5 = 2.5, truncated), so only slots 0 and 1 are set.
    p.numControlPointsUnit = 0.5f;
    p.interpShapeUnit = WaveShape2UnitVal(kSaw);
    Apply(p.pointParams[0], {{kCPPitch, 0.9f}, {kCPPan, 0.1f}});
    Apply(p.pointParams[1], {{kCPPitch, 0.1f}, {kCPPan, 0.9f}});
}

void Converger(Program& p) {
    // 0.9 * 5 = 4.5 reads as four points, the four slots the loop fills.
    p.numControlPointsUnit = 0.9f;
    p.interpShapeUnit = WaveShape2UnitVal(kSine);
    const float pitches[4] = {0.8f, 0.6f, 0.4f, 0.2f};
    for (int i = 0; i < 4; ++i) {
        // Odd slots start at pan 1.0 with their pan LFO phase at 0.5; even slots start at pan 0.0
        // with phase 0.
        const bool odd = i % 2 == 1;
        Apply(p.pointParams[i], {{kCPPitch, pitches[i]},
                                 {kCPPan, odd ? 1.0f : 0.0f},
                                 {kCPPanLfoPhase, odd ? 0.5f : 0.0f},
                                 {kCPPanLfoAmp, 1.0f},
                                 {kCPPanLfoFreq, LfoFrequencyUnit(0.5f)}});
    }
}

void Sweep(Program& p) {
    p.numControlPointsUnit = 0.9f;
    p.interpShapeUnit = WaveShape2UnitVal(kSquare);
    const float pitches[4] = {0.65f, 0.55f, 0.45f, 0.35f};
    const float pans[4] = {0.6f, 0.0f, 1.0f, 0.4f};
    for (int i = 0; i < 4; ++i)
        Apply(p.pointParams[i], {{kCPPitch, pitches[i]},
                                 {kCPPan, pans[i]},
                                 {kCPPitchLfoAmp, 0.6f},
                                 {kCPPitchLfoFreq, LfoFrequencyUnit(0.1f)},
                                 {kCPPitchLfoShape, WaveShape2UnitVal(kSaw)}});
}

void PhaseCycle(Program& p) {
    // 1.1 * 5 = 5.5 reaches the cap in PointCount, so all five slots are active.
    p.numControlPointsUnit = 1.1f;
    p.interpShapeUnit = WaveShape2UnitVal(kSine);
    const float pitches[5] = {5.0f / 6.0f, 4.0f / 6.0f, 3.0f / 6.0f, 2.0f / 6.0f, 1.0f / 6.0f};
    // The phase unit values are spaced 0.2 apart, one for each of the five points.
    const float phases[5] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f};
    for (int i = 0; i < 5; ++i)
        Apply(p.pointParams[i], {{kCPPitch, pitches[i]},
                                 {kCPPan, 0.5f},
                                 {kCPPanLfoPhase, phases[i]},
                                 {kCPPanLfoAmp, 1.0f},
                                 {kCPPanLfoFreq, LfoFrequencyUnit(1.0f)}});
}

void LfoOrderSwap(Program& p) {
    p.numControlPointsUnit = 0.5f;
    p.interpShapeUnit = WaveShape2UnitVal(kSine);
    Apply(p.pointParams[0], {{kCPPitch, 1.0f},
                             {kCPPan, 0.5f},
                             {kCPPanLfoAmp, 1.0f},
                             {kCPPanLfoFreq, LfoFrequencyUnit(2.5f)},
                             {kCPPitchLfoAmp, 1.0f},
                             {kCPPitchLfoFreq, LfoFrequencyUnit(1.0f)}});
    Apply(p.pointParams[1], {{kCPPitch, 0.75f}, {kCPPan, 0.5f}});
}

void Crazy(Program& p) {
    // 0.7 * 5 = 3.5 reads as three points, slots 0 to 2.
    p.numControlPointsUnit = 0.7f;
    p.interpShapeUnit = WaveShape2UnitVal(kSine);
    Apply(p.pointParams[0], {{kCPPitch, 0.0f},
                             {kCPPan, 0.5f},
                             {kCPPanLfoAmp, 1.0f},
                             {kCPPanLfoFreq, LfoFrequencyUnit(1.0f)}});
    Apply(p.pointParams[1], {{kCPPitch, 0.5f},
                             {kCPPan, 0.5f},
                             {kCPPanLfoAmp, 1.0f},
                             {kCPPanLfoFreq, LfoFrequencyUnit(1.0f)},
                             {kCPPanLfoPhase, 0.5f},
                             {kCPPitchLfoAmp, 1.0f},
                             {kCPPitchLfoFreq, LfoFrequencyUnit(0.1f)},
                             {kCPPitchLfoShape, WaveShape2UnitVal(kSaw)}});
    Apply(p.pointParams[2], {{kCPPitch, 1.0f},
                             {kCPPan, 0.5f},
                             {kCPPanLfoAmp, 1.0f},
                             {kCPPanLfoFreq, LfoFrequencyUnit(12.0f)},
                             {kCPPanLfoShape, WaveShape2UnitVal(kSquare)}});
}

struct Preset {
    const char* name;
    void (*apply)(Program&);
};

constexpr Preset kFactory[] = {
    {"Static Shelf", StaticShelf}, {"Converger", Converger},         {"Sweep", Sweep},
    {"Phase Cycle", PhaseCycle},   {"LFO Order Swap", LfoOrderSwap}, {"Crazy", Crazy},
};
// Counts the table's entries, six here; the constructor uses it as the bound for factory slots.
constexpr int kNumFactory = sizeof kFactory / sizeof kFactory[0];

}  // namespace

// Aims at the middle of each count's band, so truncation in PointCount gives the count back. For
// example, count 2 gives 0.5, which scales to 2.5 and truncates to 2, and count 5 gives 1.1.
float PointCountUnit(int count) { return (static_cast<float>(count) + 0.5f) * 0.2f; }

int PointCount(float unit) {
    const float scaled = unit * 5.0f;
    // Zero, negative and NaN units all give no points, since every comparison with NaN is false.
    if (!(scaled > 0.0f)) return 0;
    // Caps the count, so any unit from 1.0 up (5.0 after scaling) gives five.
    if (scaled >= static_cast<float>(kMaxControlPoints)) return kMaxControlPoints;
    // Truncates: 0.9 scales to 4.5 and gives four.
    return static_cast<int>(scaled);
}

Program::Program(int slot) {
    // A slot index in range runs its preset and takes its name; any other index, including the
    // default constructor's -1, is blank.
    if (slot >= 0 && slot < kNumFactory) {
        kFactory[slot].apply(*this);
        name.Store(kFactory[slot].name);
    } else {
        numControlPointsUnit = 0.0f;
        interpShapeUnit = WaveShape2UnitVal(kSine);
        name.Store("blank");
    }
}

}  // namespace Veltrane
}  // namespace QuelvarEffects
