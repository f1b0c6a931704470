// A user's gesture on any control of any window is one edit of each parameter it changes, as the
// host sees it: one begin, the automations, one end, whatever other buttons are pressed or let
// go meanwhile (a second press naming every button held, or only the new one, as drivers do)
// and also when the window closes mid-gesture; a press that changes nothing sends nothing. A
// drag's edit stays open until its last button is up. The windows are the built plug-ins, driven
// offscreen through the dispatcher.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "host/editor_view.h"
#include "platform/vst/offscreen_editor.h"
#include "tests/gestures/edit_calls.h"
#include "tests/support/test_support.h"

namespace {

using gestures::EditsByIndex;
using quelvar::host::OffscreenEditor;

constexpr int32_t kLeft = vst::kMouseLeft, kRight = vst::kMouseRight;

struct Point {
    double x, y;
};

// A control: where a gesture presses (a) and where it heads (c, through the midpoint), and the
// parameters a left-button gesture and a right-button one edit.
struct ControlCase {
    const char* name;
    const char* product;
    Point a, c;
    std::vector<int32_t> leftEdits;
    std::vector<int32_t> rightEdits;
    bool editsAtRelease;  // the menu: nothing is chosen until the list is let go or clicked
    // A left drag's edit stays open until its last button is up (the graph's ends at a move
    // without the left button alone, the shape cell's at the press).
    bool openUntilLastRelease;
};

const ControlCase kControls[] = {
    {"Brasquel Depth knob", "Brasquel", {56, 150}, {56, 110}, {0}, {}, false, true},
    {"Osmalith Home knob", "Osmalith", {104, 215}, {104, 175}, {0}, {}, false, true},
    {"Osmalith dry slider", "Osmalith", {20, 150}, {20, 110}, {7}, {}, false, true},
    // The list opens above the menu; c is its first entry, the midpoint its third.
    {"Osmalith Render Level menu", "Osmalith", {414, 228}, {392, 163}, {9}, {}, true, false},
    {"Wendrick Render Level menu", "Wendrick", {331, 226}, {294, 160}, {0}, {}, true, false},
    // Veltrane's first program has two points. The first one's pitch box, dragged down:
    {"Veltrane value box", "Veltrane", {412, 116}, {412, 136}, {3}, {}, false, true},
    // the second one's pitch LFO shape, which any button steps;
    {"Veltrane shape cell", "Veltrane", {595, 194}, {595, 174}, {21}, {21}, false, false},
    // the second one's disc: a drag moves its pan and pitch, a right click removes it, which
    // changes the count alone (the last point leaves no slot to move down).
    {"Veltrane graph", "Veltrane", {266, 358}, {226, 318}, {12, 13}, {0}, false, false},
};

enum Scenario {
    kPlainDrag,
    kSecondButtonLetGoFirst,
    kDragButtonLetGoFirst,
    kSecondButtonAloneLetGoFirst,
    kDragButtonLetGoFirstAfterSecondAlone,
    kCloseMidDrag,
    kRightAlone
};
const char* const kScenarioNames[] = {"plain drag",
                                      "second button during the drag",
                                      "the drag's own button let go first",
                                      "second button pressed alone, let go first",
                                      "second button pressed alone, the drag's let go first",
                                      "close mid-drag",
                                      "right button alone"};

// Plays the scenario; `lastRelease` is called just before the release that ends the gesture.
template <class Mark>
void Perform(OffscreenEditor& window, Scenario scenario, const ControlCase& control,
             Mark lastRelease) {
    const Point a = control.a, c = control.c;
    const Point b{(a.x + c.x) / 2, (a.y + c.y) / 2};
    window.move(a.x, a.y, 0);
    switch (scenario) {
    case kPlainDrag:
    case kRightAlone: {
        const int32_t button = scenario == kRightAlone ? kRight : kLeft;
        window.press(a.x, a.y, button);
        window.move(b.x, b.y, button);
        window.move(c.x, c.y, button);
        lastRelease();
        window.release(c.x, c.y, button);
        break;
    }
    case kSecondButtonLetGoFirst:
    case kDragButtonLetGoFirst:
    case kSecondButtonAloneLetGoFirst:
    case kDragButtonLetGoFirstAfterSecondAlone: {
        const bool secondFirst =
            scenario == kSecondButtonLetGoFirst || scenario == kSecondButtonAloneLetGoFirst;
        const bool namesBoth =
            scenario == kSecondButtonLetGoFirst || scenario == kDragButtonLetGoFirst;
        const int32_t first = secondFirst ? kRight : kLeft;
        const int32_t last = (kLeft | kRight) & ~first;
        window.press(a.x, a.y, kLeft);
        window.move(b.x, b.y, kLeft);
        window.press(b.x, b.y, namesBoth ? kLeft | kRight : kRight);
        window.move(c.x, c.y, kLeft | kRight);
        window.release(c.x, c.y, first);
        window.move(b.x, b.y, last);
        lastRelease();
        window.release(b.x, b.y, last);
        break;
    }
    case kCloseMidDrag:
        window.press(a.x, a.y, kLeft);
        window.move(b.x, b.y, kLeft);
        lastRelease();
        window.close();
        break;
    }
}

std::vector<int32_t> Expected(const ControlCase& control, Scenario scenario) {
    if (scenario == kRightAlone) return control.rightEdits;
    if (scenario == kCloseMidDrag && control.editsAtRelease) return {};
    return control.leftEdits;
}

TEST(EditGestures, EveryGestureIsOneEditOfEachParameterItChanges) {
    const std::regex oneEdit("ba+e");
    for (const ControlCase& control : kControls) {
        for (Scenario scenario :
             {kPlainDrag, kSecondButtonLetGoFirst, kDragButtonLetGoFirst,
              kSecondButtonAloneLetGoFirst, kDragButtonLetGoFirstAfterSecondAlone, kCloseMidDrag,
              kRightAlone}) {
            SCOPED_TRACE(std::string(control.name) + ", " + kScenarioNames[scenario]);
            auto plugin = quelvar::test::load(control.product);
            OffscreenEditor window(*plugin);
            ASSERT_TRUE(window.open());
            window.idle();
            const size_t before = plugin->events().editorCalls.size();

            size_t beforeLastRelease = 0;
            Perform(window, scenario, control,
                    [&] { beforeLastRelease = plugin->events().editorCalls.size(); });
            window.close();

            const auto edits = EditsByIndex(plugin->events(), before);
            std::vector<int32_t> edited;
            for (const auto& [index, calls] : edits) {
                edited.push_back(index);
                EXPECT_TRUE(std::regex_match(calls, oneEdit))
                    << "parameter " << index << ": " << calls;
            }
            EXPECT_EQ(edited, Expected(control, scenario));
            // A drag's edit is still open while any of its buttons is down.
            if (control.openUntilLastRelease && scenario != kRightAlone) {
                for (const auto& [index, calls] :
                     EditsByIndex(plugin->events(), before, beforeLastRelease)) {
                    EXPECT_TRUE(calls.find('e') == std::string::npos)
                        << "parameter " << index << " ended with a button still down: " << calls;
                }
            }
        }
    }
}

}  // namespace
