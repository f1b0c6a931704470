/*
 * Converts each control point's ten unit parameters into engine values and host text, and runs
 * each point's two LFOs. CPParam's setParameter stores a unit value and derives its engine value
 * in the same step. ControlPoint does not keep a copy of its parameters; it asks the owner for
 * them on every call. Its Update advances the phases and recomputes a pitch and pan clamped to
 * their ranges. The programmed phases are read only by Reset, so a phase change shows only after a
 * reset. The interpolation helpers blend the pans of neighbouring points according to a shape.
 */
#include "effects/veltrane/control_point.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "effects/veltrane/veltrane.h"
#include "framework/utilities.h"

namespace QuelvarEffects {
namespace Veltrane {
namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
// Turns the programmed phase in degrees into the radians the LFO phases run in.
constexpr float kRadiansPerDegree = 0.017453294f;
constexpr float kInverseFreqSpan = 0.050251257f;  // 1 / 19.9

// The name word and unit label that the host text functions return for one sub-parameter.
struct SubParameterText {
    const char* word;
    const char* label;
};

// In sub-parameter order (k = 0..9).
constexpr SubParameterText kTexts[kCPNumParams] = {
    {"Pan", ""},
    {"Pitch", ""},
    {"Pan LFO Freq", "Hz"},
    {"Pitch LFO Freq", "Hz"},
    {"Pan LFO Amp", ""},
    {"Pitch LFO Amp", ""},
    {"Pan LFO Phase", "deg."},
    {"Pitch LFO Phase", "deg."},
    {"Pan LFO Shape", ""},
    {"Pitch LFO Shape", ""},
};

// u * |u| spreads the low end finely: u = 0 gives 0.1 Hz, u = 0.5 gives 5.075 Hz and u = 1 gives
// 20 Hz.
float LfoFrequency(float u) { return (u * 19.9f) * std::fabs(u) + 0.1f; }

// With parameters in range one block moves a phase by less than 2 pi, so one subtraction keeps
// it wrapped; the remainder covers a longer step, as after blocks whose update was deferred.
float WrapPhase(float phase) {
    // Only phases above the turn are wrapped; a phase exactly at the turn stays as it is.
    if (phase > kTwoPi) {
        phase = phase - kTwoPi;
        if (phase > kTwoPi) phase = std::fmod(phase, kTwoPi);
    }
    return phase;
}

// False whenever either value is not a number, so a NaN never counts as a change.
bool Differs(float a, float b) { return a < b || a > b; }

}  // namespace

const char* const PITCHES[12] = {"c", "c#", "d", "d#", "e", "f", "f#", "g", "g#", "a", "a#", "b"};

float WaveShape2UnitVal(WaveShapeEnum shape) {
    // Adding 0.5 before dividing by three places each shape in the middle of its third, so
    // UnitVal2WaveShape reads it back as the same shape.
    return (static_cast<float>(static_cast<uint32_t>(shape)) + 0.5f) * 0.33333334f;
}

// The same thirds as truncating 3u to an int, written as comparisons so that no value, however
// large or undefined, is converted.
WaveShapeEnum UnitVal2WaveShape(float unit) {
    const float n = 3.0f * unit;
    if (n >= 1.0f && n < 2.0f) return kSaw;
    if (n >= 2.0f && n < 3.0f) return kSquare;
    return kSine;
}

void WaveShape2Name(char text[], WaveShapeEnum shape) {
    switch (shape) {
    case kSine: std::strcpy(text, "sine"); break;
    case kSaw: std::strcpy(text, "saw"); break;
    case kSquare: std::strcpy(text, "square"); break;
    }
}

void pitchtoa(float pitch, char text[]) {
    // The pitch is truncated to whole semitones: 61.7 gives n = 61, octave 5 and name index 1, so
    // the text is "c#5".
    const int n = pitch >= 0.0f ? (pitch < 120.0f ? static_cast<int>(pitch) : 120) : 0;
    const int octave = n / 12;
    std::strcpy(text, PITCHES[n - 12 * octave]);
    itoa(octave, text + std::strlen(text));
}

float LfoFrequencyUnit(float hertz) {
    // The inverse of LfoFrequency for positive frequencies: 1 Hz gives sqrt(0.9 / 19.9), about
    // 0.2127, and LfoFrequency(0.2127) returns about 1.0.
    return std::sqrt(std::fabs(hertz - 0.1f) * kInverseFreqSpan);
}

CPParam::CPParam() {
    const float oneHertz = std::sqrt(std::fabs(0.9f) * kInverseFreqSpan);
    // Force skips the comparison with the stored unit value, which holds no value yet, so every
    // engine value gets derived.
    setParameter(kCPPitch, 0.5f, true);
    setParameter(kCPPan, 0.5f, true);
    setParameter(kCPPitchLfoFreq, oneHertz, true);
    setParameter(kCPPitchLfoAmp, 0.0f, true);
    setParameter(kCPPanLfoFreq, oneHertz, true);
    setParameter(kCPPanLfoAmp, 0.0f, true);
    setParameter(kCPPanLfoPhase, 0.0f, true);
    setParameter(kCPPitchLfoPhase, 0.0f, true);
    setParameter(kCPPanLfoShape, 0.0f, true);
    setParameter(kCPPitchLfoShape, 0.0f, true);
}

// Maps a sub-parameter to its unit field; any other k gives null, which every caller checks.
const float* CPParam::unitOf(int32_t k) const {
    switch (k) {
    case kCPPan: return &panUnit;
    case kCPPitch: return &pitchUnit;
    case kCPPanLfoFreq: return &panLfoFreqUnit;
    case kCPPitchLfoFreq: return &pitchLfoFreqUnit;
    case kCPPanLfoAmp: return &panLfoAmpUnit;
    case kCPPitchLfoAmp: return &pitchLfoAmpUnit;
    case kCPPanLfoPhase: return &panLfoPhaseUnit;
    case kCPPitchLfoPhase: return &pitchLfoPhaseUnit;
    case kCPPanLfoShape: return &panLfoShapeUnit;
    case kCPPitchLfoShape: return &pitchLfoShapeUnit;
    default: return nullptr;
    }
}

bool CPParam::setParameter(int32_t k, float u, bool force) {
    float* unit = const_cast<float*>(unitOf(k));
    if (!unit) return false;
    if (!force && !Differs(u, *unit)) return false;
    *unit = u;
    switch (k) {
    // Engine values follow from u: pan 0.75 becomes +0.5, pitch 0.5 becomes 60 semitones, and LFO
    // amplitude 1 becomes 48 semitones.
    case kCPPan: pan = u + u - 1.0f; break;
    case kCPPitch: pitch = 120.0f * u; break;
    case kCPPanLfoFreq: panLfoFreq = LfoFrequency(u); break;
    case kCPPitchLfoFreq: pitchLfoFreq = LfoFrequency(u); break;
    case kCPPanLfoAmp: panLfoAmp = u; break;
    case kCPPitchLfoAmp: pitchLfoAmp = 48.0f * u; break;
    case kCPPanLfoPhase: panLfoPhase = 360.0f * u; break;
    case kCPPitchLfoPhase: pitchLfoPhase = 360.0f * u; break;
    case kCPPanLfoShape: panLfoShape = UnitVal2WaveShape(u); break;
    case kCPPitchLfoShape: pitchLfoShape = UnitVal2WaveShape(u); break;
    }
    return true;
}

float CPParam::getParameter(int32_t k) const {
    const float* unit = unitOf(k);
    // An unknown sub-parameter reads as 0.
    return unit ? *unit : 0.0f;
}

void CPParam::getParameterName(int32_t k, char text[]) {
    std::strcpy(text, "CP ");
    // An unknown k still gets the "CP " prefix alone.
    if (k >= 0 && k < kCPNumParams) std::strcat(text, kTexts[k].word);
}

void CPParam::getParameterLabel(int32_t k, char text[]) {
    // An unknown k leaves the label text untouched, as getParameterDisplay does below.
    if (k >= 0 && k < kCPNumParams) std::strcpy(text, kTexts[k].label);
}

void CPParam::getParameterDisplay(int32_t k, char text[]) const {
    switch (k) {
    case kCPPan: ftoa(pan, text); break;
    case kCPPitch: pitchtoa(pitch, text); break;
    case kCPPanLfoFreq: ftoa(panLfoFreq, text); break;
    case kCPPitchLfoFreq: ftoa(pitchLfoFreq, text); break;
    case kCPPanLfoAmp: ftoa(panLfoAmp, text); break;
    case kCPPitchLfoAmp: ftoa(pitchLfoAmp, text); break;
    case kCPPanLfoPhase: ftoa(panLfoPhase, text); break;
    case kCPPitchLfoPhase: ftoa(pitchLfoPhase, text); break;
    case kCPPanLfoShape: WaveShape2Name(text, panLfoShape); break;
    case kCPPitchLfoShape: WaveShape2Name(text, pitchLfoShape); break;
    default: break;
    }
}

ControlPoint::ControlPoint(int slot, const BaseDLL* effect) : index(slot), owner(effect) {
    Reset();
}

// Looked up on every call, so after a program change the next Update already uses the new
// program's values.
const CPParam& ControlPoint::GetParams() const { return owner->CurrentPointParams(index); }

float ControlPoint::RawWaveFn(float phase, WaveShapeEnum shape) {
    switch (shape) {
    case kSine: return std::sin(phase);
    case kSaw: {
        // Folds any value beyond ±1 back inside, so over a turn the output rises and falls
        // linearly between -1 and 1 instead of jumping.
        float v = phase * 0.63661975f;
        if (v > 1.0f) v = 2.0f - v;
        if (v < -1.0f) v = -2.0f - v;
        return v;
    }
    // The second half of the turn is low.
    case kSquare: return phase >= kPi ? -1.0f : 1.0f;
    }
    return 0.0f;
}

bool ControlPoint::Update(float dt) {
    const CPParam& p = GetParams();
    // At 1 Hz and dt = 0.01 the phase moves by about 0.063 radians.
    pitchPhase = WrapPhase(pitchPhase + (p.pitchLfoFreq * kTwoPi) * dt);
    panPhase = WrapPhase(panPhase + (p.panLfoFreq * kTwoPi) * dt);

    bool changed = false;
    // With pitch 60 and amplitude 48, the LFO swings the pitch between 12 and 108. At pitch 100
    // the top of the swing is held at 120.
    const float pitchNow =
        MIN(120.0f, MAX(0.0f, RawWaveFn(pitchPhase, p.pitchLfoShape) * p.pitchLfoAmp + p.pitch));
    if (Differs(pitchNow, currentPitch)) {
        currentPitch = pitchNow;
        changed = true;
    }
    const float panNow =
        MIN(1.0f, MAX(-1.0f, RawWaveFn(panPhase, p.panLfoShape) * p.panLfoAmp + p.pan));
    if (Differs(panNow, currentPan)) {
        currentPan = panNow;
        changed = true;
    }
    return changed;
}

bool ControlPoint::Reset() {
    const CPParam& p = GetParams();
    pitchPhase = p.pitchLfoPhase * kRadiansPerDegree;
    panPhase = p.panLfoPhase * kRadiansPerDegree;
    // A zero step leaves the new phases in place and only computes the position from them; the
    // result reports whether that position moved.
    return Update(0.0f);
}

// Only the run-time state moves; the slot and owner, and so the parameters read, stay this point's
// own.
void ControlPoint::CopyStateFrom(const ControlPoint& other) {
    pitchPhase = other.pitchPhase;
    panPhase = other.panPhase;
    currentPitch = other.currentPitch;
    currentPan = other.currentPan;
}

// Dispatches once per call; a value outside the three shapes gives pan 0.
float CPInterpolate(float x0, float y0, float x1, float y1, float x, WaveShapeEnum shape) {
    switch (shape) {
    case kSine: return SineInterpolation()(x0, y0, x1, y1, x);
    case kSaw: return SawInterpolation()(x0, y0, x1, y1, x);
    case kSquare: return SquareInterpolation()(x0, y0, x1, y1, x);
    }
    // Reached only for a shape value outside the enumerators.
    return 0.0f;
}

}  // namespace Veltrane
}  // namespace QuelvarEffects
