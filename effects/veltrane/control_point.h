// Control points of the pitch-dependent panner. A point is a home position (a pitch in
// semitones above 65.406 Hz, 0..120, and a pan, -1..+1) plus one LFO moving its pitch and one
// moving its pan. The ten parameters a program keeps for each point live in CPParam; the run-time
// state (LFO phases and the LFO-moved position) lives in ControlPoint.
#pragma once

#include <cmath>
#include <cstdint>

#include "framework/utilities.h"

namespace QuelvarEffects {
namespace Veltrane {

class BaseDLL;

// Used both as an LFO wave and as the interpolation between neighbouring points.
enum WaveShapeEnum : int32_t { kSine = 0, kSaw = 1, kSquare = 2 };

// 1/6, 1/2 and 5/6: the middle of each shape's third of the unit range.
float WaveShape2UnitVal(WaveShapeEnum shape);
// Thirds of the unit range; 1.0 (and anything that is not a number) reads as sine.
WaveShapeEnum UnitVal2WaveShape(float unit);
// Writes "sine", "saw" or "square"; leaves the text alone for any other value.
void WaveShape2Name(char text[], WaveShapeEnum shape);

extern const char* const PITCHES[12];
// Note name and octave of a pitch, "c0" for 0 up to "c10" for 120; the pitch is held to that
// range first.
void pitchtoa(float pitch, char text[]);

// The unit value that stores a frequency in Hz (the inverse of the LFO frequency conversion).
float LfoFrequencyUnit(float hertz);

// Sub-parameter numbers of a point, as hosts and editors address them.
enum CPParamIndex : int32_t {
    kCPPan = 0,
    kCPPitch = 1,
    kCPPanLfoFreq = 2,
    kCPPitchLfoFreq = 3,
    kCPPanLfoAmp = 4,
    kCPPitchLfoAmp = 5,
    kCPPanLfoPhase = 6,
    kCPPitchLfoPhase = 7,
    kCPPanLfoShape = 8,
    kCPPitchLfoShape = 9,
    kCPNumParams = 10
};

// The ten parameters of one point as a program stores them: the unit values the host sees,
// then the engine values derived from them. Copied whole when a point is removed.
struct CPParam {
    CPParam();

    // Stores u for sub-parameter k and its engine value. Without `force`, a value equal to the
    // stored one changes nothing. Returns whether it stored; k outside 0..9 never stores.
    bool setParameter(int32_t k, float u, bool force);
    float getParameter(int32_t k) const;
    static void getParameterName(int32_t k, char text[]);
    static void getParameterLabel(int32_t k, char text[]);
    void getParameterDisplay(int32_t k, char text[]) const;

    float pitchUnit;
    float panUnit;
    float pitchLfoFreqUnit;
    float pitchLfoAmpUnit;
    float panLfoFreqUnit;
    float panLfoAmpUnit;
    float panLfoPhaseUnit;
    float pitchLfoPhaseUnit;
    float panLfoShapeUnit;
    float pitchLfoShapeUnit;

    float pitch;          // semitones, 0..120
    float pan;            // -1..+1
    float pitchLfoFreq;   // Hz, 0.1..20
    float pitchLfoAmp;    // semitones to each side, 0..48
    float panLfoFreq;     // Hz, 0.1..20
    float panLfoAmp;      // pan units to each side, 0..1
    float panLfoPhase;    // degrees
    float pitchLfoPhase;  // degrees
    WaveShapeEnum panLfoShape;
    WaveShapeEnum pitchLfoShape;

private:
    const float* unitOf(int32_t k) const;
};

// The run-time state of point slot `index`. Its parameters are always the block of the same
// slot in the owner's current program, so a program change moves every point at once.
class ControlPoint {
public:
    ControlPoint(int index, const BaseDLL* owner);
    ControlPoint(const ControlPoint&) = delete;
    ControlPoint& operator=(const ControlPoint&) = delete;

    // Advances both LFOs by dt seconds and recomputes the current position; true when the
    // position changed. dt = 0 only brings the position up to date with changed parameters.
    bool Update(float dt);
    // Restarts both LFOs from their programmed phases.
    bool Reset();
    // Takes over another point's LFO phases and position (its slot and owner stay).
    void CopyStateFrom(const ControlPoint& other);

    static float RawWaveFn(float phase, WaveShapeEnum shape);
    const CPParam& GetParams() const;

    float PitchPhase() const { return pitchPhase; }
    float PanPhase() const { return panPhase; }
    float CurrentPitch() const { return currentPitch; }
    float CurrentPan() const { return currentPan; }

private:
    float pitchPhase = 0.0f;
    float panPhase = 0.0f;
    float currentPitch = 0.0f;
    float currentPan = 0.0f;
    int index;
    const BaseDLL* owner;
};

// The pan at pitch x between a point at (x0, y0) and the next higher one at (x1, y1).
float CPInterpolate(float x0, float y0, float x1, float y1, float x, WaveShapeEnum shape);

// CPInterpolate for one shape, for loops that choose the shape once. Two points at the same
// pitch give the lower point's pan (t = 0).
struct SineInterpolation {
    // The raised-cosine share of the upper point; it depends on the pitches alone.
    static float Weight(float x0, float x1, float x) {
        const float t = SafeDiv(x - x0, x1 - x0);
        return (1.0f - std::cos(t * 3.1415927f)) * 0.5f;
    }
    static float Blend(float w, float y0, float y1) { return (1.0f - w) * y0 + w * y1; }
    float operator()(float x0, float y0, float x1, float y1, float x) const {
        return Blend(Weight(x0, x1, x), y0, y1);
    }
};
struct SawInterpolation {
    float operator()(float x0, float y0, float x1, float y1, float x) const {
        const float t = SafeDiv(x - x0, x1 - x0);
        return (1.0f - t) * y0 + t * y1;
    }
};
struct SquareInterpolation {
    float operator()(float x0, float y0, float x1, float y1, float x) const {
        return SafeDiv(x - x0, x1 - x0) >= 0.5f ? y1 : y0;
    }
};

}  // namespace Veltrane
}  // namespace QuelvarEffects
