// The frame in a real X11 window (run under Xvfb): the host's error handler is left alone,
// the window's pixels are the offscreen picture, and open/close cycles leave nothing behind.
#include "platform/gui/x11_window.h"
#include "tests/gui/gui_test_support.h"

#include <gtest/gtest.h>
// After GoogleTest: Xlib's macros would break its headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

using namespace VSTGUI;

namespace {

int hostHandler(Display*, XErrorEvent*) { return 0; }

struct HostWindow {
    Display* display = XOpenDisplay(nullptr);
    Window window = 0;
    HostWindow(int w, int h) {
        if (!display) return;
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, w, h, 0, 0, 0);
        XMapWindow(display, window);
        XSync(display, False);
    }
    ~HostWindow() {
        if (!display) return;
        XDestroyWindow(display, window);
        XCloseDisplay(display);
    }
    std::vector<Window> children() const {
        Window root, parent, *list = nullptr;
        unsigned int count = 0;
        XQueryTree(display, window, &root, &parent, &list, &count);
        std::vector<Window> out(list, list + count);
        if (list) XFree(list);
        return out;
    }
    void* id() const { return reinterpret_cast<void*>(window); }
};

void settle(CFrame* frame) {
    for (int i = 0; i < 10; ++i) {
        frame->idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

TEST(Window, BogusParentFailsAndLeavesTheHostsErrorHandler) {
    XSetErrorHandler(hostHandler);
    for (void* parent : {reinterpret_cast<void*>(0x7ffff1), reinterpret_cast<void*>(1)}) {
        CFrame* frame = new CFrame(CRect(0, 0, 50, 50), parent);
        EXPECT_FALSE(frame->isWindowOpen());
        frame->idle();  // still usable offscreen
        frame->forget();
        EXPECT_EQ(XSetErrorHandler(hostHandler), &hostHandler);
    }
    XSetErrorHandler(nullptr);
}

TEST(Window, ShowsTheOffscreenPictureAndClosesCleanly) {
    HostWindow host(160, 90);
    if (!host.display) GTEST_SKIP() << "no X display";
    CFrame* frame = new CFrame(CRect(0, 0, 120, 80), host.id());
    ASSERT_TRUE(frame->isWindowOpen());
    frame->addView(new gui_test::Probe("p", CRect(10, 10, 50, 40), nullptr));
    auto* label = new CTextLabel(CRect(0, 50, 120, 70), "Quelvar 123");
    label->setFontColor(kWhiteCColor);
    frame->addView(label);
    settle(frame);

    std::vector<Window> children = host.children();
    ASSERT_EQ(children.size(), 1u);
    char* name = nullptr;
    ASSERT_TRUE(XFetchName(host.display, children[0], &name));
    EXPECT_STREQ(name, "Quelvar");
    XFree(name);
    XImage* image = XGetImage(host.display, children[0], 0, 0, 120, 80, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    int differing = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x) {
            unsigned long p = XGetPixel(image, x, y);
            CColor c = frame->readPixel(x, y);
            unsigned long expected = (c.red << 16) | (c.green << 8) | c.blue;
            if ((p & 0xffffff) != expected) ++differing;
        }
    XDestroyImage(image);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(frame->readPixel(20, 20), kRedCColor);

    frame->forget();
    XSync(host.display, False);
    EXPECT_TRUE(host.children().empty());
}

TEST(Window, OpensAndClosesManyTimes) {
    HostWindow host(100, 100);
    if (!host.display) GTEST_SKIP() << "no X display";
    int errors = X11ErrorCount();
    for (int i = 0; i < 100; ++i) {
        CFrame* frame = new CFrame(CRect(0, 0, 80, 60), host.id());
        ASSERT_TRUE(frame->isWindowOpen());
        frame->addView(new gui_test::Probe("p", CRect(0, 0, 10, 10), nullptr));
        frame->idle();
        frame->forget();
    }
    XSync(host.display, False);
    EXPECT_TRUE(host.children().empty());
    EXPECT_EQ(X11ErrorCount(), errors);
}

TEST(Window, EventsFromTheServerReachTheViews) {
    HostWindow host(100, 100);
    if (!host.display) GTEST_SKIP() << "no X display";
    std::vector<std::string> log;
    CFrame* frame = new CFrame(CRect(0, 0, 80, 60), host.id());
    ASSERT_TRUE(frame->isWindowOpen());
    frame->addView(new gui_test::Probe("p", CRect(10, 10, 40, 40), &log));
    settle(frame);
    Window child = host.children().at(0);
    auto send = [&](int type, long mask, unsigned int button, unsigned int state, int x, int y) {
        XEvent event{};
        event.type = type;
        event.xbutton.window = child;
        event.xbutton.display = host.display;
        event.xbutton.x = x;
        event.xbutton.y = y;
        event.xbutton.button = button;
        event.xbutton.state = state;
        event.xbutton.same_screen = True;
        XSendEvent(host.display, child, False, mask, &event);
        XSync(host.display, False);
    };
    send(MotionNotify, PointerMotionMask, 0, 0, 20, 20);
    send(ButtonPress, ButtonPressMask, Button1, ShiftMask, 20, 20);
    send(MotionNotify, PointerMotionMask, 0, Button1Mask, 70, 50);  // outside, still captured
    send(ButtonRelease, ButtonReleaseMask, Button1, Button1Mask, 70, 50);
    settle(frame);
    EXPECT_EQ(log, (std::vector<std::string>{"p:entered", "p:moved", "p:down", "p:exited",
                                             "p:moved", "p:up"}));
    frame->forget();
}

TEST(Window, HostDestroyingItsWindowFirstIsSurvived) {
    HostWindow host(100, 100);
    if (!host.display) GTEST_SKIP() << "no X display";
    XSetErrorHandler(hostHandler);
    CFrame* frame = new CFrame(CRect(0, 0, 80, 60), host.id());
    ASSERT_TRUE(frame->isWindowOpen());
    frame->idle();
    XDestroyWindow(host.display, host.window);  // takes our child window with it
    XSync(host.display, False);
    frame->idle();
    frame->forget();
    EXPECT_EQ(XSetErrorHandler(nullptr), &hostHandler);
    host.window =
        XCreateSimpleWindow(host.display, DefaultRootWindow(host.display), 0, 0, 10, 10, 0, 0, 0);
}
