// The Osmalith window through the plug-in, offscreen: where its controls sit, what its graphs
// draw for a few settings, and what the menu and sliders send when a user moves them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "effects/osmalith/parameters.h"
#include "tests/osmwen/window_checks.h"
#include "tests/support/test_support.h"

namespace quelvar {
namespace test {
namespace {

using namespace QuelvarEffects::Osmalith;

// The window is 484 wide: column pitch a = 68, response pitch q = 51.
constexpr Box kHarmonicGraph{76, 48, 268, 157};
constexpr Box kEnvelopeGraph{280, 48, 472, 123};
constexpr Box kMenu{382, 220, 446, 236};
constexpr Box kMenuLabel{314, 220, 382, 236};

const KnobCase kKnobs[] = {
    {kHome, {76, 169, 132, 242}, Rgb(196, 128, 128), 0},
    {kSpread, {144, 169, 200, 242}, Rgb(128, 196, 128), 0},
    {kShape, {212, 169, 268, 242}, Rgb(128, 128, 196), 0},
    {kAttackTime, {280, 135, 319, 198}, Rgb(196, 196, 128), -4},
    {kAttackLevel, {331, 135, 370, 198}, Rgb(196, 162, 128), -4},
    {kDecayTime, {382, 135, 421, 198}, Rgb(128, 196, 196), -4},
    {kDecayLevel, {433, 135, 472, 198}, Rgb(196, 128, 196), -4},
};

class OsmalithWindow : public ::testing::Test {
protected:
    LoadedPlugin plugin = load("Osmalith");
    const host::Instance& effect() { return *plugin; }
};

TEST_F(OsmalithWindow, ControlsSitWhereTheLayoutPutsThem) {
    WindowDriver window(effect());
    ASSERT_TRUE(window.opened());
    const Picture p = window.picture();
    ASSERT_EQ(p.width, 484);
    ASSERT_EQ(p.height, 256);

    for (const KnobCase& k : kKnobs) ExpectKnobDot(p, k);
    // The graphs, the menu and its label are black pages whose corners lie on the rectangles.
    for (const Box& b : {kHarmonicGraph, kEnvelopeGraph, kMenu, kMenuLabel}) ExpectBlackPage(p, b);
}

// The top row of green in a column of the stage graph, scanning up from the axis.
int BarTop(const Picture& p, int x) {
    const int axis = static_cast<int>(kHarmonicGraph.bottom) - 12;
    int y = axis - 1;
    while (y > kHarmonicGraph.top && p.at(x, y) == kGreen) --y;
    return y + 1;
}

TEST_F(OsmalithWindow, StageGraphBarsFollowHomeSpreadAndShape) {
    struct Case {
        float home, spread, shape;
        int stage;
        float level;
    };
    // Full bars at the centre of the curve; Home 0.5 puts the centre between stages 8 and 9.
    const Case cases[] = {
        {0.0f, 0.0f, 0.5f, 0, 1.0f},  {0.0f, 0.0f, 0.5f, 1, 0.0f}, {1.0f, 0.0f, 0.5f, 15, 1.0f},
        {1.0f, 0.0f, 0.5f, 14, 0.0f}, {0.5f, 0.0f, 0.5f, 7, 0.5f}, {0.5f, 0.0f, 0.5f, 8, 0.5f},
        {0.5f, 0.0f, 0.5f, 6, 0.0f},
    };
    const double L = kHarmonicGraph.left, T = kHarmonicGraph.top, B = kHarmonicGraph.bottom;
    const double w = (kHarmonicGraph.right - L - 14) * 0.0625;
    for (const Case& c : cases) {
        effect().setParameter(kHome, c.home);
        effect().setParameter(kSpread, c.spread);
        effect().setParameter(kShape, c.shape);
        WindowDriver window(effect());
        const Picture p = window.picture();
        const int x = static_cast<int>(L + 8 + (c.stage + 0.5) * w) - 2;
        const int expected = static_cast<int>(B - static_cast<int>((B - T - 24) * c.level) - 12);
        if (c.level == 0.0f)
            EXPECT_NE(p.at(x, static_cast<int>(B) - 13), kGreen) << "stage " << c.stage;
        else
            EXPECT_NEAR(BarTop(p, x), expected, 1) << "home " << c.home << " stage " << c.stage;
    }
}

TEST_F(OsmalithWindow, EnvelopeGraphDrawsAttackSustainAndDecay) {
    const double L = kEnvelopeGraph.left, T = kEnvelopeGraph.top, B = kEnvelopeGraph.bottom;
    const int Wd = static_cast<int>(kEnvelopeGraph.right - L - 16);  // 176
    const int split = static_cast<int>(L) + (3 * Wd) / 5 + 8;        // x 393
    const int sustainY = static_cast<int>(T) + 14;
    const int H = static_cast<int>(B - T - 22);
    auto green = [](const Picture& p, double x, double y) {
        return p.at(static_cast<int>(x), static_cast<int>(y)) == kGreen;
    };

    {  // Defaults: Attack Level 0.5 starts half-way up; Attack Time 0.368 reaches full level at x
       // 313.
        WindowDriver window(effect());
        const Picture p = window.picture();
        const double y0 = B - static_cast<int>(0.5f * H) - 8;
        const double x1 = L + 8 + static_cast<int>(static_cast<float>((2 * Wd) / 5) * 0.36840314f);
        EXPECT_TRUE(green(p, L + 8, y0));
        EXPECT_TRUE(green(p, (L + 8 + x1) / 2, (y0 + sustainY) / 2));
        EXPECT_TRUE(green(p, x1 + 3, sustainY));            // a dash
        EXPECT_FALSE(green(p, x1 + 8, sustainY));           // the gap after it
        EXPECT_TRUE(green(p, split, (sustainY + y0) / 2));  // the step down to Decay Level
        EXPECT_TRUE(green(p, split + 40, B - 8));  // decayed to the floor within two seconds
    }
    {  // Attack Time 0: no attack line; the dashes start at the left edge.
        effect().setParameter(kAttackTime, 0.0f);
        WindowDriver window(effect());
        const Picture p = window.picture();
        EXPECT_TRUE(green(p, L + 10, sustainY));
        EXPECT_FALSE(green(p, L + 9, (sustainY + B - 8 - H / 2) / 2));
    }
    {  // Decay Time 0: a vertical step to the floor, flat after it.
        effect().setParameter(kDecayTime, 0.0f);
        WindowDriver window(effect());
        const Picture p = window.picture();
        EXPECT_TRUE(green(p, split, B - 20));
        EXPECT_TRUE(green(p, split + 4, B - 8));
        EXPECT_FALSE(green(p, split + 4, B - 20));
    }
}

TEST_F(OsmalithWindow, KnobDragSendsAnEditBracketWithAutomation) {
    WindowDriver window(effect());
    const double cx = 104, cy = 205;
    window.drag(cx, cy, cx, cy - 40);
    const host::HostEvents events = effect().events();
    EXPECT_EQ(events.beginEdits, 1);
    EXPECT_EQ(events.endEdits, 1);
    ASSERT_FALSE(events.automations.empty());
    EXPECT_EQ(events.automations.back().index, kHome);
    EXPECT_NEAR(events.automations.back().value, 0.25f, 1e-6f);
    EXPECT_NEAR(effect().getParameter(kHome), 0.25f, 1e-6f);
}

}  // namespace
}  // namespace test
}  // namespace quelvar
