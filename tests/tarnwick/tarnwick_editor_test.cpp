// Tarnwick's window: its knob texts and the level meters fed from the audio thread.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "effects/tarnwick/editor.h"
#include "effects/tarnwick/level_meter.h"
#include "framework/gui/help.h"
#include "framework/gui/knob.h"
#include "tests/support/test_support.h"
#include "tests/widgets/editor_stress.h"
#include "tests/widgets/in_process_editor.h"

namespace {

using namespace QuelvarEffects::Tarnwick;

class TarnwickWindow : public ::testing::Test {
protected:
    void SetUp() override {
        window.effect.setSampleRate(44100);
        window.effect.setBlockSize(512);
        window.effect.resume();
        window.open();
    }

    // Runs `frames` samples of the signal through the effect, as the audio thread does.
    void Play(const std::vector<float>& left, const std::vector<float>& right) {
        std::vector<float> outLeft(512), outRight(512);
        for (size_t at = 0; at + 512 <= left.size(); at += 512) {
            float* in[2] = {const_cast<float*>(&left[at]), const_cast<float*>(&right[at])};
            float* out[2] = {outLeft.data(), outRight.data()};
            window.effect.processReplacing(in, out, 512);
        }
    }
    void PlayTone(float amplitude, size_t frames = 512 * 40) {
        const auto tone = quelvar::test::binSine(frames, 20, amplitude);
        Play(tone, tone);
    }
    float Level(int meter, int channel) { return window.editor().Meter(meter)->Level(channel); }

    quelvar::test::InProcessEditor<BaseDLL, Editor> window;
};

TEST_F(TarnwickWindow, KnobTexts) {
    struct Case {
        int index;
        float value;
        const char* text;
    } cases[] = {
        {kTransientLevel, 0.0f, "  -oo   "},
        {kTransientLevel, 0.5f, "0"},
        {kStableLevel, 0.25f, "-6.02"},
        {kTransientPan, 0.3f, ""},
        {kStablePan, 1.0f, ""},
        {kTransitionLength, 0.5f, "0.125"},
        {kTransitionLength, 0.0f, "0.5"},
        {kTransitionBias, 0.75f, "0.5"},
        {kTransitionBias, 0.0f, "-1"},
    };
    for (const Case& c : cases) {
        window.effect.setParameter(c.index, c.value);
        window.idle();
        EXPECT_STREQ(window.editor().KnobFor(c.index)->ValueText(), c.text)
            << c.index << " " << c.value;
    }
}

TEST_F(TarnwickWindow, MetersFollowTheMusicFrameByFrame) {
    Play(std::vector<float>(512 * 20), std::vector<float>(512 * 20));
    window.idle();
    for (int m = 0; m < 3; ++m)
        EXPECT_EQ(Level(m, 0) + Level(m, 1), 0.0f) << "silence, meter " << m;

    PlayTone(0.5f);
    window.idle();
    const float steady = Level(0, 0);
    EXPECT_GT(steady, 0.05f);
    EXPECT_LT(steady, 0.9f);
    EXPECT_EQ(Level(0, 1), steady);
    PlayTone(0.5f);
    window.idle();
    EXPECT_EQ(Level(0, 0), steady);       // a steady tone holds its level
    EXPECT_GT(Level(2, 0), Level(1, 0));  // and sounds stable, not transient

    // After the tone stops, one frame lowers the level by 0.1, not to nothing.
    Play(std::vector<float>(512 * 4), std::vector<float>(512 * 4));
    window.idle();
    EXPECT_LT(Level(0, 0), steady);

    const auto loud = quelvar::test::noise(512 * 20, 1.0f);
    Play(loud, loud);
    window.idle();
    EXPECT_EQ(Level(0, 0), 1.0f);
    EXPECT_EQ(Level(0, 1), 1.0f);
}

TEST_F(TarnwickWindow, FullBiasMakesEverythingStable) {
    window.effect.setParameter(kTransitionBias, 1.0f);
    PlayTone(0.25f);
    const auto burst = quelvar::test::noise(512 * 8, 0.5f);
    Play(burst, burst);
    window.idle();
    EXPECT_GT(Level(0, 0), 0.0f);
    EXPECT_NEAR(Level(2, 0), Level(0, 0), 1e-3f);
    EXPECT_NEAR(Level(2, 1), Level(0, 1), 1e-3f);
    EXPECT_EQ(Level(1, 0), 0.0f);
    EXPECT_EQ(Level(1, 1), 0.0f);
}

// No frame for two seconds of the clock (a stopped transport): the next idle clears them.
TEST_F(TarnwickWindow, MetersClearAfterTwoSecondsWithoutMusic) {
    PlayTone(0.5f);
    const auto start = std::chrono::steady_clock::now();  // before the idle that feeds them
    window.idle();
    ASSERT_GT(Level(0, 0), 0.0f);
    while (Level(0, 0) > 0.0f &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(8)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        window.idle();
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(Level(0, 0), 0.0f);
    EXPECT_EQ(Level(2, 1), 0.0f);
    EXPECT_GE(waited, std::chrono::milliseconds(1000));
}

// While the help panel covers them the meters take nothing, and the effect stops measuring.
TEST_F(TarnwickWindow, HelpPanelStopsTheMeters) {
    window.click(230, 10);  // "HELP"
    ASSERT_TRUE(window.editor().HelpPanel()->isOpen());
    EXPECT_FALSE(window.effect.Meters().Wanted());
    PlayTone(0.5f);
    PartLevels late;  // a frame the audio thread queued just before the panel opened
    late.input[0] = late.input[1] = 1000;
    window.effect.Meters().Push(late);
    window.idle();
    EXPECT_EQ(Level(0, 0), 0.0f);

    window.click(250, 10);  // the middle third closes it
    ASSERT_FALSE(window.editor().HelpPanel()->isOpen());
    EXPECT_TRUE(window.effect.Meters().Wanted());
    PlayTone(0.5f);
    window.idle();
    EXPECT_GT(Level(0, 0), 0.0f);
}

TEST_F(TarnwickWindow, SuspendClearsTheMetersAtTheNextIdle) {
    PlayTone(0.5f);
    window.idle();
    ASSERT_GT(Level(1, 0) + Level(2, 0), 0.0f);
    window.effect.suspend();
    window.idle();
    for (int m = 0; m < 3; ++m) EXPECT_EQ(Level(m, 0) + Level(m, 1), 0.0f) << m;
    EXPECT_EQ(window.editor().Meter(0)->Glow(0, 3), 0.0f);
}

TEST(LevelMeter, BallisticsAndAfterglow) {
    VSTGUI::CFrame* frame = new VSTGUI::CFrame(VSTGUI::CRect(0, 0, 100, 200), nullptr);
    LevelMeter meter(VSTGUI::CRect(0, 0, 56, 160), nullptr, frame, "INPUT", "SIGNAL");
    meter.setValue(2000, 1000);  // 2000 and more lights all 16 segments
    EXPECT_EQ(meter.Level(0), 1.0f);
    EXPECT_EQ(meter.Level(1), 0.5f);
    frame->addView(&meter);
    meter.remember();
    frame->idle();  // drawing lights the glows of the lit segments
    EXPECT_EQ(meter.Glow(0, 15), 1.0f);
    meter.setValue(0, 0);
    EXPECT_NEAR(meter.Level(0), 0.9f, 1e-6);
    EXPECT_NEAR(meter.Glow(0, 3), 0.9f, 1e-6);
    EXPECT_NEAR(meter.Glow(0, 15), 0.99f, 1e-6);
    for (int i = 0; i < 10; ++i) meter.setValue(0, 0);
    EXPECT_EQ(meter.Level(0), 0.0f);
    EXPECT_EQ(meter.Glow(0, 3), 0.0f);
    EXPECT_GT(meter.Glow(0, 15), 0.0f);  // the red top fades ten times slower
    frame->removeView(&meter, false);
    frame->forget();
}

// Each column's bottom segment is lit at any level, silence too, so a meter never looks
// switched off; the segment above it stays dark.
TEST(LevelMeter, BottomSegmentLitAtSilence) {
    VSTGUI::CFrame* frame = new VSTGUI::CFrame(VSTGUI::CRect(0, 0, 56, 160), nullptr);
    LevelMeter meter(VSTGUI::CRect(0, 0, 56, 160), nullptr, frame, "INPUT", "SIGNAL");
    frame->addView(&meter);
    meter.remember();
    meter.setValue(0, 0);
    frame->idle();
    // Segment s spans y = 25 + (15 - s) * 124 / 16 to 23 + (16 - s) * 124 / 16; the columns
    // x = 8..20 and 36..48.
    for (int x : {14, 42}) {
        const VSTGUI::CColor bottom = frame->readPixel(x, 144);
        EXPECT_EQ(bottom.red, 0) << x;
        EXPECT_EQ(bottom.green, 255) << x;
        EXPECT_EQ(bottom.blue, 0) << x;
        const VSTGUI::CColor above = frame->readPixel(x, 136);
        EXPECT_EQ(above.red + above.green + above.blue, 0) << x;
    }
    frame->removeView(&meter, false);
    frame->forget();
}

}  // namespace

namespace {

TEST(EditorThreads, TarnwickWindowOpensAndClosesUnderAutomationAndAudio) {
    quelvar::test::StressOpenIdleClose<BaseDLL, Editor>(
        [](Editor& editor, int index) { return editor.KnobFor(index); }, kNumParams);
}

}  // namespace
