// The Veltrane window as a user meets it: opened offscreen through the dispatcher, clicked and
// dragged through our host's mouse requests, checked on the window's objects and its picture.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "effects/veltrane/display_units.h"
#include "framework/base_dll_edit.h"
#include "framework/gui/control_grouper.h"
#include "framework/gui/help.h"
#include "tests/veltrane_window/window_fixture.h"

using namespace veltrane_window;
using namespace QuelvarEffects::Veltrane;

namespace {

// A host thread's change: stored by the window, shown at the next idle.
void FromHostThread(Window& w, int32_t index, float value) {
    std::thread([&] { w.host().setParameter(index, value); }).join();
}

int32_t Param(int point, int k) { return 2 + 10 * point + k; }

// Window coordinates of a plot-relative point.
Spot OnPlot(double x, double y) { return {kPlotLeft + x, kPlotTop + y}; }
Spot HomeOf(Window& w, int point) {
    const PlotPoint p = w.editor().Graph()->Model().home[point];
    return OnPlot(p.x, p.y);
}

double RightShare(Window& w, float pitchSemitones) {
    // A tone at the pitch, long enough for the filters; the share of energy on the right.
    const double hz = 65.406395 * std::pow(2.0, pitchSemitones / 12.0);
    const int frames = 8192;
    std::vector<float> in(frames), left(frames), right(frames);
    for (int n = 0; n < frames; ++n)
        in[n] = 0.5f * static_cast<float>(std::sin(2 * M_PI * hz * n / 44100.0));
    w.host().processStereo(in.data(), in.data(), left.data(), right.data(), frames, 64);
    double l = 0, r = 0;
    for (int n = frames / 2; n < frames; ++n) {
        l += left[n] * left[n];
        r += right[n] * right[n];
    }
    return r / (l + r);
}

}  // namespace

// Panels follow parameter 0 as a host changes it from its own thread, at the next idle.
TEST(VeltraneWindow, PanelsFollowThePointCount) {
    Window w(0);
    const struct {
        float value;
        int shown;
    } cases[] = {{0.19f, 0}, {0.2f, 1}, {0.9f, 4}, {1.0f, 5}, {1.1f, 5}, {0.3f, 1}, {0.0f, 0}};
    for (const auto& c : cases) {
        FromHostThread(w, 0, c.value);
        w.idle();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(w.PanelShown(i), i < c.shown) << "value " << c.value << " panel " << i;
    }
}

// "Static Shelf": two panels with their values, shapes as icons, the selector on saw.
TEST(VeltraneWindow, StaticShelfBoxesAndIcons) {
    Window w(0);
    EXPECT_TRUE(w.PanelShown(0) && w.PanelShown(1) && !w.PanelShown(2));
    const struct {
        int panel, k;
        const char* text;
    } boxes[] = {{0, 0, "-0.8"}, {0, 1, "108"}, {1, 0, "0.799"}, {1, 1, "12"}, {0, 2, "1"},
                 {1, 3, "1"},    {0, 4, "0"},   {0, 5, "0"},     {1, 6, "0"},  {1, 7, "0"}};
    for (const auto& b : boxes) EXPECT_EQ(w.BoxText(b.panel, b.k), b.text) << b.panel << "/" << b.k;

    // The selector's icon is the saw icon; a panel's cells show the sine icon. Compared as
    // picture patches of the icon's size, centred in each cell.
    w.Snap();
    auto patch = [&](double left, double top, double width, double height) {
        std::vector<uint32_t> px;
        const int x0 = static_cast<int>(left + static_cast<int>((width - 36) * 0.5));
        const int y0 = static_cast<int>(top + static_cast<int>((height - 13) * 0.5));
        for (int y = y0; y < y0 + 13; ++y)
            for (int x = x0; x < x0 + 36; ++x) px.push_back(w.Pixel(x, y));
        return px;
    };
    const auto selectorSaw = patch(160, 419, 152, 23);
    const auto cellSine = patch(573, PanelTop(0) + 20, 44, 15);
    EXPECT_EQ(cellSine, patch(573, PanelTop(1) + 42, 44, 15));
    EXPECT_NE(selectorSaw, cellSine);
    w.mouse().click(FieldCentre(0, 8).x, FieldCentre(0, 8).y, kLeft);  // sine -> saw
    w.mouse().leave();
    w.Snap();
    EXPECT_EQ(patch(573, PanelTop(0) + 20, 44, 15), selectorSaw);
}

// While the help page is open, panels that come and go wait; they appear when it closes.
TEST(VeltraneWindow, HelpHoldsBackPanelChanges) {
    Window w(0);
    w.mouse().click(560, 10, kLeft);  // "HELP"
    ASSERT_TRUE(w.editor().HelpPanel()->isOpen());
    EXPECT_FALSE(w.PanelShown(0));
    FromHostThread(w, 0, 0.9f);
    w.idle();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(w.PanelShown(i)) << i;
    w.mouse().click(590, 10, kLeft);  // the header's middle third closes it
    ASSERT_FALSE(w.editor().HelpPanel()->isOpen());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(w.PanelShown(i), i < 4) << i;
    EXPECT_EQ(w.BoxText(2, 1), "60");  // the new panel shows its point
}

// Value boxes: 160 pixels cover the range, held at its ends; one gesture, one bracket.
TEST(VeltraneWindow, ValueBoxDragsClicksAndRightClicks) {
    const struct {
        int k;
        double pixelsUp;
        float expected;  // display units
    } drags[] = {
        {1, -20, 108 - 15.0f}, {1, 8, 114}, {0, -10, -0.925f}, {1, 400, 120}, {0, -400, -1}};
    for (const auto& d : drags) {
        Window w(0);
        const Spot at = FieldCentre(0, d.k);
        w.mouse().drag(at.x, at.y, at.x, at.y - d.pixelsUp, kLeft, 4);
        const auto events = w.TakeEvents();
        EXPECT_EQ(events.beginEdits, 1);
        EXPECT_EQ(events.endEdits, 1);
        ASSERT_FALSE(events.automations.empty());
        EXPECT_EQ(events.automations.back().index, Param(0, d.k));
        EXPECT_NEAR(DisplayFromParameter(d.k, w.effect().getParameter(Param(0, d.k))), d.expected,
                    1e-4)
            << "field " << d.k << " by " << d.pixelsUp;
        EXPECT_EQ(events.editorCalls.front().opcode, vst::audioMasterBeginEdit);
        EXPECT_EQ(events.editorCalls.back().opcode, vst::audioMasterEndEdit);
    }

    Window w(0);
    const Spot pitch = FieldCentre(0, 1);
    const float before = w.effect().getParameter(Param(0, 1));
    w.mouse().click(pitch.x, pitch.y, kLeft);
    auto events = w.TakeEvents();
    ASSERT_EQ(events.editorCalls.size(), 3u);  // begin, one automate with the current value, end
    EXPECT_EQ(events.editorCalls[1].opcode, vst::audioMasterAutomate);
    EXPECT_EQ(events.editorCalls[1].value, before);
    EXPECT_EQ(w.effect().getParameter(Param(0, 1)), before);

    w.mouse().click(pitch.x, pitch.y, kRight);
    w.mouse().drag(pitch.x, pitch.y, pitch.x, pitch.y - 30, kRight);
    EXPECT_TRUE(w.TakeEvents().editorCalls.empty());
    EXPECT_EQ(w.effect().getParameter(Param(0, 1)), before);
}

// Shape cells step sine -> saw -> square -> sine, one bracket a click, any button; the
// selector changes the interpolation, and the sound follows.
TEST(VeltraneWindow, ShapeCellsAndSelector) {
    Window w(0);
    const Spot cell = FieldCentre(1, 9);
    const float steps[] = {0.5f, 5.0f / 6.0f, 1.0f / 6.0f};
    for (float expected : steps) {
        w.mouse().click(cell.x, cell.y, kLeft);
        const auto events = w.TakeEvents();
        EXPECT_EQ(events.beginEdits, 1);
        ASSERT_EQ(events.automations.size(), 1u);
        EXPECT_EQ(events.automations[0].index, Param(1, 9));
        EXPECT_FLOAT_EQ(w.effect().getParameter(Param(1, 9)), expected);
    }
    w.mouse().click(cell.x, cell.y, kRight);
    EXPECT_FLOAT_EQ(w.effect().getParameter(Param(1, 9)), 0.5f);

    // Square steps the pan at the middle pitch (60); just below it the lower point's pan
    // (+0.8) holds, where the saw line had already fallen toward the middle.
    const double sawShare = RightShare(w, 55);
    w.mouse().click(236, 430, kLeft);
    EXPECT_FLOAT_EQ(w.effect().getParameter(1), 5.0f / 6.0f);
    Window reference(0, false);
    reference.host().setParameter(1, 5.0f / 6.0f);
    const double squareShare = RightShare(w, 55);
    EXPECT_NEAR(squareShare, RightShare(reference, 55), 1e-6);
    EXPECT_NEAR(squareShare, 0.9 * 0.9 / (0.9 * 0.9 + 0.1 * 0.1), 0.01);
    EXPECT_LT(sawShare, squareShare - 0.05);
}

// The graph's picture: discs at the home positions, the line joining them, axis labels.
TEST(VeltraneWindow, GraphDrawing) {
    Window shelf(0);
    shelf.Snap();
    // Pan -0.8 at pitch 108 and pan 0.8 at pitch 12.
    EXPECT_EQ(shelf.Pixel(kPlotLeft + 25 + 4, kPlotTop + 30), kWhite);  // beside the digit
    EXPECT_EQ(shelf.Pixel(kPlotLeft + 229 - 4, kPlotTop + 269), kWhite);
    EXPECT_EQ(shelf.Pixel(kPlotLeft + 127, kPlotTop + 150), kGreen);  // the saw line half way
    EXPECT_EQ(shelf.Pixel(kPlotLeft + 25, kPlotTop + 10), kGreen);    // straight up above
    EXPECT_EQ(shelf.Pixel(kPlotLeft + 200, kPlotTop + 150), kBlack);
    // Labels: ink in "c0"'s and "c10"'s places, the axis in grey.
    auto inked = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (shelf.Pixel(x, y) != kBlack) return true;
        return false;
    };
    EXPECT_TRUE(inked(16, 68 + 314, 32, 68 + 324));
    EXPECT_TRUE(inked(16, 68 + 16, 32, 68 + 26));
    EXPECT_EQ(shelf.Pixel(16 + 20, 68 + 200), 0x7F7F7F);

    // No points: one vertical line at the pan centre, top row to the row above the bottom.
    Window blank(6);
    blank.Snap();
    const int centre = 16 + 21 + 127;
    EXPECT_EQ(blank.Pixel(centre, kPlotTop), kGreen);
    EXPECT_EQ(blank.Pixel(centre, kPlotTop + kPh - 1), kGreen);
    EXPECT_NE(blank.Pixel(centre, kPlotTop + kPh), kGreen);
    EXPECT_EQ(blank.Pixel(centre + 1, kPlotTop + 100), kBlack);
    for (int x = 0; x <= kPw; ++x) EXPECT_NE(blank.Pixel(kPlotLeft + x, kPlotTop + 60), kWhite);

    // Arrows: a point at the centre with pan amplitude 0.5 (63 pixels each way, slow: blue)
    // and pitch amplitude 0.25 (29 pixels, fast: red).
    Window lfo(6);
    lfo.host().setParameter(0, 0.3f);
    lfo.host().setParameter(Param(0, 4), 0.5f);
    lfo.host().setParameter(Param(0, 2), 0.0f);
    lfo.host().setParameter(Param(0, 5), 0.25f);
    lfo.host().setParameter(Param(0, 3), 1.0f);
    lfo.idle();
    lfo.Snap();
    const Spot home = HomeOf(lfo, 0);
    const int hx = static_cast<int>(home.x), hy = static_cast<int>(home.y);
    const uint32_t blue = 0x0080FF, red = 0xFF8000;
    EXPECT_EQ(lfo.Pixel(hx + 63, hy), blue);
    EXPECT_EQ(lfo.Pixel(hx - 63, hy), blue);
    EXPECT_NE(lfo.Pixel(hx + 65, hy), blue);
    EXPECT_EQ(lfo.Pixel(hx + 63 - 6, hy - 6), blue);  // a head arm
    EXPECT_EQ(lfo.Pixel(hx - 6, hy - 29 + 6), red);   // the arms at the tips (the curve
    EXPECT_EQ(lfo.Pixel(hx + 6, hy + 29 - 6), red);   // runs over the shafts)
    EXPECT_NE(lfo.Pixel(hx - 6, hy - 31 + 6), red);
}

// The graph under the mouse: add, remove, drag with and without keys, lit boxes.
TEST(VeltraneWindow, GraphEditing) {
    Window w(0);
    // A left click on empty plot adds the next point (slot 2 holds its defaults: centre, c5).
    w.mouse().click(kPlotLeft + 200, kPlotTop + 50, kLeft);
    EXPECT_EQ(PointCount(w.effect().getParameter(0)), 3);
    EXPECT_TRUE(w.PanelShown(2));
    EXPECT_EQ(w.BoxText(2, 1), "60");
    auto events = w.TakeEvents();  // the host hears the new count (PointEditsReachTheHost)
    ASSERT_EQ(events.automations.size(), 1u);
    EXPECT_EQ(events.automations[0].index, 0);
    for (int i = 0; i < 4; ++i) w.mouse().click(kPlotLeft + 10, kPlotTop + 290, kLeft);
    EXPECT_EQ(PointCount(w.effect().getParameter(0)), 5);

    // A right click on a disc removes that point; the later ones move down.
    const Spot second = HomeOf(w, 1);
    w.mouse().click(second.x + 2, second.y - 1, kRight);
    EXPECT_EQ(PointCount(w.effect().getParameter(0)), 4);
    EXPECT_FALSE(w.PanelShown(4));
    EXPECT_FLOAT_EQ(w.effect().getParameter(Param(1, 1)), 0.5f);  // former point 2 at c5
    events = w.TakeEvents();
    ASSERT_FALSE(events.automations.empty());
    EXPECT_EQ(events.automations[0].index, 0);

    // A plain drag reports pan and pitch, in one edit of each; the disc follows the mouse.
    Spot first = HomeOf(w, 0);
    w.mouse().drag(first.x, first.y, kPlotLeft + 51, kPlotTop + 149, kLeft);
    events = w.TakeEvents();
    ASSERT_GT(events.automations.size(), 2u);
    EXPECT_EQ(events.beginEdits, 2);
    EXPECT_EQ(events.endEdits, 2);
    EXPECT_NEAR(w.effect().getParameter(Param(0, 0)), 51.0f / kPw, 1e-6);
    EXPECT_NEAR(w.effect().getParameter(Param(0, 1)), 149.0 / kPh, 1e-6);
    EXPECT_NEAR(HomeOf(w, 0).x, kPlotLeft + 51, 1);

    // Control: amplitudes, the arrow tips follow the mouse; shift: frequencies.
    first = HomeOf(w, 0);
    w.mouse().drag(first.x, first.y, first.x + 40, first.y - 30, kLeft | kControlKey);
    EXPECT_EQ(static_cast<int>(kPw * 0.5f * w.effect().getParameter(Param(0, 4))), 40);
    EXPECT_NEAR(w.effect().getParameter(Param(0, 5)) * 48 * kPh / 120.0, 30, 0.5);
    EXPECT_NEAR(w.effect().getParameter(Param(0, 1)), 149.0 / kPh, 1e-6);  // home stays
    w.mouse().drag(first.x, first.y, first.x + kPw / 2, first.y, kLeft | kShiftKey);
    EXPECT_NEAR(w.effect().getParameter(Param(0, 2)), 0.2127f + 0.498f, 0.01);
    EXPECT_NEAR(w.effect().getParameter(Param(0, 3)), 0.2127f, 0.001);
    // Held still, a frequency drag reports nothing more.
    w.TakeEvents();
    w.mouse().press(first.x, first.y, kLeft | kShiftKey);
    w.mouse().move(first.x + 37, first.y - 23, kLeft | kShiftKey);
    EXPECT_EQ(w.TakeEvents().automations.size(), 2u);
    w.mouse().move(first.x + 37, first.y - 23, kLeft | kShiftKey);
    EXPECT_TRUE(w.TakeEvents().automations.empty());
    w.mouse().release(first.x + 37, first.y - 23, kLeft | kShiftKey);

    // Over a disc the moved pair of boxes is lit; holding control lights the amplitudes at
    // the next idle, with no mouse move.
    MyValueEdit* pitchBox = w.editor().Panel(0)->Box(1);
    MyValueEdit* ampBox = w.editor().Panel(0)->Box(5);
    w.mouse().move(first.x + 200, first.y, 0);  // away first: the drag above ends
    w.mouse().move(first.x, first.y, 0);
    EXPECT_TRUE(pitchBox->Highlighted());
    EXPECT_FALSE(ampBox->Highlighted());
    w.editor().getFrame()->setCurrentButtons(VSTGUI::kControl);
    w.idle();
    EXPECT_TRUE(ampBox->Highlighted());
    EXPECT_TRUE(w.editor().Panel(0)->Box(4)->Highlighted());
    EXPECT_FALSE(pitchBox->Highlighted());
    w.editor().getFrame()->setCurrentButtons(0);
    w.idle();
    EXPECT_TRUE(pitchBox->Highlighted());

    // A click in the margin lands on the plot's edge: a disc there is hit.
    w.host().setParameter(Param(0, 0), 0.0f);  // pan -1: on the left edge
    const int before = PointCount(w.effect().getParameter(0));
    w.mouse().click(kPlotLeft - 15, HomeOf(w, 0).y, kRight);
    EXPECT_EQ(PointCount(w.effect().getParameter(0)), before - 1);
}

// Adding or removing a point on the graph is one edit the host hears: a begin, one automation
// with the new value and an end for the count and for every point parameter the change moved,
// and nothing else; so the host's copy of the parameters stays the effect's.
TEST(VeltraneWindow, PointEditsReachTheHost) {
    enum Changes { kNothing, kCountAlone, kCountAndMovedPoints };
    const struct {
        const char* what;
        int program;
        int removePoint;  // -1: a left click on empty plot adds one
        int countAfter;
        Changes changes;
    } steps[] = {
        {"add a third point", 0, -1, 3, kCountAlone},
        {"add a fourth", 0, -1, 4, kCountAlone},
        {"add a fifth", 0, -1, 5, kCountAlone},
        {"add at five: nothing", 0, -1, 5, kNothing},
        {"remove the middle one of five", 3, 2, 4, kCountAndMovedPoints},
        {"remove the first", 3, 0, 3, kCountAndMovedPoints},
        {"remove the last", 3, 2, 2, kCountAlone},
    };
    std::unique_ptr<Window> w;
    std::vector<float> hostCopy(kNumParams), before(kNumParams);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (!w || w->effect().getProgram() != step.program) {
            w = std::make_unique<Window>(step.program);
            for (int i = 0; i < kNumParams; ++i) hostCopy[i] = w->effect().getParameter(i);
        }
        for (int i = 0; i < kNumParams; ++i) before[i] = w->effect().getParameter(i);
        const Spot at = step.removePoint < 0 ? OnPlot(200, 20) : HomeOf(*w, step.removePoint);
        w->mouse().click(at.x, at.y, step.removePoint < 0 ? kLeft : kRight);
        ASSERT_EQ(PointCount(w->effect().getParameter(0)), step.countAfter);

        std::map<int32_t, std::string> heard;  // b(egin), a(utomate), e(nd) per parameter
        for (const auto& call : w->TakeEvents().editorCalls) {
            heard[call.index] += call.opcode == vst::audioMasterBeginEdit ? 'b'
                                 : call.opcode == vst::audioMasterEndEdit ? 'e'
                                                                          : 'a';
            if (call.opcode == vst::audioMasterAutomate) hostCopy[call.index] = call.value;
        }
        std::map<int32_t, std::string> changed;
        for (int i = 0; i < kNumParams; ++i)
            if (w->effect().getParameter(i) != before[i]) changed[i] = "bae";
        EXPECT_EQ(heard, changed);
        EXPECT_EQ(changed.empty(), step.changes == kNothing);
        EXPECT_EQ(changed.count(0), step.changes == kNothing ? 0u : 1u);
        EXPECT_EQ(changed.size() > 1, step.changes == kCountAndMovedPoints);
        for (int i = 0; i < kNumParams; ++i)
            EXPECT_EQ(hostCopy[i], w->effect().getParameter(i)) << "parameter " << i;
    }
}

// A host lowers the count while the user drags a box of the last point: its panel leaves the
// window, and the edit ends with it rather than staying open in the host.
TEST(VeltraneWindow, APanelHiddenMidDragEndsItsEdit) {
    Window w(0);
    const Spot pitch = FieldCentre(1, 1);
    w.mouse().press(pitch.x, pitch.y, kLeft);
    w.mouse().move(pitch.x, pitch.y + 10, kLeft);
    FromHostThread(w, 0, 0.3f);
    w.idle();
    ASSERT_FALSE(w.PanelShown(1));
    auto events = w.TakeEvents();
    EXPECT_EQ(events.beginEdits, 1);
    EXPECT_EQ(events.endEdits, 1);
    ASSERT_FALSE(events.editorCalls.empty());
    EXPECT_EQ(events.editorCalls.back().opcode, vst::audioMasterEndEdit);
    EXPECT_EQ(events.editorCalls.back().index, Param(1, 1));
    w.mouse().move(pitch.x, pitch.y + 20, kLeft);
    w.mouse().release(pitch.x, pitch.y + 20, kLeft);
    EXPECT_TRUE(w.TakeEvents().editorCalls.empty());
}

// A host raises the count while the window is open: the new panel shows its point, and a
// click on its box leaves the value as it was.
TEST(VeltraneWindow, PanelEnteringOnAHostChangeShowsItsPoint) {
    Window w(6);
    w.host().setParameter(Param(0, 1), 0.25f);  // pitch 30, while the panel is out
    FromHostThread(w, 0, 0.3f);
    w.idle();
    ASSERT_TRUE(w.PanelShown(0));
    EXPECT_EQ(w.BoxText(0, 1), "30");
    const Spot pitch = FieldCentre(0, 1);
    w.mouse().click(pitch.x, pitch.y, kLeft);
    EXPECT_EQ(w.effect().getParameter(Param(0, 1)), 0.25f);
}

// End to end: a user adds a point on a blank program and drags it hard left; the sound goes
// left at every pitch.
TEST(VeltraneWindow, AddAndDragAPointIsHeard) {
    Window w(6);
    EXPECT_NEAR(RightShare(w, 60), 0.5, 0.01);
    w.mouse().click(kPlotLeft + 30, kPlotTop + 30, kLeft);
    ASSERT_EQ(PointCount(w.effect().getParameter(0)), 1);
    const Spot home = HomeOf(w, 0);
    w.mouse().drag(home.x, home.y, kPlotLeft - 10, home.y, kLeft);
    EXPECT_EQ(w.effect().getParameter(Param(0, 0)), 0.0f);
    EXPECT_LT(RightShare(w, 60), 1e-4);
    EXPECT_LT(RightShare(w, 30), 1e-4);
}

// Opening twice closes first; a window that cannot be made answers false and leaves nothing
// open; deleting the effect with its window open closes the window (the sanitizer builds see
// every view released).
TEST(VeltraneWindow, Lifecycle) {
    auto plugin = new QuelvarEffects::BaseDLLEdit<BaseDLL, Editor>(quelvar::host::hostCallback);
    auto instance = std::make_unique<quelvar::host::Instance>(plugin->getAeffect());
    auto& editor = *static_cast<Editor*>(plugin->getEditor());
    auto openOffscreen = [&] {
        return instance->dispatch(vst::effVendorSpecific, vst::kOffscreenMagic,
                                  vst::kOffscreenOpen);
    };
    ASSERT_EQ(openOffscreen(), 1);
    ASSERT_EQ(openOffscreen(), 1);
    EXPECT_EQ(editor.getFrame()->getNbViews(),
              1 + 2 * 18 + 3);  // help, two panels, graph, selector, caption

    // A parent that is no window: no display, or a bogus id on one.
    EXPECT_EQ(instance->dispatch(vst::effEditOpen, 0, 0, reinterpret_cast<void*>(0x7fff1234)), 0);
    EXPECT_EQ(editor.getFrame(), nullptr);
    EXPECT_EQ(editor.Panel(0), nullptr);
    instance->setParameter(0, 0.9f);  // reaches no view
    EXPECT_EQ(openOffscreen(), 1);
    EXPECT_EQ(editor.getFrame()->getNbViews(), 1 + 4 * 18 + 3);

    instance.reset();  // the effect goes with its window open
}

// A host lowers the count just before a click: the graph still shows the old discs until the
// next idle, and a right click on one of the vanished points changes nothing.
TEST(VeltraneWindow, RemovingAPointTheHostAlreadyRemoved) {
    Window w(3);  // five points
    const Spot fifth = HomeOf(w, 4);
    FromHostThread(w, 0, 0.3f);  // one point left; not yet shown
    const float pitchOfFirst = w.effect().getParameter(Param(0, 1));
    w.editor().getFrame()->pressMouse(VSTGUI::CPoint(fifth.x, fifth.y), VSTGUI::kRButton);
    w.editor().getFrame()->releaseMouse(VSTGUI::CPoint(fifth.x, fifth.y), VSTGUI::kRButton);
    EXPECT_EQ(PointCount(w.effect().getParameter(0)), 1);
    EXPECT_EQ(w.effect().getParameter(Param(0, 1)), pitchOfFirst);
    w.idle();
    EXPECT_EQ(w.editor().Graph()->Model().numPoints, 1);
}

// Two clicks that reach the graph before the next idle: the second finds the points the first
// left, not those the last idle showed. Two right clicks on one disc remove that point alone;
// a right click on the disc a left click has just added removes the new point.
TEST(VeltraneWindow, ClicksBeforeTheNextIdleFindThePointsTheFirstLeft) {
    {
        SCOPED_TRACE("two right clicks on one disc");
        Window w(3);  // five points one above another, a sixth of the plot apart
        const Spot second = HomeOf(w, 1);
        const float firstPitch = w.effect().getParameter(Param(0, 1));
        const float thirdPitch = w.effect().getParameter(Param(2, 1));
        w.ClickWithoutIdle(second.x, second.y, kRight);
        w.ClickWithoutIdle(second.x, second.y, kRight);
        EXPECT_EQ(PointCount(w.effect().getParameter(0)), 4);
        EXPECT_EQ(w.effect().getParameter(Param(0, 1)), firstPitch);
        EXPECT_EQ(w.effect().getParameter(Param(1, 1)), thirdPitch);  // moved down a slot
        w.idle();
        EXPECT_EQ(w.editor().Graph()->Model().numPoints, 4);
    }
    {
        SCOPED_TRACE("a left click that adds a point, then a right click on its disc");
        const Spot empty = OnPlot(200, 20);
        Window reference(0);
        reference.mouse().click(empty.x, empty.y, kLeft);
        const Spot added = HomeOf(reference, 2);  // where its slot's values put it

        Window w(0);
        w.ClickWithoutIdle(empty.x, empty.y, kLeft);
        ASSERT_EQ(PointCount(w.effect().getParameter(0)), 3);
        w.ClickWithoutIdle(added.x, added.y, kRight);
        EXPECT_EQ(PointCount(w.effect().getParameter(0)), 2);
        w.idle();
        EXPECT_EQ(w.editor().Graph()->Model().numPoints, 2);
    }
}
