// The grooves: 2 to 10 pitch-shifted copies of the input spaced evenly along one unfolded
// position that moves with Speed. Each groove's place on that position gives it a unit pitch
// (0 = bottom of the range, 1 = top), from which follow its pitch ratio and its fade.
#pragma once

namespace QuelvarEffects {
namespace Wendrick {

// What one frame's groove movement reads from the parameters (unit values 0..1).
struct GrooveSettings {
    float range = 0.5f;
    float speed = 0.7f;
    float pitchBias = 0.5f;
    float volumeBias = 0.5f;
    float loudestPitch = 0.5f;
};

// Speed's unit value as the magnitude of the groove speed in hertz, 0..20; values below 0.5
// move the grooves down, above 0.5 up.
float SpeedHz(float speed);

// Exponent of the fade curve for a Volume Bias value: 3 (narrow) .. 1/3 (wide).
double FadePower(float volumeBias);

// Amplitude of a groove at unit pitch u: a raised cosine from 0 at the bottom of the range to
// 1 at the loudest pitch and back to 0 at the top, raised to `fadePower`.
float FadeAmplitude(float u, float loudestPitch, double fadePower);

class Grooves {
public:
    static constexpr int kMaxGrooves = 10;
    static constexpr int kMinGrooves = 2;

    // The count is held to 2..10 so the tables below can never be overrun.
    void setCount(int count);
    int count() const { return grooveCount; }
    float phase() const { return groovePhase; }

    // Starts the movement again from the middle of the first groove's lap.
    void reset() { groovePhase = 0.5f; }

    // Advances the movement by `dt` seconds and recomputes every groove's ratio and amplitude.
    void update(float dt, const GrooveSettings& settings);

    float ratio(int groove) const { return grooveRatio[groove]; }
    float amplitude(int groove) const { return grooveAmp[groove]; }

private:
    int grooveCount = 4;
    float groovePhase = 0.5f;  // 0 <= phase <= grooveCount
    float grooveRatio[kMaxGrooves] = {};
    float grooveAmp[kMaxGrooves] = {};
};

}  // namespace Wendrick
}  // namespace QuelvarEffects
