#include "platform/gui/x11_window.h"

#include "platform/gui/frame.h"

#include <X11/Xlib.h>
#include <cairo-xlib.h>
#include <cairo.h>

namespace VSTGUI {
namespace {

bool errorSeen = false;
int errorCount = 0;

int noteError(Display*, XErrorEvent*) {
    errorSeen = true;
    ++errorCount;
    return 0;
}

// Our handler for the duration of our own calls; the previous one comes back afterwards.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display) : display(display) {
        errorSeen = false;
        previous = XSetErrorHandler(noteError);
    }
    // Waits for the server's answers so their errors arrive while we listen.
    bool failed() {
        XSync(display, False);
        return errorSeen;
    }
    ~ErrorTrap() {
        XSync(display, False);
        XSetErrorHandler(previous);
    }

private:
    Display* display;
    XErrorHandler previous;
};

int32_t buttonBit(unsigned int button) {
    switch (button) {
    case Button1: return kLButton;
    case Button2: return kMButton;
    case Button3: return kRButton;
    case 8: return kButton4;
    case 9: return kButton5;
    default: return 0;  // 4 to 7 are the wheel
    }
}

int32_t stateBits(unsigned int state) {
    int32_t bits = 0;
    if (state & Button1Mask) bits |= kLButton;
    if (state & Button2Mask) bits |= kMButton;
    if (state & Button3Mask) bits |= kRButton;
    if (state & ShiftMask) bits |= kShift;
    if (state & ControlMask) bits |= kControl;
    if (state & Mod1Mask) bits |= kAlt;
    if (state & Mod4Mask) bits |= kApple;
    return bits;
}

}  // namespace

int X11ErrorCount() { return errorCount; }

X11Window::X11Window(void* parent, int width, int height) : width(width), height(height) {
    ::Window parentId = static_cast<::Window>(reinterpret_cast<uintptr_t>(parent));
    if (!parentId) return;
    display = XOpenDisplay(nullptr);
    if (!display) return;
    bool ok = false;
    XWindowAttributes attributes;
    {
        ErrorTrap trap(display);
        if (XGetWindowAttributes(display, parentId, &attributes) && !trap.failed()) {
            XSetWindowAttributes settings{};
            settings.background_pixmap =
                None;  // we paint every pixel: no flash of a cleared window
            settings.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask |
                                  PointerMotionMask | EnterWindowMask | LeaveWindowMask;
            window =
                XCreateWindow(display, parentId, 0, 0, width, height, 0, CopyFromParent,
                              InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &settings);
            // A name lets `xwininfo -tree` show our window inside the host's.
            XStoreName(display, window, "Quelvar");
            XMapWindow(display, window);
            ok = !trap.failed();
        }
    }
    if (!ok) {
        shut();
        return;
    }
    surface = cairo_xlib_surface_create(display, window, attributes.visual, width, height);
}

X11Window::~X11Window() { shut(); }

void X11Window::shut() {
    if (surface) {
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
        surface = nullptr;
    }
    if (!display) return;
    {
        // The host may have destroyed its window, and ours with it, already.
        ErrorTrap trap(display);
        if (window) XDestroyWindow(display, window);
    }
    window = 0;
    XCloseDisplay(display);
    display = nullptr;
}

void X11Window::readEvents(CFrame& frame, _cairo_region* exposed) {
    if (!display) return;
    ErrorTrap trap(display);
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
        case Expose: {
            cairo_rectangle_int_t r{event.xexpose.x, event.xexpose.y, event.xexpose.width,
                                    event.xexpose.height};
            cairo_region_union_rectangle(exposed, &r);
            break;
        }
        case ButtonPress: {
            int32_t bit = buttonBit(event.xbutton.button);
            if (bit)
                frame.pressMouse(CPoint(event.xbutton.x, event.xbutton.y),
                                 CButtonState(stateBits(event.xbutton.state) | bit));
            break;
        }
        case ButtonRelease: {
            int32_t bit = buttonBit(event.xbutton.button);
            if (bit)
                frame.releaseMouse(
                    CPoint(event.xbutton.x, event.xbutton.y),
                    CButtonState(bit | (stateBits(event.xbutton.state) & kModifierBits)));
            break;
        }
        case MotionNotify: {
            // Only the latest of consecutive moves matters; a move after a press or
            // release must stay after it.
            XEvent next;
            while (XPending(display) && (XPeekEvent(display, &next), next.type == MotionNotify))
                XNextEvent(display, &event);
            frame.moveMouse(CPoint(event.xmotion.x, event.xmotion.y),
                            CButtonState(stateBits(event.xmotion.state)));
            break;
        }
        case EnterNotify:
            frame.moveMouse(CPoint(event.xcrossing.x, event.xcrossing.y),
                            CButtonState(stateBits(event.xcrossing.state)));
            break;
        case LeaveNotify:
            if (event.xcrossing.mode == NotifyNormal) frame.leaveWindow();
            break;
        default: break;
        }
        if (!display) return;
    }
}

void X11Window::show(_cairo_surface* image, _cairo_region* area) {
    if (!surface) return;
    ErrorTrap trap(display);
    cairo_t* cr = cairo_create(surface);
    int count = cairo_region_num_rectangles(area);
    for (int i = 0; i < count; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(area, i, &r);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    }
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    XFlush(display);
}

void X11Window::setName(const char* name) {
    if (!display || !name) return;
    ErrorTrap trap(display);
    XStoreName(display, window, name);
    XFlush(display);
}

void X11Window::queryPointer(CPoint& where, CButtonState& buttons) {
    if (!display) return;
    ErrorTrap trap(display);
    ::Window root, child;
    int rootX, rootY, x, y;
    unsigned int mask;
    if (XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &mask)) {
        where = CPoint(x, y);
        buttons = CButtonState(stateBits(mask));
    }
}

}  // namespace VSTGUI
