// What the Wendrick window's knobs and menu show for host values: the host's own display
// texts, except Range in whole semitones, and the entry of the level that runs.
#include <gtest/gtest.h>

#include "effects/wendrick/editor.h"
#include "effects/wendrick/wendrick.h"
#include "tests/osmwen/window_texts.h"

namespace quelvar {
namespace test {
namespace {

using namespace QuelvarEffects::Wendrick;

TEST(WendrickTexts, KnobsShowTheHostDisplayWithWholeSemitones) {
    WindowInProcess<BaseDLL, Editor> w;
    struct Case {
        int index;
        float value;
        const char* shown;
        const char* display;
    };
    const Case cases[] = {
        {kNumGrooves, 0.0625f, "3", "3"},
        {kNumGrooves, 1.0f, "10", "10"},
        {kRange, 0.3f, "14", "14.4"},
        {kSpeed, 0.0f, "-20", "-20"},
        {kSpeed, 0.5f, "0", "0"},
        {kSpeed, 1.0f, "20", "20"},
        {kPitchBias, 0.25f, "-0.5", "-0.5"},
        {kVolumeBias, 1.0f, "1", "1"},
        {kLoudestPitch, 0.5f, "50", "50"},
    };
    for (const Case& c : cases) {
        w.host().setParameter(c.index, c.value);
        w.idle();
        EXPECT_EQ(w.knobText(c.index), c.shown) << "parameter " << c.index << " at " << c.value;
        EXPECT_EQ(w.host().parameterDisplay(c.index), c.display) << "parameter " << c.index;
    }
}

TEST(WendrickTexts, MenuShowsTheLevelThatRuns) {
    WindowInProcess<BaseDLL, Editor> w;
    ExpectMenuShowsTheLevelThatRuns(w, kRenderLevel);
}

}  // namespace
}  // namespace test
}  // namespace quelvar
