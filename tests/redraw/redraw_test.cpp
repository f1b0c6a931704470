// A window redraws only what changed. Whatever parts that was, the picture must come out as the
// same window drawn whole from scratch: a shape's edge pixels must not depend on which part of
// the window is being redrawn. Each scene works one window as a user or the host would, lets it
// settle, and compares it pixel for pixel with the window closed and opened again.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/editor_view.h"
#include "platform/vst/offscreen_editor.h"
#include "tests/support/test_support.h"

namespace quelvar {
namespace test {
namespace {

// A press at (x, y), moves in steps and a release at (toX, toY); a click when both are the
// same; with no button, only the pointer moving there.
struct Gesture {
    double x, y, toX, toY;
    bool button = true;
};
Gesture Click(double x, double y) { return {x, y, x, y}; }
Gesture Hover(double x, double y) { return {x, y, x, y, false}; }

struct Scene {
    const char* what;
    std::vector<Gesture> gestures;
};

struct WindowCase {
    const char* product;
    std::vector<Scene> scenes;  // the window's own controls; help and host changes are added
};

// The help header sits at the top right of every window: HELP and About... side by side,
// "close" in the middle once the panel is open, the scroll arrows at its left and right.
std::vector<Scene> HelpScenes(double width) {
    const double help = width - 75, about = width - 25, middle = width - 50, down = width - 90;
    return {
        {"help opened and closed", {Click(help, 10), Click(middle, 10)}},
        {"help scrolled and closed", {Click(help, 10), Click(down, 10), Click(middle, 10)}},
        {"about page opened and closed", {Click(about, 10), Click(middle, 10)}},
    };
}

// A Render Level menu's list opens above the menu when it does not fit below: four rows of 16
// pixels in a frame of 1. The middle of row `entry`:
double Entry(double menuTop, int entry) { return menuTop - (4 * 16 + 2) + 1 + 16 * entry + 8; }

const WindowCase kWindows[] = {
    {"Osmalith",
     {
         {"menu opened and closed", {Click(414, 228), Click(200, 20)}},
         {"menu entry chosen", {Click(414, 228), Click(392, Entry(220, 3))}},
         {"Dcy Level turned", {{452, 175, 452, 140}}},
         {"Home turned", {{104, 214, 104, 185}}},
         {"dry slider moved", {{20, 95, 20, 170}}},
     }},
    {"Wendrick",
     {
         {"menu opened and closed", {Click(331, 226), Click(200, 20)}},
         {"menu entry chosen", {Click(331, 226), Click(294, Entry(217, 0))}},
         {"Grooves turned", {{118, 120, 118, 90}}},
         {"dry slider moved", {{20, 248, 20, 150}}},
     }},
    {"Veltrane",
     {
         // A drag ends at the first move after the release; the next leaves the point, whose
         // value boxes are lit while the pointer is over it.
         {"point dragged", {{63, 119, 130, 210}, Hover(200, 300), Hover(210, 300)}},
         {"value box dragged", {{410, 95, 410, 60}}},
     }},
    {"Tarnwick",
     {
         {"Transition Length turned", {{52, 245, 52, 215}}},
         {"Stable Level turned", {{232, 350, 232, 380}}},
     }},
    {"Brasquel",
     {
         {"Depth turned", {{68, 163, 68, 133}}},
         {"Width turned", {{152, 163, 152, 190}}},
     }},
};

// Where two pictures of the same size differ: how many pixels and the first of them.
std::string Difference(const host::Picture& partly, const host::Picture& whole) {
    int64_t count = 0;
    std::string first;
    for (size_t i = 0; i < whole.pixels.size(); ++i) {
        const uint32_t a = partly.pixels[i] & 0xFFFFFF, b = whole.pixels[i] & 0xFFFFFF;
        if (a == b) continue;
        if (count++ == 0) {
            char text[96];
            std::snprintf(text, sizeof text, " first at (%zu,%zu): %06x, drawn whole %06x",
                          i % whole.width, i / whole.width, a, b);
            first = text;
        }
    }
    return std::to_string(count) + " pixels differ" + first;
}

// Plays the scene and tells whether the picture changed on the way: a gesture that missed its
// control would leave nothing to compare.
bool Play(host::OffscreenEditor& editor, const host::Instance& effect, const Scene& scene) {
    host::Picture opened, now;
    editor.picture(opened);
    bool changed = false;
    auto look = [&] { changed = changed || (editor.picture(now) && now.pixels != opened.pixels); };
    if (scene.gestures.empty()) {
        // The host changes every value; the window redraws each control as it follows.
        for (float v : {0.23f, 0.91f, 0.5f}) {
            for (int32_t i = 0; i < effect.numParams(); ++i) {
                effect.setParameter(i, v);
                editor.idle();
            }
            look();
        }
    }
    for (const Gesture& g : scene.gestures) {
        if (!g.button)
            editor.move(g.x, g.y, 0);
        else if (g.x == g.toX && g.y == g.toY)
            editor.click(g.x, g.y, vst::kMouseLeft);
        else
            editor.drag(g.x, g.y, g.toX, g.toY, vst::kMouseLeft);
        look();
    }
    // A window opened afresh has no pointer over it.
    editor.leave();
    editor.idle(2);
    return changed;
}

TEST(WindowRedraw, EveryWindowRedrawnInPartsEqualsTheWindowDrawnWhole) {
    for (const WindowCase& window : kWindows) {
        LoadedPlugin plugin = load(window.product);
        int width = 0, height = 0;
        ASSERT_TRUE(host::editorSize(*plugin, width, height)) << window.product;
        std::vector<Scene> scenes = window.scenes;
        for (const Scene& s : HelpScenes(width)) scenes.push_back(s);
        scenes.push_back({"host changed every value", {}});

        for (const Scene& scene : scenes) {
            SCOPED_TRACE(std::string(window.product) + ": " + scene.what);
            host::Picture partly, whole;
            {
                host::OffscreenEditor editor(*plugin);
                ASSERT_TRUE(editor.open());
                editor.idle();
                EXPECT_TRUE(Play(editor, *plugin, scene)) << "the scene changed nothing";
                ASSERT_TRUE(editor.picture(partly));
            }
            host::OffscreenEditor editor(*plugin);
            ASSERT_TRUE(editor.open());
            editor.idle(2);
            ASSERT_TRUE(editor.picture(whole));
            ASSERT_EQ(partly.width, whole.width);
            ASSERT_EQ(partly.height, whole.height);
            EXPECT_TRUE(partly.pixels == whole.pixels) << Difference(partly, whole);
        }
    }
}

}  // namespace
}  // namespace test
}  // namespace quelvar
