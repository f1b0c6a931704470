/*
 * Carries out the picture and window work for the editor command. Picture buffers are written as
 * PNG through cairo or compared colour by colour, and the editor size is read from the plug-in.
 * OffscreenEditor sends mouse events and picture requests through vendor-specific dispatcher
 * calls, following each event with an idle. WindowHost must be created, which maps an X11 window
 * of the editor's size. After that come openEditor and repeated idle calls; its destructor closes
 * the editor before the window and the display.
 */
#include "host/editor_view.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <cstdlib>
#include <cstring>

#include "platform/vst/offscreen_editor.h"

namespace quelvar {
namespace host {

bool writePng(const Picture& picture, const std::string& path, std::string& error) {
    if (picture.width <= 0 || picture.height <= 0) {
        error = "no picture to write";
        return false;
    }
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
    // Cairo requires a flush before its pixel data is touched directly and mark_dirty after.
    cairo_surface_flush(surface);
    unsigned char* rows = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Cairo rows may be padded to `stride`, so each row copies width * 4 bytes from the packed
    // buffer; a 3-pixel row copies 12 bytes whatever the stride.
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(rows + y * stride, &picture.pixels[static_cast<size_t>(y) * picture.width],
                    static_cast<size_t>(picture.width) * 4);
    cairo_surface_mark_dirty(surface);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

// Matching sizes are taken to mean equal pixel counts. Only the low 24 bits are compared, so
// 0x00FF0000 and 0xFFFF0000 count as the same.
int64_t countDifferentPixels(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    int64_t different = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        if ((a.pixels[i] & 0xFFFFFF) != (b.pixels[i] & 0xFFFFFF)) ++different;
    return different;
}

bool editorSize(const Instance& instance, int& width, int& height) {
    vst::ERect* rect = nullptr;
    // The flag is checked first, so effEditGetRect is never sent to a plug-in that declares no
    // editor.
    if (!(instance.record()->flags & vst::kFlagHasEditor)) return false;
    instance.dispatch(vst::effEditGetRect, 0, 0, &rect);
    // `rect` stays null when the plug-in does not fill it. A rect from left 10 to right 410 gives
    // width 400. Width and height are written even when the result is false.
    if (!rect) return false;
    width = rect->right - rect->left;
    height = rect->bottom - rect->top;
    return width > 0 && height > 0;
}

// --- offscreen ---------------------------------------------------------------------------

OffscreenEditor::~OffscreenEditor() { close(); }

bool OffscreenEditor::open() {
    // Only an answer of exactly 1 counts as open.
    opened =
        instance.dispatch(vst::effVendorSpecific, vst::kOffscreenMagic, vst::kOffscreenOpen) == 1;
    return opened;
}

void OffscreenEditor::close() {
    // close() sends effEditClose only while open, so closing and then destroying sends it once.
    if (opened) instance.dispatch(vst::effEditClose);
    opened = false;
}

void OffscreenEditor::idle(int times) {
    for (int i = 0; i < times; ++i) instance.dispatch(vst::effEditIdle);
}

void OffscreenEditor::mouse(int32_t kind, double x, double y, int32_t buttons) {
    vst::OffscreenMouse event{kind, buttons, x, y};
    instance.dispatch(vst::effVendorSpecific, vst::kOffscreenMagic, vst::kOffscreenMouse, &event);
    // Each event gets one idle, so a click costs three idles and an 8-step drag ten.
    idle();
}

void OffscreenEditor::press(double x, double y, int32_t buttons) {
    mouse(vst::kMouseDown, x, y, buttons);
}
void OffscreenEditor::move(double x, double y, int32_t buttons) {
    mouse(vst::kMouseMove, x, y, buttons);
}
void OffscreenEditor::release(double x, double y, int32_t buttons) {
    mouse(vst::kMouseUp, x, y, buttons);
}
void OffscreenEditor::leave() { mouse(vst::kMouseLeave, 0, 0, 0); }

void OffscreenEditor::click(double x, double y, int32_t buttons) {
    // The pointer first arrives with no buttons held, as a hovering mouse would, then presses and
    // releases on the same point.
    move(x, y, 0);
    press(x, y, buttons);
    release(x, y, buttons);
}

// A user's drag: the pointer arrives, presses, moves in even steps, and lets go at the end.
void OffscreenEditor::drag(double x1, double y1, double x2, double y2, int32_t buttons, int steps) {
    move(x1, y1, 0);
    press(x1, y1, buttons);
    // From (0,0) to (80,40) with 8 steps the moves land at (10,5), (20,10) … (80,40), so the last
    // move reaches the end before release. With `steps` at 0 or below there are no moves.
    for (int i = 1; i <= steps; ++i)
        move(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps, buttons);
    release(x2, y2, buttons);
}

bool OffscreenEditor::picture(Picture& out) {
    // Two requests: the first, with null pixels, asks only the size; the second fills a buffer of
    // width * height. Both answers must be 1. `out` is already resized when the second fails.
    vst::OffscreenPicture request{0, 0, nullptr};
    if (instance.dispatch(vst::effVendorSpecific, vst::kOffscreenMagic, vst::kOffscreenPicture,
                          &request) != 1 ||
        request.width <= 0 || request.height <= 0)
        return false;
    out.width = request.width;
    out.height = request.height;
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
    request.pixels = out.pixels.data();
    return instance.dispatch(vst::effVendorSpecific, vst::kOffscreenMagic, vst::kOffscreenPicture,
                             &request) == 1;
}

// --- a real window -------------------------------------------------------------------------

std::unique_ptr<WindowHost> WindowHost::create(const Instance& instance, std::string& error) {
    // The constructor is private, so create() is the only way to get a host. The editor size is
    // read before X is opened, so a plug-in without one fails without a display.
    std::unique_ptr<WindowHost> host(new WindowHost(instance));
    if (!editorSize(instance, host->windowWidth, host->windowHeight)) {
        error = "the plug-in reports no editor size";
        return nullptr;
    }
    // A null name makes Xlib use DISPLAY.
    host->display = XOpenDisplay(nullptr);
    if (!host->display) {
        const char* named = std::getenv("DISPLAY");
        error = named && *named ? std::string("cannot open the X display ") + named +
                                      " named by DISPLAY (is its X server running?)"
                                : "no X display (set DISPLAY, or run under xvfb-run)";
        return nullptr;
    }
    Display* display = host->display;
    const int screen = DefaultScreen(display);
    host->window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0,
                                       static_cast<unsigned>(host->windowWidth),
                                       static_cast<unsigned>(host->windowHeight), 0,
                                       BlackPixel(display, screen), BlackPixel(display, screen));
    // A host's window cannot be resized past what the plug-in asked for.
    XSizeHints hints{};
    // Equal minimum and maximum sizes fix the window at the editor's size.
    hints.flags = PMinSize | PMaxSize;
    hints.min_width = hints.max_width = host->windowWidth;
    hints.min_height = hints.max_height = host->windowHeight;
    XSetWMNormalHints(display, host->window, &hints);
    const std::string title = instance.effectName() + " - quelvar-host";
    XStoreName(display, host->window, title.c_str());
    // With WM_DELETE_WINDOW registered, the window manager's close arrives as a ClientMessage that
    // idle() turns into closeRequested() instead of ending the connection.
    Atom deleteAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
    host->deleteAtom = deleteAtom;
    XSetWMProtocols(display, host->window, &deleteAtom, 1);
    // StructureNotifyMask is what delivers the MapNotify waited for below; other events before it
    // are dropped.
    XSelectInput(display, host->window, StructureNotifyMask);
    XMapWindow(display, host->window);
    // Wait for the map, so the editor opens in a window on screen as in a real host.
    for (XEvent event;;) {
        XNextEvent(display, &event);
        if (event.type == MapNotify) break;
    }
    return host;
}

WindowHost::~WindowHost() {
    // The editor is closed while its parent window still exists; `display` is null only when
    // create() failed before opening it.
    closeEditor();
    if (display) {
        XDestroyWindow(display, window);
        XCloseDisplay(display);
    }
}

bool WindowHost::openEditor() {
    // The window id travels in the pointer argument through uintptr_t. XSync then waits until the
    // server has handled every request on this connection.
    editorOpen = instance.dispatch(vst::effEditOpen, 0, 0,
                                   reinterpret_cast<void*>(static_cast<uintptr_t>(window))) == 1;
    XSync(display, False);
    return editorOpen;
}

void WindowHost::closeEditor() {
    if (editorOpen) instance.dispatch(vst::effEditClose);
    editorOpen = false;
    if (display) XSync(display, False);
}

void WindowHost::idle() {
    if (editorOpen) instance.dispatch(vst::effEditIdle);
    // XPending never blocks, so the loop drains only what is queued. Only a ClientMessage carrying
    // the delete atom sets `closeWanted`; every other event is discarded.
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage &&
            static_cast<unsigned long>(event.xclient.data.l[0]) == deleteAtom)
            closeWanted = true;
    }
}

bool WindowHost::grab(Picture& out) {
    // The sync makes drawing requests sent so far complete before the pixels are read.
    XSync(display, False);
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(windowWidth),
                              static_cast<unsigned>(windowHeight), AllPlanes, ZPixmap);
    if (!image) return false;
    out.width = windowWidth;
    out.height = windowHeight;
    out.pixels.resize(static_cast<size_t>(windowWidth) * windowHeight);
    // Take each channel by its mask, so any true-colour visual reads right.
    auto channel = [](unsigned long pixel, unsigned long mask) -> uint32_t {
        if (!mask) return 0;
        const int shift = __builtin_ctzl(mask);
        const unsigned long bits = mask >> shift;
        return static_cast<uint32_t>(((pixel >> shift) & bits) * 255 / bits);
    };
    for (int y = 0; y < windowHeight; ++y)
        for (int x = 0; x < windowWidth; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // Alpha is always set opaque; the server's pixel carries none.
            out.pixels[static_cast<size_t>(y) * windowWidth + x] =
                0xFF000000u | channel(pixel, image->red_mask) << 16 |
                channel(pixel, image->green_mask) << 8 | channel(pixel, image->blue_mask);
        }
    // XDestroyImage frees both the image and its pixel data.
    XDestroyImage(image);
    return true;
}

}  // namespace host
}  // namespace quelvar
