// A user's mouse on a real X server, for tests that drive our windows inside a host's window:
// events sent to our window as the server would send them, and a control of each window that
// a left drag edits at once. Include it after gtest, whose names Xlib's macros would replace.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace quelvar {
namespace test {

struct Point {
    int x, y;
};

// A control of each window that a left drag from `from` to `to` edits at once.
struct KnobDrag {
    const char* product;
    Point from, to;
};

inline constexpr KnobDrag kKnobDrags[] = {
    {"Brasquel", {56, 150}, {56, 120}},  // Depth
    {"Osmalith", {172, 212}, {172, 182}},
    {"Wendrick", {118, 120}, {118, 150}},
    {"Tarnwick", {53, 245}, {53, 215}},
    {"Veltrane", {412, 94}, {412, 74}},  // the first point's pan box
};

// The row of a product, or null for a plug-in the table does not know.
inline const KnobDrag* findKnobDrag(const std::string& product) {
    for (const KnobDrag& drag : kKnobDrags)
        if (product == drag.product) return &drag;
    return nullptr;
}

// The windows inside `parent` (ours, inside the host's).
inline std::vector<Window> childWindows(Display* display, Window parent) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<Window> found;
    if (XQueryTree(display, parent, &root, &up, &children, &count)) {
        found.assign(children, children + count);
        if (children) XFree(children);
    }
    return found;
}

// A button or motion event at `at` in `window`, as the server would send it, delivered before
// this returns. `button` is 0 for a motion; `state` the buttons held before the event.
inline void sendPointer(Display* display, Window window, int type, unsigned int button,
                        unsigned int state, Point at) {
    const long mask = type == ButtonPress     ? ButtonPressMask
                      : type == ButtonRelease ? ButtonReleaseMask
                                              : PointerMotionMask;
    XEvent event{};
    event.type = type;
    event.xbutton.window = window;
    event.xbutton.display = display;
    event.xbutton.x = at.x;
    event.xbutton.y = at.y;
    event.xbutton.button = button;
    event.xbutton.state = state;
    event.xbutton.same_screen = True;
    XSendEvent(display, window, False, mask, &event);
    XSync(display, False);
}

}  // namespace test
}  // namespace quelvar
