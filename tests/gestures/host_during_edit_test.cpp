// Hosts that act while a user edits in one of our windows, in every plug-in's window:
// - a host that closes the window, or closes and opens it again, from inside the window's own
//   begin or end of an edit, as hosts do that pump their event loop inside a callback and there
//   handle the user closing the plug-in window or switching its editor panel. The user's drag is
//   a real one, X events in a real window; the mouse handling that made the call must find its
//   views alive (the sanitizer run shows it), the host must hear whole edits, and the window the
//   host asked for must be there afterwards, and work;
// - a host that idles, or asks for an open and a close, from inside the window's own begin of
//   an edit;
// - a host whose change of the parameter the user is dragging lands between the window's intake
//   of host changes and the user's next move: the window must show what the effect holds.
#include <gtest/gtest.h>

// After gtest, whose names Xlib's macros would replace.
#include <X11/Xlib.h>

#include <regex>
#include <string>
#include <vector>

#include "host/editor_view.h"
#include "platform/vst/aeffect.h"
#include "platform/vst/offscreen_editor.h"
#include "tests/gestures/edit_calls.h"
#include "tests/support/test_support.h"
#include "tests/support/user_mouse.h"
#include "tests/support/virtual_display.h"

namespace {

using gestures::EditsByIndex;
using quelvar::host::Instance;
using quelvar::host::OffscreenEditor;
using quelvar::host::Picture;
using quelvar::host::WindowHost;

using quelvar::test::KnobDrag;
using quelvar::test::Point;

// The user's mouse on the X server: events sent to our window inside the host's, each followed
// by the host's idles (none: the events wait for the host's next idle together). The window is
// looked up for every event, since the host may have replaced it.
class UserMouse {
public:
    UserMouse(Display* display, WindowHost& host) : display(display), host(host) {}

    void drag(Point from, Point to, int idlesPerEvent = 2) {
        send(MotionNotify, 0, 0, from, idlesPerEvent);
        send(ButtonPress, Button1, 0, from, idlesPerEvent);
        for (int step = 1; step <= 4; ++step)
            send(MotionNotify, 0, Button1Mask,
                 {from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4},
                 idlesPerEvent);
        send(ButtonRelease, Button1, Button1Mask, to, idlesPerEvent);
    }

    void send(int type, unsigned int button, unsigned int state, Point at, int idles = 2) {
        const std::vector<Window> editors = editorWindows();
        if (editors.size() == 1)
            quelvar::test::sendPointer(display, editors[0], type, button, state, at);
        for (int i = 0; i < idles; ++i) host.idle();
    }

    // Our windows inside the host's.
    std::vector<Window> editorWindows() const {
        return quelvar::test::childWindows(display, host.windowId());
    }

private:
    Display* display;
    WindowHost& host;
};

struct DisplayClose {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

enum class HostHabit { kClosesInEndEdit, kClosesAndReopensInBeginEdit };

TEST(HostDuringEdit, AWindowClosedOrReopenedFromItsOwnCallbackLivesOnUntilTheCallReturns) {
    if (!quelvar::test::ensureDisplay()) GTEST_SKIP() << "no X display";
    std::unique_ptr<Display, DisplayClose> display(XOpenDisplay(nullptr));
    ASSERT_TRUE(display);
    for (const KnobDrag& knob : quelvar::test::kKnobDrags) {
        for (HostHabit habit :
             {HostHabit::kClosesInEndEdit, HostHabit::kClosesAndReopensInBeginEdit}) {
            const bool reopens = habit == HostHabit::kClosesAndReopensInBeginEdit;
            SCOPED_TRACE(std::string(knob.product) + (reopens
                                                          ? ": closed and reopened in begin edit"
                                                          : ": closed in end edit"));
            auto plugin = quelvar::test::load(knob.product);
            std::string error;
            auto host = WindowHost::create(*plugin, error);
            ASSERT_TRUE(host) << error;
            bool acted = false;
            plugin->onEditorCall([&](int32_t opcode, int32_t) {
                const int32_t trigger =
                    reopens ? vst::audioMasterBeginEdit : vst::audioMasterEndEdit;
                if (acted || opcode != trigger) return;
                acted = true;
                host->closeEditor();
                if (reopens) {
                    EXPECT_TRUE(host->openEditor());
                }
            });
            ASSERT_TRUE(host->openEditor());
            host->idle();
            UserMouse mouse(display.get(), *host);
            ASSERT_EQ(mouse.editorWindows().size(), 1u);

            mouse.drag(knob.from, knob.to);
            ASSERT_TRUE(acted);
            if (reopens) {
                EXPECT_EQ(mouse.editorWindows().size(), 1u);
            } else {
                EXPECT_TRUE(mouse.editorWindows().empty());
                ASSERT_TRUE(host->openEditor());
                host->idle();
            }
            // The window the host has now takes the next drag as a whole edit.
            const size_t before = plugin->events().automations.size();
            mouse.drag(knob.from, knob.to);
            EXPECT_GT(plugin->events().automations.size(), before);
            host->closeEditor();

            // The drag the host cut short by closing the window at its start ends there; the
            // one it let finish is whole, and so is the next.
            const std::regex edits(reopens ? "ba*eba+e" : "ba+eba+e");
            for (const auto& [index, calls] : EditsByIndex(plugin->events()))
                EXPECT_TRUE(std::regex_match(calls, edits))
                    << "parameter " << index << ": " << calls;
        }
    }
}

// More of what hosts do from inside the begin edit of a user's drag, each answered as the host
// asked, at once:
// - it idles the window there (pumping its event loop while the rest of the drag is already
//   queued): the idle is skipped, and the drag, read on by the idle running, is one whole edit;
// - it opens the window again and then closes it: the close, asked for last, wins;
// - it closes the window, and reopens it from inside the end of the edit that the close sends:
//   the window is there again as the idle that made the first call returns.
enum class InsideBeginEdit { kIdles, kReopensThenCloses, kClosesThenReopensInTheEnd };

TEST(HostDuringEdit, CallsFromInsideBeginEditAreDoneAsTheHostAskedWhenTheWindowCallReturns) {
    if (!quelvar::test::ensureDisplay()) GTEST_SKIP() << "no X display";
    std::unique_ptr<Display, DisplayClose> display(XOpenDisplay(nullptr));
    ASSERT_TRUE(display);
    const struct {
        InsideBeginEdit habit;
        const char* name;
        const char* edits;  // per parameter, the cut or whole drag and the next
    } habits[] = {
        {InsideBeginEdit::kIdles, "idles", "ba+eba+e"},
        {InsideBeginEdit::kReopensThenCloses, "reopens, then closes", "ba*eba+e"},
        {InsideBeginEdit::kClosesThenReopensInTheEnd, "closes, reopens in the end edit",
         "ba*eba+e"},
    };
    for (const KnobDrag& knob : quelvar::test::kKnobDrags) {
        for (const auto& h : habits) {
            SCOPED_TRACE(std::string(knob.product) + ": the host " + h.name);
            auto plugin = quelvar::test::load(knob.product);
            std::string error;
            auto host = WindowHost::create(*plugin, error);
            ASSERT_TRUE(host) << error;
            int begins = 0, endsAfterClose = 0;
            plugin->onEditorCall([&](int32_t opcode, int32_t) {
                if (opcode == vst::audioMasterBeginEdit && ++begins == 1) {
                    if (h.habit == InsideBeginEdit::kIdles) host->idle();
                    if (h.habit == InsideBeginEdit::kReopensThenCloses) {
                        EXPECT_TRUE(host->openEditor());
                        host->closeEditor();
                    }
                    if (h.habit == InsideBeginEdit::kClosesThenReopensInTheEnd) host->closeEditor();
                }
                if (opcode == vst::audioMasterEndEdit && begins == 1 &&
                    h.habit == InsideBeginEdit::kClosesThenReopensInTheEnd &&
                    ++endsAfterClose == 1) {
                    EXPECT_TRUE(host->openEditor());
                }
            });
            ASSERT_TRUE(host->openEditor());
            host->idle();
            UserMouse mouse(display.get(), *host);
            ASSERT_EQ(mouse.editorWindows().size(), 1u);

            switch (h.habit) {
            case InsideBeginEdit::kIdles:
                mouse.drag(knob.from, knob.to, 0);
                host->idle();
                host->idle();
                EXPECT_EQ(mouse.editorWindows().size(), 1u);
                break;
            case InsideBeginEdit::kReopensThenCloses:
                mouse.drag(knob.from, knob.to);
                EXPECT_TRUE(mouse.editorWindows().empty());
                ASSERT_TRUE(host->openEditor());
                host->idle();
                break;
            case InsideBeginEdit::kClosesThenReopensInTheEnd:
                mouse.send(MotionNotify, 0, 0, knob.from);
                mouse.send(ButtonPress, Button1, 0, knob.from, 1);
                EXPECT_EQ(mouse.editorWindows().size(), 1u) << "the window is not back";
                mouse.send(ButtonRelease, Button1, Button1Mask, knob.from);
                break;
            }
            ASSERT_EQ(begins, 1);
            const size_t before = plugin->events().automations.size();
            mouse.drag(knob.from, knob.to);
            EXPECT_GT(plugin->events().automations.size(), before);
            host->closeEditor();
            const std::regex edits(h.edits);
            for (const auto& [index, calls] : EditsByIndex(plugin->events()))
                EXPECT_TRUE(std::regex_match(calls, edits))
                    << "parameter " << index << ": " << calls;
        }
    }
}

TEST(HostDuringEdit, AHostChangeLandingMidDragLeavesTheWindowShowingTheEffectsValue) {
    for (const KnobDrag& knob : quelvar::test::kKnobDrags) {
        SCOPED_TRACE(knob.product);
        auto plugin = quelvar::test::load(knob.product);
        OffscreenEditor window(*plugin);
        ASSERT_TRUE(window.open());
        window.idle();
        const Point middle{(knob.from.x + knob.to.x) / 2, (knob.from.y + knob.to.y) / 2};
        window.move(knob.from.x, knob.from.y, 0);
        window.press(knob.from.x, knob.from.y, vst::kMouseLeft);
        window.move(middle.x, middle.y, vst::kMouseLeft);
        const auto edited = plugin->events().automations;
        ASSERT_FALSE(edited.empty());
        const int32_t index = edited.back().index;

        // The host's change waits for the window's next idle; the user's next move comes first.
        plugin->setParameter(index, edited.back().value < 0.5f ? 0.95f : 0.05f);
        window.move(knob.to.x, knob.to.y, vst::kMouseLeft);
        window.release(knob.to.x, knob.to.y, vst::kMouseLeft);
        window.leave();
        window.idle(2);
        const float userValue = plugin->events().automations.back().value;
        EXPECT_EQ(plugin->getParameter(index), userValue);
        Picture shown;
        ASSERT_TRUE(window.picture(shown));

        // A window opened now shows what the effect holds.
        window.close();
        ASSERT_TRUE(window.open());
        window.idle(2);
        Picture fresh;
        ASSERT_TRUE(window.picture(fresh));
        EXPECT_EQ(quelvar::host::countDifferentPixels(shown, fresh), 0);
    }
}

}  // namespace
