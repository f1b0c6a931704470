#pragma once
// The X11 side of a frame: a child window of the host's window on a display connection of its
// own. UI thread only. Every X call runs under a temporary error handler that is removed
// again before returning, so the host's handler never sees our errors and stays installed.
#include "platform/gui/buttons.h"
#include "platform/gui/geometry.h"

#include <cstdint>

struct _cairo_surface;
struct _cairo_region;
struct _XDisplay;

namespace VSTGUI {

class CFrame;

// X errors our own calls caused since the process started (tests: a clean open, idle and
// close adds none).
int X11ErrorCount();

class X11Window {
public:
    // Opens the connection and a mapped child window of `parent` (an X11 window id). On any
    // failure nothing stays open and isOpen() is false.
    X11Window(void* parent, int width, int height);
    ~X11Window();
    bool isOpen() const { return window != 0; }

    // Turns the pending events into the frame's mouse calls; exposed areas join `exposed`.
    void readEvents(CFrame& frame, _cairo_region* exposed);
    // Copies `area` of the frame's image to the window.
    void show(_cairo_surface* image, _cairo_region* area);
    void queryPointer(CPoint& where, CButtonState& buttons);
    void setName(const char* name);

    unsigned long windowId() const { return window; }

private:
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;
    void shut();

    _XDisplay* display = nullptr;
    unsigned long window = 0;
    _cairo_surface* surface = nullptr;
    int width, height;
};

}  // namespace VSTGUI
