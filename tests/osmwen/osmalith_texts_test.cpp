// What the Osmalith window's knobs and menu show for host values: the host's own display texts,
// with the decibel texts cut to five characters, and the entry of the level that runs.
#include <gtest/gtest.h>

#include "effects/osmalith/editor.h"
#include "effects/osmalith/osmalith.h"
#include "tests/osmwen/window_texts.h"

namespace quelvar {
namespace test {
namespace {

using namespace QuelvarEffects::Osmalith;

TEST(OsmalithTexts, KnobsShowTheHostDisplayWithShortDecibels) {
    WindowInProcess<BaseDLL, Editor> w;
    struct Case {
        int index;
        float value;
        const char* shown;  // null: the host's display text
    };
    const Case cases[] = {
        {kHome, 0.5f, "8.5"},
        {kSpread, 0.999f, "99"},
        {kShape, 0.0f, "-1"},
        {kAttackTime, 0.36840314f, nullptr},
        {kDecayTime, 0.31622776f, nullptr},
        {kAttackLevel, 0.0f, "-oo"},
        {kAttackLevel, 0.5f, "-6.02"},
        {kDecayLevel, 0.25f, "-12.0"},
        {kDecayLevel, 1.0f, nullptr},
    };
    for (const Case& c : cases) {
        w.host().setParameter(c.index, c.value);
        w.idle();
        const std::string display = w.host().parameterDisplay(c.index);
        const std::string expected = c.shown ? c.shown : display;
        EXPECT_EQ(w.knobText(c.index), expected) << "parameter " << c.index << " at " << c.value;
        if (c.index == kAttackLevel || c.index == kDecayLevel)
            EXPECT_EQ(display.compare(0, expected.size(), expected), 0) << display;
        else
            EXPECT_EQ(expected, display);
    }
}

TEST(OsmalithTexts, MenuShowsTheLevelThatRuns) {
    WindowInProcess<BaseDLL, Editor> w;
    ExpectMenuShowsTheLevelThatRuns(w, kRenderLevel);
}

}  // namespace
}  // namespace test
}  // namespace quelvar
