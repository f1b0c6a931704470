#include "platform/gui/x11_window.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>
// For the per-connection error converters; its min and max would hide std::min and std::max.
#include <X11/Xlibint.h>
#undef min
#undef max

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

// Only libX11 1.7 and later let a connection outlive its server. Referred to weakly, so that the
// plug-ins still load with an older libX11, where a lost server ends the process as it always
// did there.
extern "C" __attribute__((weak)) void XSetIOErrorExitHandler(Display*, XIOErrorExitHandler, void*);

namespace VSTGUI {
namespace {

// --- our connection's errors -----------------------------------------------------------------
// Xlib gives every error of a connection to that connection's converter for the error's code
// before the process's one handler, and drops an error the converter answers False for. Ours, on
// our connection alone and for every code, notes the error and drops it: none of our errors
// reaches a handler, and the host's handler, whatever the host installs or puts back and when,
// sees nothing of ours and all of its own. Nothing of ours sits in a chain of handlers, so
// nothing can call into this library after the host unloads it.

std::atomic<int> errorCount{0};
// The request serial of the latest error on our connection (they arrive in serial order).
std::atomic<unsigned long> lastErrorSerial{0};

// Called on the thread reading our connection, with the connection locked: no Xlib calls here.
Bool takeError(Display*, XErrorEvent* error, xError*) {
    lastErrorSerial.store(error->serial, std::memory_order_relaxed);
    errorCount.fetch_add(1, std::memory_order_relaxed);
    return False;
}

// Code 0 too: Xlib leaves its slot empty, and would call the empty slot.
void trapErrors(Display* display) {
    for (int code = 0; code <= 255; ++code) XESetWireToError(display, code, takeError);
}

// --- the one connection -----------------------------------------------------------------------
// UI thread only, like every window. Events for all our windows arrive in one queue: each
// window's readEvents sorts them into the windows' own queues and takes its own.
//
// The X server may go away (killed, or its session ended) while windows are open. Xlib then
// calls the process's I/O error handler, which is the host's, with our connection, and after it
// the connection's own exit handler, which exits the process unless replaced. Ours returns: the
// host decides whether it lives on, and it survives the loss of our connection whatever it
// does about its own. Xlib marks the connection and from then on sends, reads and reports
// nothing on it; each of our calls looks at that mark first (it is set even when the host's
// handler jumps out past ours) and drops the lost connection for every window at once. Freeing
// the windows' GCs and closing it then send nothing and free all of it. The next window opens a
// new connection, to whatever server DISPLAY then names.

struct Connection {
    Display* display = nullptr;
    // Numbers the connections opened: a window holds the number of the one it joined, so a
    // window of a lost connection never touches the next one.
    unsigned long number = 0;
    int windows = 0;    // windows holding a share of it
    int xkbEvent = -1;  // the code of XKB's events on it; -1 without XKB
    std::unordered_map<::Window, std::vector<XEvent>> queues;
    // The windows' GCs: Xlib's memory in our process, which closing the display leaves alone.
    std::vector<GC> gcs;
};
Connection shared;

void survive(Display*, void*) {}

bool lost(Display* display) { return (display->flags & XlibDisplayIOError) != 0; }

// Each GC leaves the list before it is freed: nothing is freed twice, whatever call a host
// jumps out of.
void dropConnection() {
    while (!shared.gcs.empty()) {
        const GC gc = shared.gcs.back();
        shared.gcs.pop_back();
        XFreeGC(shared.display, gc);
    }
    XCloseDisplay(shared.display);
    shared.display = nullptr;
    shared.windows = 0;
    shared.queues.clear();
}

// The display of connection `number`, or null when that connection is gone.
Display* displayOf(unsigned long number) {
    if (!shared.display || number != shared.number) return nullptr;
    if (lost(shared.display)) {
        dropConnection();
        return nullptr;
    }
    return shared.display;
}

// The server tells us of every change of the modifier keys, wherever the keyboard's focus is,
// as events on our own connection: a window follows the keys without taking key events (the
// host's shortcuts) and without asking the server at every idle.
int followModifierKeys(Display* display) {
    int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!XkbQueryExtension(display, &opcode, &event, &error, &major, &minor)) return -1;
    if (!XkbSelectEventDetails(display, XkbUseCoreKbd, XkbStateNotify, XkbModifierStateMask,
                               XkbModifierStateMask))
        return -1;
    return event;
}

// Whether the event tells of the modifier keys' new state.
bool keyChange(const XEvent& event) {
    return event.type == shared.xkbEvent &&
           reinterpret_cast<const XkbEvent&>(event).any.xkb_type == XkbStateNotify;
}

// The number of the connection joined, 0 when none could be opened.
unsigned long joinConnection() {
    if (shared.display && lost(shared.display)) dropConnection();
    if (!shared.display) {
        Display* display = XOpenDisplay(nullptr);
        if (!display) return 0;
        if (XSetIOErrorExitHandler) XSetIOErrorExitHandler(display, survive, nullptr);
        lastErrorSerial.store(0, std::memory_order_relaxed);
        trapErrors(display);
        shared.xkbEvent = followModifierKeys(display);
        shared.display = display;
        ++shared.number;
    }
    ++shared.windows;
    return shared.number;
}

// Sending and closing come last, after the window's share is given up: a host may jump out of
// its I/O error handler there (a server that went away unnoticed), and whatever our state was
// before the call must then be whole. A display left half closed keeps its lost mark, and the
// next call drops it for good.
void leaveConnection(unsigned long number) {
    Display* display = displayOf(number);
    if (!display) return;  // dropped, with every window's share, when it was lost
    if (--shared.windows > 0) {
        XFlush(display);
        return;
    }
    shared.queues.clear();
    XCloseDisplay(display);  // its last answers may still bring errors of ours
    shared.display = nullptr;
}

// --- pixels -----------------------------------------------------------------------------------

// `value` (0 to 255) in the bits of `mask`.
unsigned long scaled(uint32_t value, unsigned long mask) {
    if (!mask) return 0;
    const int shift = __builtin_ctzl(mask);
    const unsigned long bits = mask >> shift;
    return ((value * bits + 127) / 255) << shift;
}

// Our picture is rows of native-endian 32-bit 0xAARRGGBB, always opaque. A window whose pixels
// are laid out the same (nearly every visual in use) takes the rows as they are.
bool takesOurPixels(const XImage& image) {
    return image.bits_per_pixel == 32 && image.red_mask == 0xff0000 && image.green_mask == 0xff00 &&
           image.blue_mask == 0xff;
}

constexpr int nativeByteOrder = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? LSBFirst : MSBFirst;

// --- input ------------------------------------------------------------------------------------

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

int X11ErrorCount() { return errorCount.load(std::memory_order_relaxed); }

unsigned long X11RequestCount() { return shared.display ? NextRequest(shared.display) - 1 : 0; }

X11Window::X11Window(void* parent, int width, int height, WindowEvents& events)
    : events(events), width(width), height(height) {
    ::Window parentId = static_cast<::Window>(reinterpret_cast<uintptr_t>(parent));
    if (!parentId || width <= 0 || height <= 0) return;
    // A server that went away while no window of ours read or sent anything is found gone only
    // here: the window tries once more, on a new connection.
    if (open(parentId) == Opened::connectionLost) open(parentId);
}

X11Window::Opened X11Window::open(unsigned long parentId) {
    connection = joinConnection();
    if (!connection) return Opened::no;
    Display* display = shared.display;
    // Errors of the requests from here on fail this window; earlier ones (a window closed after
    // its host destroyed it) do not.
    const unsigned long first = NextRequest(display);
    XWindowAttributes attributes;
    bool ok = XGetWindowAttributes(display, parentId, &attributes) != 0;
    if (ok) {
        visual = attributes.visual;
        depth = attributes.depth;
        XSetWindowAttributes settings{};
        settings.background_pixmap = None;  // nothing shows before the first picture
        settings.event_mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                              EnterWindowMask | LeaveWindowMask;
        window = XCreateWindow(display, parentId, 0, 0, width, height, 0, CopyFromParent,
                               InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &settings);
        picture = XCreatePixmap(display, window, width, height, depth);
        pictureGc = XCreateGC(display, picture, 0, nullptr);
        shared.gcs.push_back(static_cast<GC>(pictureGc));
        // A name lets `xwininfo -tree` show our window inside the host's.
        XStoreName(display, window, "Quelvar");
        XSync(display, False);
        ok = lastErrorSerial.load(std::memory_order_relaxed) < first;
    }
    if (lost(display)) {
        close();
        return Opened::connectionLost;
    }
    if (!ok) {
        close();
        return Opened::no;
    }
    shared.queues[window];
    return Opened::yes;
}

X11Window::~X11Window() { close(); }

// The window's own state is cleared before any request goes out, so that a jump out of one
// leaves a window that is closed, not half closed.
void X11Window::close() {
    const unsigned long number = connection;
    if (!number) return;
    connection = 0;
    const ::Window ours = window;
    const Pixmap ownPicture = picture;
    const GC gc = static_cast<GC>(pictureGc);
    window = picture = 0;
    pictureGc = nullptr;
    // The host may have destroyed its window, and ours with it, already: those errors are ours.
    // On a lost connection there is nothing left to free.
    if (Display* display = displayOf(number)) {
        if (gc) {
            shared.gcs.erase(std::find(shared.gcs.begin(), shared.gcs.end(), gc));
            XFreeGC(display, gc);
        }
        if (ownPicture) XFreePixmap(display, ownPicture);
        if (ours) {
            shared.queues.erase(ours);
            XDestroyWindow(display, ours);
        }
    }
    leaveConnection(number);
}

void X11Window::readEvents() {
    if (!window) return;
    Display* display = displayOf(connection);
    if (!display) return tellLoss();
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == shared.xkbEvent) {  // the keyboard's, for every window
            // Only the latest of consecutive key changes matters: a window the host does not
            // idle for a while must not pile up every key pressed anywhere meanwhile.
            for (auto& queue : shared.queues) {
                std::vector<XEvent>& events = queue.second;
                if (!events.empty() && keyChange(events.back()) && keyChange(event))
                    events.back() = event;
                else
                    events.push_back(event);
            }
            continue;
        }
        auto queue = shared.queues.find(event.xany.window);
        if (queue != shared.queues.end()) queue->second.push_back(event);
    }
    if (!displayOf(connection)) return tellLoss();  // the server went away while we read
    // The window's events are taken into a member, read by position: a host may jump out of a
    // handler (out of its handling of our call to it), and what is left is read at the next
    // idle instead of lost with the stack.
    std::vector<XEvent>& queue = shared.queues[window];
    taken.insert(taken.end(), queue.begin(), queue.end());
    queue.clear();
    while (nextTaken < taken.size()) {
        const XEvent event = taken[nextTaken++];
        switch (event.type) {
        case ButtonPress: {
            int32_t bit = buttonBit(event.xbutton.button);
            if (bit)
                events.pressMouse(CPoint(event.xbutton.x, event.xbutton.y),
                                  CButtonState(stateBits(event.xbutton.state) | bit));
            break;
        }
        case ButtonRelease: {
            int32_t bit = buttonBit(event.xbutton.button);
            if (bit)
                events.releaseMouse(
                    CPoint(event.xbutton.x, event.xbutton.y),
                    CButtonState(bit | (stateBits(event.xbutton.state) & kModifierBits)));
            break;
        }
        case MotionNotify: {
            // Only the latest of consecutive moves matters; a move after a press or release
            // must stay after it.
            while (nextTaken < taken.size() && taken[nextTaken].type == MotionNotify) ++nextTaken;
            const XMotionEvent& last = taken[nextTaken - 1].xmotion;
            events.moveMouse(CPoint(last.x, last.y), CButtonState(stateBits(last.state)));
            break;
        }
        case EnterNotify:
            events.moveMouse(CPoint(event.xcrossing.x, event.xcrossing.y),
                             CButtonState(stateBits(event.xcrossing.state)));
            break;
        case LeaveNotify:
            // Of any kind: a leave because another client grabbed the pointer (a host's menu)
            // leaves the pointer where it was, but the window gets none of its events until
            // the grab ends and the pointer enters again.
            events.leaveWindow();
            break;
        default:
            if (keyChange(event))
                events.changeModifiers(
                    CButtonState(stateBits(reinterpret_cast<const XkbEvent&>(event).state.mods)));
            break;
        }
    }
    taken.clear();
    nextTaken = 0;
}

void X11Window::tellLoss() {
    if (lossTold) return;
    lossTold = true;
    events.connectionLost();
}

void X11Window::show(_cairo_surface* image, _cairo_region* area) {
    Display* display = window ? displayOf(connection) : nullptr;
    if (!display) return;
    cairo_surface_flush(image);
    const int imageWidth = cairo_image_surface_get_width(image);
    const int imageHeight = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    char* pixels = reinterpret_cast<char*>(cairo_image_surface_get_data(image));
    XImage* whole = XCreateImage(display, static_cast<Visual*>(visual), depth, ZPixmap, 0, pixels,
                                 imageWidth, imageHeight, 32, stride);
    if (!whole) return;
    whole->byte_order = nativeByteOrder;  // Xlib swaps for a server of the other order
    const bool asTheyAre = takesOurPixels(*whole);

    cairo_rectangle_int_t bounds{0, 0, std::min(width, imageWidth), std::min(height, imageHeight)};
    cairo_region_t* parts = cairo_region_copy(area);
    cairo_region_intersect_rectangle(parts, &bounds);
    const int count = cairo_region_num_rectangles(parts);
    for (int i = 0; i < count; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(parts, i, &r);
        if (asTheyAre) {
            XPutImage(display, picture, static_cast<GC>(pictureGc), whole, r.x, r.y, r.x, r.y,
                      r.width, r.height);
            continue;
        }
        XImage* converted = XCreateImage(display, static_cast<Visual*>(visual), depth, ZPixmap, 0,
                                         nullptr, r.width, r.height, 32, 0);
        if (!converted) continue;
        converted->data = static_cast<char*>(
            std::malloc(static_cast<size_t>(converted->bytes_per_line) * r.height));
        const unsigned long rgb =
            converted->red_mask | converted->green_mask | converted->blue_mask;
        const unsigned long opaque = (depth >= 32 ? ~0ul : (1ul << depth) - 1) & ~rgb;
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) {
                uint32_t argb;
                std::memcpy(&argb, pixels + static_cast<size_t>(r.y + y) * stride + 4 * (r.x + x),
                            4);
                XPutPixel(converted, x, y,
                          scaled((argb >> 16) & 0xff, converted->red_mask) |
                              scaled((argb >> 8) & 0xff, converted->green_mask) |
                              scaled(argb & 0xff, converted->blue_mask) | opaque);
            }
        XPutImage(display, picture, static_cast<GC>(pictureGc), converted, 0, 0, r.x, r.y, r.width,
                  r.height);
        XDestroyImage(converted);
    }
    whole->data = nullptr;  // the frame's
    XDestroyImage(whole);

    // The server may have copied the background when it was set: set it again as it is now.
    XSetWindowBackgroundPixmap(display, window, picture);
    if (!mapped) {
        XMapWindow(display, window);  // the server paints it all from the background
        mapped = true;
    } else {
        for (int i = 0; i < count; ++i) {
            cairo_rectangle_int_t r;
            cairo_region_get_rectangle(parts, i, &r);
            XClearArea(display, window, r.x, r.y, r.width, r.height, False);
        }
    }
    cairo_region_destroy(parts);
    XFlush(display);
}

void X11Window::setName(const char* name) {
    Display* display = window ? displayOf(connection) : nullptr;
    if (!display || !name) return;
    XStoreName(display, window, name);
    XFlush(display);
}

}  // namespace VSTGUI
