/*
 * Holds the default program, the curves that turn unit values into stage levels and attack
 * lengths, and the display texts. The table at the end binds each parameter index to its name,
 * label, program field and text.
 */
#include "effects/osmalith/parameters.h"

#include <cmath>

#include "framework/utilities.h"
#include "platform/vst/audio_effect.h"

namespace QuelvarEffects {
namespace Osmalith {
namespace {

// Decibel texts: 8 characters and the terminator.
constexpr int32_t kDecibelText = 9;

}  // namespace

// The times are set through their cube and fourth root so that both read 0.1 seconds; the
// roots are taken in double precision from single-precision constants.
Program::Program()
    : renderLevel(0.3f),
      home(0.0f),
      spread(0.25f),
      shape(0.5f),
      attackTime(static_cast<float>(
          std::pow(static_cast<double>(0.05f), static_cast<double>(1.0f / 3.0f)))),
      attackLevel(0.5f),
      decayTime(
          static_cast<float>(std::pow(static_cast<double>(0.01f), static_cast<double>(0.25f)))),
      decayLevel(0.5f),
      dryOut(5.0f / 6.0f),
      wetOut(5.0f / 12.0f) {}

int _CalcFFTOverlaps(float renderLevel) { return VocoderOverlaps(renderLevel); }

float CalcVolScaleFactor(int h, float home, float spread, float shape) {
    // Shape 0.5 makes s 0, so width is 16 * Spread and the fall is linear. For example, Home 0 and
    // Spread 0.25 give width 4: stage 2 gets 1 - 2/4 = 0.5, and stage 4 and above get 0.
    const float d = ABS(static_cast<float>(h) - 15.0f * home);
    const double s = 1.0 - 2.0 * static_cast<double>(shape);
    const float width = MAX(1.0f, 16.0f * spread * static_cast<float>(std::pow(1.5, s)));
    if (d >= width) return 0.0f;
    return std::pow(1.0f - d / width, static_cast<float>(std::pow(3.0, s)));
}

int AttackLength(float attackTime, int overlaps, float rate) {
    // Frames are Attack Time^3 * overlaps / 512 * rate, which is 2 * Attack Time^3 seconds at a
    // hop of 1024 / overlaps. The default at 4 overlaps and 44100 Hz gives about 17.2, truncated
    // to 17.
    const float cube = static_cast<float>(std::pow(static_cast<double>(attackTime), 3.0));
    const float frames = cube * static_cast<float>(overlaps) * 0.001953125f * rate;
    return MAX(1, static_cast<int>(frames));
}

namespace {

void HomeText(float v, char* text) { ftoa(15.0f * v + 1.0f, text); }
void SpreadText(float v, char* text) { itoa(static_cast<int>(100.0f * v), text); }
void ShapeText(float v, char* text) { ftoa(2.0f * v - 1.0f, text); }
void AttackTimeText(float v, char* text) {
    ftoa(static_cast<float>(2.0 * std::pow(static_cast<double>(v), 3.0)), text);
}
void DecayTimeText(float v, char* text) {
    ftoa(static_cast<float>(10.0 * std::pow(static_cast<double>(v), 4.0)), text);
}
void DecibelText(float v, char* text) { vst::AudioEffect::dB2string(v, text, kDecibelText); }
// Shows 1.2 times the value as a gain, so the default dry level of 5/6 reads 0 dB.
void OutputText(float v, char* text) { vst::AudioEffect::dB2string(1.2f * v, text, kDecibelText); }
// 3.99 rather than 4 keeps the top of the range at "4".
void RenderLevelText(float v, char* text) { itoa(static_cast<int>(3.99f * v) + 1, text); }

}  // namespace

// Rows follow the Parameter enum's order. Member pointers tie each row to its Program field,
// whatever order the record declares.
const ParameterInfo<Program> kParameters[kNumParams] = {
    {"Home", "", &Program::home, HomeText},
    {"Spread", "%", &Program::spread, SpreadText},
    {"Shape", "", &Program::shape, ShapeText},
    {"Attack Time", "seconds", &Program::attackTime, AttackTimeText},
    {"Attack Level", "Db", &Program::attackLevel, DecibelText},
    {"Decay Time", "seconds", &Program::decayTime, DecayTimeText},
    {"Decay Level", "Db", &Program::decayLevel, DecibelText},
    {"Dry Out Lvl", "Db", &Program::dryOut, OutputText},
    {"Wet Out Lvl", "Db", &Program::wetOut, OutputText},
    {"Render Level", "", &Program::renderLevel, RenderLevelText},
};

}  // namespace Osmalith
}  // namespace QuelvarEffects
