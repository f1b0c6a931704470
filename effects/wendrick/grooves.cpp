/*
 * Turns the groove knobs into each groove's pitch ratio and amplitude. update advances one shared
 * phase and spaces the grooves evenly from it. It bends each position by the pitch bias, then
 * derives the ratio from Range and the amplitude from FadeAmplitude with FadePower. update divides
 * by the groove count, which setCount keeps at kMinGrooves or more.
 */
#include "effects/wendrick/grooves.h"

#include <cmath>

#include "framework/utilities.h"

namespace QuelvarEffects {
namespace Wendrick {
namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;

}  // namespace

float SpeedHz(float speed) {
    // The distance from the centre, 0 to 0.5, becomes 1000 raised to 0..1. Subtracting 1 and
    // scaling gives 0 Hz at the centre and about 20 Hz at either end; speed 0.75 gives about 0.61
    // Hz.
    const float a = ABS(speed - 0.5f);
    const float power = static_cast<float>(std::pow(1000.0, static_cast<double>(2.0f * a)));
    return (power - 1.0f) * 0.02002002f;
}

double FadePower(float volumeBias) {
    // Volume bias 0 gives 3, 0.5 gives 1 and 1 gives 1/3.
    return std::pow(3.0, static_cast<double>(1.0f - 2.0f * volumeBias));
}

float FadeAmplitude(float u, float loudestPitch, double fadePower) {
    const float c = loudestPitch;
    float angle;
    // The angle is 0 at u = 0, pi at the loudest pitch and 2 pi at u = 1, so the raised cosine
    // peaks at 1 there and falls to 0 at both ends. For example, c = 0.25 and u = 0.125 give pi/2,
    // hence 0.5 before the power.
    if (u < c)
        angle = SafeDiv(u * 0.5f, c) * kTwoPi;
    else if (u > c)
        angle = (1.0f - SafeDiv((1.0f - u) * 0.5f, 1.0f - c)) * kTwoPi;
    else
        angle = kPi;
    const float raised = std::cos(angle) * -0.5f + 0.5f;
    return static_cast<float>(std::pow(static_cast<double>(raised), fadePower));
}

void Grooves::setCount(int count) { grooveCount = MAX(kMinGrooves, MIN(kMaxGrooves, count)); }

void Grooves::update(float dt, const GrooveSettings& settings) {
    const float direction = settings.speed >= 0.5f ? 1.0f : -1.0f;
    const float count = static_cast<float>(grooveCount);
    // The step is divided by the groove count, and the wrap below keeps the phase in 0..count.
    groovePhase = groovePhase + SpeedHz(settings.speed) * dt * direction / count;
    // One subtraction or addition of whole laps, however far the phase went: at the speeds the
    // parameters allow it moves less than a lap per frame, where this equals stepping one lap.
    if (groovePhase >= count || groovePhase < 0.0f)
        groovePhase = groovePhase - count * std::floor(groovePhase / count);

    const float pitchPower =
        static_cast<float>(std::pow(3.0, static_cast<double>(1.0f - 2.0f * settings.pitchBias)));
    const double fadePower = FadePower(settings.volumeBias);
    for (int i = 0; i < grooveCount; ++i) {
        const float t = static_cast<float>(i) / count + groovePhase;
        // Taking the fraction wraps each groove's position into 0..1, so a groove leaving the top
        // comes back in at the bottom.
        const float f = t - static_cast<float>(static_cast<int>(t));
        const float unit =
            static_cast<float>(std::pow(static_cast<double>(f), static_cast<double>(pitchPower)));
        grooveAmp[i] = FadeAmplitude(unit, settings.loudestPitch, fadePower);
        // Unit 0..1 maps to -2*range..+2*range octaves; with Range 1 the ratio runs from 1/4 to 4.
        grooveRatio[i] = static_cast<float>(
            std::pow(2.0, static_cast<double>((unit - 0.5f) * 4.0f * settings.range)));
    }
}

}  // namespace Wendrick
}  // namespace QuelvarEffects
