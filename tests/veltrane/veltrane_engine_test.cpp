// The effect and its filter engine built directly: the parts no host reaches (the graph's add
// and remove, the effect's own bounds below the host boundary, the engine's exact tap).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "effects/veltrane/fir_engine.h"
#include "effects/veltrane/veltrane.h"
#include "tests/support/test_support.h"
#include "tests/veltrane/veltrane_signal.h"

using namespace QuelvarEffects::Veltrane;
using namespace veltrane_test;

namespace {

std::string Display(BaseDLL& effect, int index) {
    char text[64] = {};
    effect.getParameterDisplay(index, text);
    return text;
}

// Runs a stereo signal through the effect in host blocks, the same signal in both channels.
std::vector<float> ProcessRight(BaseDLL& effect, const std::vector<float>& in, size_t from,
                                size_t to, std::vector<float>& out) {
    std::vector<float> left(to - from);
    float* inputs[2] = {const_cast<float*>(in.data() + from), const_cast<float*>(in.data() + from)};
    float* outputs[2] = {left.data(), out.data() + from};
    effect.processReplacing(inputs, outputs, static_cast<int32_t>(to - from));
    return left;
}

struct PointState {
    float pitchPhase, panPhase, pitch, pan;
    bool operator==(const PointState& o) const {
        return pitchPhase == o.pitchPhase && panPhase == o.panPhase && pitch == o.pitch &&
               pan == o.pan;
    }
};

PointState StateOf(BaseDLL& effect, int slot) {
    QuelvarEffects::ScopedCriticalSection hold(effect.PointLock());
    const ControlPoint& p = effect.GetControlPoint(slot);
    return {p.PitchPhase(), p.PanPhase(), p.CurrentPitch(), p.CurrentPan()};
}

std::vector<float> BlockValues(BaseDLL& effect, int point) {
    std::vector<float> values;
    for (int k = 0; k < kCPNumParams; ++k)
        values.push_back(effect.getParameter(2 + 10 * point + k));
    return values;
}

}  // namespace

// A flat response of 1 on every bin designs a single tap at the window's centre; the engine
// adds one block of delay, so an impulse comes out 768 samples later with the window's peak.
TEST(VeltraneEngine, FlatResponseIsOneTapThreeHalfBlocksLate) {
    CustomFirSource source(512);
    const std::vector<float> ones(513, 1.0f);
    source.SetDesiredFrequencyResponse(ones.data(), 513);

    FftOverlapAdd engine(512);
    engine.SetFilterSource(&source);
    std::vector<float> impulse(3000, 0.0f), out(3000, -1.0f);
    impulse[0] = 1.0f;
    engine.Process(impulse.data(), out.data(), 0);
    EXPECT_EQ(out[0], -1.0f);  // a count of 0 writes nothing
    engine.Process(impulse.data(), out.data(), 1000);
    engine.Process(impulse.data() + 1000, out.data() + 1000, 2000);

    const double tap = 0.54 + 0.46 * std::cos(M_PI / 511.0);
    for (int i = 0; i < 3000; ++i) {
        if (i == kDelay)
            EXPECT_NEAR(out[i], tap, 1e-6);
        else
            ASSERT_NEAR(out[i], 0.0f, 1e-6) << i;
    }

    // In place, the same stream comes out.
    FftOverlapAdd inPlace(512);
    inPlace.SetFilterSource(&source);
    std::vector<float> buffer = impulse;
    inPlace.Process(buffer.data(), buffer.data(), 3000);
    EXPECT_EQ(buffer, out);
}

// Below the host boundary the effect still keeps every value in range: parameter 0 up to 1.1
// (five points), the rest 0..1, and a value that is not a number changes nothing.
TEST(VeltraneEngine, EffectHoldsValuesToTheirRanges) {
    BaseDLL effect(nullptr);
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float kInf = std::numeric_limits<float>::infinity();
    const struct {
        int index;
        float value;
        float stored;
        const char* display;
    } cases[] = {
        {0, 0.5f, 0.5f, "2"},    {0, 1.2f, 1.1f, "5"},     {0, 1e9f, 1.1f, "5"},
        {0, kInf, 1.1f, "5"},    {0, kNaN, 1.1f, "5"},     {0, -0.5f, 0.0f, "0"},
        {0, -kInf, 0.0f, "0"},   {3, 1.5f, 1.0f, "c10"},   {3, -0.01f, 0.0f, "c0"},
        {3, kNaN, 0.0f, "c0"},   {4, 1e30f, 1.0f, "20"},   {4, -kInf, 0.0f, "0.1"},
        {8, 1e30f, 1.0f, "360"}, {10, kInf, 1.0f, "sine"}, {1, 2.0f, 1.0f, "sine"},
    };
    for (const auto& c : cases) {
        effect.setParameter(c.index, c.value);
        EXPECT_EQ(effect.getParameter(c.index), c.stored) << c.index << " at " << c.value;
        EXPECT_EQ(Display(effect, c.index), c.display) << c.index << " at " << c.value;
    }
    for (int index : {-1, 52, INT_MAX}) {
        effect.setParameter(index, 0.7f);
        EXPECT_EQ(effect.getParameter(index), 0.0f);
        EXPECT_EQ(Display(effect, index), "");
    }

    // The fastest LFOs on every point keep the output finite and the phases wrapped.
    effect.setParameter(0, 1.1f);
    for (int q = 0; q < 5; ++q)
        for (int k : {2, 3, 4, 5}) effect.setParameter(2 + 10 * q + k, 1e30f);
    const auto hiss = quelvar::test::noise(8192, 0.5f);
    std::vector<float> out(hiss.size());
    const auto left = ProcessRight(effect, hiss, 0, hiss.size(), out);
    for (size_t i = 0; i < out.size(); ++i) {
        ASSERT_TRUE(std::isfinite(out[i]) && std::isfinite(left[i])) << i;
    }
    for (int q = 0; q < 5; ++q) {
        const PointState s = StateOf(effect, q);
        EXPECT_LE(s.pitchPhase, 6.2831855f);
        EXPECT_LE(s.panPhase, 6.2831855f);
    }
}

// Removing a point shifts the higher points down with their values and their LFO state; the
// freed slot keeps a copy of the former last point, which the next add brings back. An index
// that names no active point is ignored, and a sixth point is refused.
TEST(VeltraneEngine, AddingAndRemovingPoints) {
    BaseDLL effect(nullptr);
    effect.setProgram(6);
    effect.setParameter(0, 0.7f);
    for (int q = 0; q < 3; ++q) {
        effect.setParameter(Pitch(q), 0.2f + 0.3f * q);
        effect.setParameter(Pan(q), 0.1f + 0.4f * q);
        effect.setParameter(PanLfoAmp(q), 0.5f);
        effect.setParameter(PanLfoFreq(q), HzUnit(1.0f + q));
        effect.setParameter(2 + 10 * q + 5, 0.1f);              // pitch LFO amplitude
        effect.setParameter(2 + 10 * q + 3, HzUnit(0.5f + q));  // pitch LFO frequency
    }
    const std::vector<float> silence(30 * kBlock, 0.0f);
    std::vector<float> out(silence.size());
    ProcessRight(effect, silence, 0, silence.size(), out);

    std::vector<float> values[3];
    PointState state[3];
    for (int q = 0; q < 3; ++q) {
        values[q] = BlockValues(effect, q);
        state[q] = StateOf(effect, q);
    }
    ASSERT_FALSE(state[1] == state[2]);

    effect.RemoveControlPoint(0);
    EXPECT_EQ(Display(effect, 0), "2");
    EXPECT_EQ(BlockValues(effect, 0), values[1]);
    EXPECT_EQ(BlockValues(effect, 1), values[2]);
    EXPECT_EQ(BlockValues(effect, 2), values[2]);
    EXPECT_TRUE(StateOf(effect, 0) == state[1]);
    EXPECT_TRUE(StateOf(effect, 1) == state[2]);

    for (int stale : {2, 4, -1, INT_MAX, INT_MIN}) effect.RemoveControlPoint(stale);
    EXPECT_EQ(Display(effect, 0), "2");
    EXPECT_EQ(BlockValues(effect, 1), values[2]);

    effect.AddControlPoint();
    EXPECT_EQ(Display(effect, 0), "3");
    EXPECT_EQ(BlockValues(effect, 2), values[2]);

    for (int i = 0; i < 4; ++i) effect.AddControlPoint();
    EXPECT_EQ(Display(effect, 0), "5");
    EXPECT_EQ(effect.getParameter(0), PointCountUnit(5));

    for (int i = 0; i < 5; ++i) effect.RemoveControlPoint(0);
    EXPECT_EQ(Display(effect, 0), "0");
    effect.RemoveControlPoint(0);
    EXPECT_EQ(effect.getParameter(0), PointCountUnit(0));
}
