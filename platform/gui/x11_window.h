#pragma once
// The X11 side of a frame: a child window of the host's window. UI thread only.
//
// Every window of ours in the process shares one display connection, opened with the first and
// closed with the last: a host with hundreds of editors open must not use up the X server's
// clients. The errors of that connection are caught on the connection itself and never reach
// Xlib's process-wide handler: we never install one, so whatever the host does with
// XSetErrorHandler, and whenever, its handler gets its own errors, on any of its threads and
// connections, exactly as without us, and none of ours. (Each plug-in .so carries its own copy
// of this file, hence its own connection, and the copies know nothing of one another.)
//
// When the X server goes away, the host lives on: the connection is dropped for all our
// windows at once, they do nothing more until closed, and the next window opens a new one.
//
// The window's picture lives in a pixmap on the server that is also the window's background:
// the server paints every exposed part itself, so the window shows its picture as soon as it is
// mapped and whenever it is uncovered, however late the host's next idle comes.
#include "platform/gui/buttons.h"
#include "platform/gui/geometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct _cairo_surface;
struct _cairo_region;
union _XEvent;

namespace VSTGUI {

// What a window reports to its owner (the frame): the user's mouse in the toolkit's terms.
// Called on the UI thread, from X11Window::readEvents only.
class WindowEvents {
public:
    virtual void pressMouse(const CPoint& where, const CButtonState& buttons) = 0;
    virtual void moveMouse(const CPoint& where, const CButtonState& buttons) = 0;
    // `buttons`: the button released, with the modifier keys.
    virtual void releaseMouse(const CPoint& where, const CButtonState& buttons) = 0;
    virtual void leaveWindow() = 0;
    // The modifier keys changed (`keys`: their bits alone), wherever the pointer is.
    virtual void changeModifiers(const CButtonState& keys) = 0;
    // The connection was found lost (the X server went away): the window shows nothing and
    // reports nothing more. Told once.
    virtual void connectionLost() = 0;

protected:
    ~WindowEvents() = default;
};

// X errors our own calls caused since the process started (tests: a clean open, idle and
// close adds none).
int X11ErrorCount();
// Requests sent on our connection so far, 0 while no window is open (tests and benchmarks: an
// idle that shows nothing new sends none, so it cannot wait on the server).
unsigned long X11RequestCount();

class X11Window {
public:
    // Opens a child window of `parent` (an X11 window id), unmapped until the first show(); it
    // reports its events to `events`. On any failure nothing stays open and isOpen() is false.
    X11Window(void* parent, int width, int height, WindowEvents& events);
    ~X11Window();  // closes
    bool isOpen() const { return window != 0; }
    // Takes the window off the screen and gives up its share of the connection; the object
    // stays, closed. Worth calling before the owner goes: it is the only call that may wait on
    // the server, and a host may jump out of it.
    void close();

    // Turns the window's pending events into calls of its WindowEvents; tells it when the
    // connection is found lost.
    void readEvents();
    // Puts `area` of `image` (ARGB32, the window's size) on screen; the first call maps the
    // window. Sends its requests without waiting for the server.
    void show(_cairo_surface* image, _cairo_region* area);
    void setName(const char* name);

    unsigned long windowId() const { return window; }

private:
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;
    enum class Opened { yes, no, connectionLost };
    Opened open(unsigned long parentId);
    void tellLoss();

    WindowEvents& events;
    unsigned long window = 0;
    unsigned long picture = 0;  // the pixmap shown as the window's background
    void* pictureGc = nullptr;
    void* visual = nullptr;
    int depth = 0;
    int width, height;
    bool mapped = false;
    bool lossTold = false;
    std::vector<_XEvent> taken;  // this window's events being read, from nextTaken on
    size_t nextTaken = 0;
    unsigned long connection = 0;  // the number of the connection it holds a share of; 0: none
};

}  // namespace VSTGUI
