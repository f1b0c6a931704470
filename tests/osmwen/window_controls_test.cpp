// What the Osmalith and Wendrick windows send when a user works their Render Level menu and
// their dry slider, and how the slider lines up with its decibel scale. Both windows place these
// controls by the same rules, so one table covers them.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "tests/osmwen/window_checks.h"
#include "tests/support/test_support.h"

namespace quelvar {
namespace test {
namespace {

struct WindowCase {
    const char* product;
    int height;
    int renderLevel;  // parameter index
    int dryOut;
    Box menu;
    Box drySlider;
    double handleMin, handleMax;  // rows of the handle's top edge at values 1 and 0
    Box scale;
};

// Shown in test listings and failures by plug-in and the parameters the case drives.
void PrintTo(const WindowCase& w, std::ostream* out) {
    *out << w.product << " (Render Level parameter " << w.renderLevel << ", Dry Out parameter "
         << w.dryOut << ")";
}

const WindowCase kWindows[] = {
    {"Osmalith", 256, 9, 7, {382, 220, 446, 236}, {12, 58, 28, 244}, 58, 233, {28, 48, 47, 243}},
    {"Wendrick", 284, 0, 7, {284, 217, 378, 236}, {12, 58, 28, 255}, 58, 244, {28, 48, 43, 254}},
};

class WindowControls : public ::testing::TestWithParam<WindowCase> {
protected:
    const WindowCase& w = GetParam();
    LoadedPlugin plugin = load(w.product);
    const host::Instance& effect() { return *plugin; }

    // The menu's list opens over the window, above the menu where it does not fit below;
    // its rows are 16 pixels high in the menu's small font.
    double EntryY(int entry) const {
        const double listHeight = 16 * 4 + 2;
        const double top =
            w.menu.bottom + listHeight > w.height ? w.menu.top - listHeight : w.menu.bottom;
        return top + 1 + 16 * entry + 8;
    }
};

TEST_P(WindowControls, MenuEntriesSendTheMiddleOfTheirQuarter) {
    WindowDriver window(effect());
    const float expected[4] = {0.1f, 0.35f, 0.6f, 0.85f};
    for (int entry = 3; entry >= 0; --entry) {
        window.click(w.menu.centreX(), w.menu.centreY());
        window.click(w.menu.left + 10, EntryY(entry));
        const host::HostEvents events = effect().events();
        ASSERT_FALSE(events.automations.empty()) << "entry " << entry;
        EXPECT_EQ(events.automations.back().index, w.renderLevel);
        EXPECT_FLOAT_EQ(events.automations.back().value, expected[entry]);
        EXPECT_FLOAT_EQ(effect().getParameter(w.renderLevel), expected[entry]);
    }
}

TEST_P(WindowControls, RenderLevelOneShowsTheBestEntry) {
    WindowDriver window(effect());
    auto shown = [&](float value) {
        effect().setParameter(w.renderLevel, value);
        window.idle();
        return window.picture();
    };
    const Picture best = shown(0.85f);
    EXPECT_EQ(shown(1.0f), best);
    EXPECT_FALSE(shown(0.6f) == best);
}

TEST_P(WindowControls, SliderDragSendsAutomation) {
    effect().setParameter(w.dryOut, 0.5f);
    WindowDriver window(effect());
    const double travel = w.handleMax - w.handleMin;
    const double handleCentre = w.handleMax - 0.5 * travel + 5;
    window.drag(w.drySlider.centreX(), handleCentre, w.drySlider.centreX(), handleCentre - 30);
    const host::HostEvents events = effect().events();
    EXPECT_EQ(events.beginEdits, 1);
    EXPECT_EQ(events.endEdits, 1);
    ASSERT_GE(events.automations.size(), 2u);
    for (const auto& a : events.automations) EXPECT_EQ(a.index, w.dryOut);
    EXPECT_NEAR(events.automations.back().value, 0.5 + 30 / travel, 0.01);
    EXPECT_NEAR(effect().getParameter(w.dryOut), 0.5 + 30 / travel, 0.01);
}

// Runs of rows in which some pixel of the box differs between two pictures (or, with one
// picture, is not black), as their centres.
std::vector<double> RowRuns(const Picture& a, const Picture* b, const Box& box) {
    std::vector<double> centres;
    int start = -1;
    for (int y = static_cast<int>(box.top); y <= static_cast<int>(box.bottom); ++y) {
        bool marked = false;
        for (int x = static_cast<int>(box.left) + 1; x < static_cast<int>(box.right) - 1; ++x)
            marked = marked || (b ? a.at(x, y) != b->at(x, y) : a.at(x, y) != kBlack);
        if (marked && start < 0) start = y;
        if (!marked && start >= 0) {
            centres.push_back((start + y - 1) / 2.0);
            start = -1;
        }
    }
    return centres;
}

double Nearest(const std::vector<double>& values, double target) {
    double best = 1e9;
    for (double v : values)
        if (std::fabs(v - target) < std::fabs(best - target)) best = v;
    return best;
}

TEST_P(WindowControls, DecibelMarksLineUpWithTheSliderHandle) {
    WindowDriver window(effect());
    auto withDry = [&](float value) {
        effect().setParameter(w.dryOut, value);
        window.idle();
        return window.picture();
    };
    const Picture atTop = withDry(1.0f);
    const Picture atBottom = withDry(0.0f);
    const std::vector<double> marks = RowRuns(atBottom, nullptr, w.scale);
    ASSERT_EQ(marks.size(), 8u);
    // Gains of the marks "1", "0", "-1", "-2", "-3", "-5", "-10" dB; the slider's top is 1.2.
    for (double dB : {1.0, 0.0, -1.0, -2.0, -3.0, -5.0, -10.0}) {
        const float value = static_cast<float>(std::pow(10.0, dB / 20.0) / 1.2);
        const Picture p = withDry(value);
        const Picture& far = value > 0.5f ? atBottom : atTop;
        const double farCentre = value > 0.5f ? w.handleMax + 5 : w.handleMin + 5;
        double handle = -1;
        for (double c : RowRuns(p, &far, w.drySlider))
            if (std::fabs(c - farCentre) > 8) handle = c;
        ASSERT_GE(handle, 0) << dB << " dB";
        EXPECT_NEAR(Nearest(marks, handle), handle, 2.0) << dB << " dB";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowControls, ::testing::ValuesIn(kWindows),
                         [](const auto& info) { return std::string(info.param.product); });

}  // namespace
}  // namespace test
}  // namespace quelvar
