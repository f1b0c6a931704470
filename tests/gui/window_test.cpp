// The frame in a real X11 window: the host's error handler is left alone and gets every error of
// its own, the window's pixels are the offscreen picture and the server keeps showing them, all
// our windows share one connection, and open/close cycles leave nothing behind.
#include "platform/gui/x11_window.h"
#include "tests/gui/gui_test_support.h"
#include "tests/support/test_support.h"
#include "tests/support/virtual_display.h"

#include <gtest/gtest.h>
// After GoogleTest: Xlib's macros would break its headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/support/user_mouse.h"
#ifdef QUELVAR_HAVE_XTEST
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#endif

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

using namespace VSTGUI;

namespace {

int hostHandler(Display*, XErrorEvent*) { return 0; }

// A threaded host calls this before any other X call; libX11 1.8 also does it when it loads.
const Status xlibThreads = XInitThreads();

struct HostWindow {
    Display* display = quelvar::test::ensureDisplay() ? XOpenDisplay(nullptr) : nullptr;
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

// Pixels of the window that differ from the frame's picture.
int differingPixels(Display* display, Window window, const CFrame& frame, int w, int h) {
    XImage* image = XGetImage(display, window, 0, 0, w, h, AllPlanes, ZPixmap);
    if (!image) return w * h;
    int differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned long p = XGetPixel(image, x, y);
            CColor c = frame.readPixel(x, y);
            unsigned long expected = (c.red << 16) | (c.green << 8) | c.blue;
            if ((p & 0xffffff) != expected) ++differing;
        }
    XDestroyImage(image);
    return differing;
}

// A red square and a white text: edges and anti-aliased pixels to compare.
void addSquareAndText(CFrame* frame) {
    frame->addView(new gui_test::Probe("p", CRect(10, 10, 50, 40), nullptr));
    auto* label = new CTextLabel(CRect(0, 50, 120, 70), "Quelvar 123");
    label->setFontColor(kWhiteCColor);
    frame->addView(label);
}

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
    addSquareAndText(frame);
    settle(frame);

    std::vector<Window> children = host.children();
    ASSERT_EQ(children.size(), 1u);
    char* name = nullptr;
    ASSERT_TRUE(XFetchName(host.display, children[0], &name));
    EXPECT_STREQ(name, "Quelvar");
    XFree(name);
    EXPECT_EQ(differingPixels(host.display, children[0], *frame, 120, 80), 0);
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
    const Window child = host.children().at(0);
    using quelvar::test::sendPointer;
    sendPointer(host.display, child, MotionNotify, 0, 0, {20, 20});
    sendPointer(host.display, child, ButtonPress, Button1, ShiftMask, {20, 20});
    sendPointer(host.display, child, MotionNotify, 0, Button1Mask, {70, 50});  // still captured
    sendPointer(host.display, child, ButtonRelease, Button1, Button1Mask, {70, 50});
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

// Our windows share a connection, so the errors of one window's close (its parent destroyed
// first) come back while the next window opens: they are caught as ours and do not fail it. An
// open's own failing requests do, with another window holding the connection.
TEST(Window, OnlyItsOwnErrorsFailAnOpen) {
    HostWindow host(100, 100), doomed(100, 100);
    if (!host.display || !doomed.display) GTEST_SKIP() << "no X display";
    CFrame* keeper = new CFrame(CRect(0, 0, 40, 40), host.id());
    CFrame* orphan = new CFrame(CRect(0, 0, 40, 40), doomed.id());
    ASSERT_TRUE(keeper->isWindowOpen() && orphan->isWindowOpen());
    orphan->idle();
    const Window gone = doomed.window;
    XDestroyWindow(doomed.display, gone);
    XSync(doomed.display, False);
    doomed.window =
        XCreateSimpleWindow(doomed.display, DefaultRootWindow(doomed.display), 0, 0, 1, 1, 0, 0, 0);
    const int errors = X11ErrorCount();
    orphan->forget();  // sends its failing requests and waits for no answer

    CFrame* next = new CFrame(CRect(0, 0, 40, 40), host.id());
    EXPECT_TRUE(next->isWindowOpen());
    EXPECT_GT(X11ErrorCount(), errors) << "the orphan's errors came back during the open";
    CFrame* lost = new CFrame(CRect(0, 0, 40, 40), reinterpret_cast<void*>(gone));
    EXPECT_FALSE(lost->isWindowOpen());
    lost->forget();
    next->forget();
    keeper->forget();
}

// The host hides and shows its window, or uncovers ours, long before its next idle: the server
// paints our picture by itself.
TEST(Window, ServerRepaintsTheWindowWithoutAnIdle) {
    HostWindow host(160, 90);
    if (!host.display) GTEST_SKIP() << "no X display";
    CFrame* frame = new CFrame(CRect(0, 0, 120, 80), host.id());
    ASSERT_TRUE(frame->isWindowOpen());
    addSquareAndText(frame);
    settle(frame);
    Window child = host.children().at(0);
    ASSERT_EQ(differingPixels(host.display, child, *frame, 120, 80), 0);

    XUnmapWindow(host.display, host.window);
    XSync(host.display, False);
    XMapWindow(host.display, host.window);
    XSync(host.display, False);
    EXPECT_EQ(differingPixels(host.display, child, *frame, 120, 80), 0) << "after a map";

    Window cover = XCreateSimpleWindow(host.display, host.window, 0, 0, 160, 90, 0, 0, 0xffffff);
    XMapWindow(host.display, cover);
    XSync(host.display, False);
    XDestroyWindow(host.display, cover);
    XSync(host.display, False);
    EXPECT_EQ(differingPixels(host.display, child, *frame, 120, 80), 0) << "uncovered";
    frame->forget();
}

// A host idles every open window 20 to 60 times a second: one that shows nothing new must not
// wait on the server, nor send it anything.
TEST(Window, IdleWithNothingNewSendsNothing) {
    HostWindow host(100, 100);
    if (!host.display) GTEST_SKIP() << "no X display";
    CFrame* frame = new CFrame(CRect(0, 0, 80, 60), host.id());
    ASSERT_TRUE(frame->isWindowOpen());
    auto* probe = new gui_test::Probe("p", CRect(10, 10, 40, 40), nullptr);
    frame->addView(probe);
    settle(frame);
    const unsigned long before = X11RequestCount();
    for (int i = 0; i < 20; ++i) frame->idle();
    EXPECT_EQ(X11RequestCount(), before);

    // Something new is sent, and shown.
    probe->color = kBlueCColor;
    probe->setDirty(true);
    frame->idle();
    EXPECT_GT(X11RequestCount(), before);
    // The server takes our connection's requests in its own time: look until it has.
    Window child = host.children().at(0);
    int differing = -1;
    for (int i = 0; i < 100 && differing != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(i ? 20 : 0));
        differing = differingPixels(host.display, child, *frame, 80, 60);
    }
    EXPECT_EQ(differing, 0);
    frame->forget();
}

// Views look at the modifier keys at every idle (Veltrane's graph lights what a drag would
// change): the frame answers from the events its window read, never asking the server.
TEST(Window, ModifierKeysComeFromTheEventsRead) {
    HostWindow host(100, 100);
    if (!host.display) GTEST_SKIP() << "no X display";
    CFrame* frame = new CFrame(CRect(0, 0, 80, 60), host.id());
    ASSERT_TRUE(frame->isWindowOpen());
    std::vector<std::string> log;
    frame->addView(new gui_test::Probe("p", CRect(0, 0, 80, 60), &log));
    settle(frame);

    // The pointer moved with shift and control held, as the server reports it.
    const Window child = host.children().at(0);
    XEvent motion{};
    motion.xmotion.type = MotionNotify;
    motion.xmotion.window = child;
    motion.xmotion.x = 30;
    motion.xmotion.y = 20;
    motion.xmotion.state = ShiftMask | ControlMask;
    motion.xmotion.same_screen = True;
    XSendEvent(host.display, child, False, PointerMotionMask, &motion);
    XSync(host.display, False);
    for (int i = 0; i < 100 && std::find(log.begin(), log.end(), "p:moved") == log.end(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(i ? 10 : 0));
        frame->idle();
    }

    const unsigned long before = X11RequestCount();
    CPoint where;
    frame->getCurrentMouseLocation(where);
    EXPECT_EQ(where, CPoint(30, 20));
    EXPECT_EQ(frame->getCurrentMouseButtons().getModifierState(), kShift | kControl);
    EXPECT_EQ(X11RequestCount(), before);
    frame->forget();
}

// The X server goes away while the user holds a view: the window's next idle finds the loss,
// the view's gesture is cancelled (a control ends its edit there, not at the close), and from
// then on the frame draws nothing, whatever is marked dirty. A host that survives the loss
// returns from its I/O error handler; its own connection survives through its exit handler.
int survivingHost(Display*) { return 0; }
void hostConnectionLost(Display*, void*) {}

TEST(Window, AServerGoneCancelsTheGestureAndStopsTheDrawing) {
    if (!quelvar::test::ensureDisplay()) GTEST_SKIP() << "no X display";
    const std::string shared = std::getenv("DISPLAY");
    const pid_t server = quelvar::test::startVirtualDisplay();
    if (!server) GTEST_SKIP() << "no Xvfb";
    const XIOErrorHandler before = XSetIOErrorHandler(survivingHost);
    {
        HostWindow host(100, 100);
        ASSERT_TRUE(host.display);
        XSetIOErrorExitHandler(host.display, hostConnectionLost, nullptr);
        CFrame* frame = new CFrame(CRect(0, 0, 80, 60), host.id());
        ASSERT_TRUE(frame->isWindowOpen());
        std::vector<std::string> log;
        auto* probe = new gui_test::Probe("p", CRect(10, 10, 40, 40), &log);
        probe->setWantsIdle(true);
        frame->addView(probe);
        settle(frame);
        frame->pressMouse(CPoint(20, 20), kLButton);
        EXPECT_EQ(frame->getMouseCaptureView(), probe);

        kill(server, SIGKILL);
        waitpid(server, nullptr, 0);
        frame->idle();
        EXPECT_EQ(log.back(), "p:cancel");
        EXPECT_EQ(frame->getMouseCaptureView(), nullptr);
        const int draws = probe->draws;
        for (int i = 0; i < 5; ++i) {
            probe->setDirty(true);
            frame->invalid();
            frame->idle();
        }
        EXPECT_EQ(probe->draws, draws);
        frame->releaseMouse(CPoint(20, 20), kLButton);
        EXPECT_EQ(log.back(), "p:cancel") << "a release after the cancel reaches no view";
        frame->forget();
    }
    XSetIOErrorHandler(before);
    setenv("DISPLAY", shared.c_str(), 1);
}

#ifdef QUELVAR_HAVE_XTEST
// A release and a change of the modifier keys that reach our connection before the same idle
// are both read, in order: consecutive key changes fold into the latest, but a key change
// never takes the place of the release before it, which would leave the gesture without its
// end.
TEST(Window, AReleaseFollowedByAKeyChangeBeforeTheIdleEndsTheGesture) {
    HostWindow host(100, 100);
    if (!host.display) GTEST_SKIP() << "no X display";
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(host.display, &event, &error, &major, &minor))
        GTEST_SKIP() << "no XTest";
    std::vector<std::string> log;
    CFrame* frame = new CFrame(CRect(0, 0, 80, 60), host.id());
    ASSERT_TRUE(frame->isWindowOpen());
    frame->addView(new gui_test::Probe("p", CRect(0, 0, 80, 60), &log));
    settle(frame);
    const Window child = host.children().at(0);
    quelvar::test::sendPointer(host.display, child, ButtonPress, Button1, 0, {20, 20});
    settle(frame);
    ASSERT_EQ(frame->getMouseCaptureView(), frame->getView(0));

    const KeyCode shift = XKeysymToKeycode(host.display, XK_Shift_L);
    quelvar::test::sendPointer(host.display, child, ButtonRelease, Button1, Button1Mask, {20, 20});
    XTestFakeKeyEvent(host.display, shift, True, CurrentTime);
    XSync(host.display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // both at our connection
    frame->idle();
    EXPECT_EQ(frame->getMouseCaptureView(), nullptr) << "the release was not read";
    EXPECT_NE(std::find(log.begin(), log.end(), "p:up"), log.end());
    EXPECT_EQ(frame->getCurrentMouseButtons().getModifierState(), kShift);
    XTestFakeKeyEvent(host.display, shift, False, CurrentTime);
    XSync(host.display, False);
    frame->forget();
}
#endif

// A host with hundreds of editors open holds one connection of ours, released with the last.
TEST(Window, ThreeHundredWindowsShareOneConnection) {
    HostWindow host(100, 100);
    if (!host.display) GTEST_SKIP() << "no X display";
    const int filesBefore = quelvar::test::openFileCount();
    std::vector<CFrame*> frames;
    int failed = 0;
    for (int i = 0; i < 300; ++i) {
        frames.push_back(new CFrame(CRect(0, 0, 20, 20), host.id()));
        if (!frames.back()->isWindowOpen()) ++failed;
        frames.back()->idle();
    }
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(quelvar::test::openFileCount(), filesBefore + 1);
    EXPECT_EQ(host.children().size(), 300u);
    for (CFrame* frame : frames) frame->forget();
    EXPECT_EQ(quelvar::test::openFileCount(), filesBefore);
    EXPECT_EQ(X11RequestCount(), 0u);
    XSync(host.display, False);
    EXPECT_TRUE(host.children().empty());
}

// The events of one window reach its own views only, whichever window idles first.
TEST(Window, EachWindowGetsItsOwnEvents) {
    HostWindow host(100, 100);
    if (!host.display) GTEST_SKIP() << "no X display";
    std::vector<std::string> log;
    CFrame* first = new CFrame(CRect(0, 0, 40, 40), host.id());
    CFrame* second = new CFrame(CRect(0, 0, 40, 40), host.id());
    first->addView(new gui_test::Probe("first", CRect(0, 0, 40, 40), &log));
    second->addView(new gui_test::Probe("second", CRect(0, 0, 40, 40), &log));
    settle(first);
    settle(second);
    std::vector<Window> children = host.children();
    ASSERT_EQ(children.size(), 2u);  // stacking order: the second on top
    for (Window child : children)
        quelvar::test::sendPointer(host.display, child, ButtonPress, Button1, 0, {5, 5});
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    second->idle();
    EXPECT_EQ(log, (std::vector<std::string>{"second:entered", "second:down"}));
    first->idle();
    second->idle();
    EXPECT_EQ(log, (std::vector<std::string>{"second:entered", "second:down", "first:entered",
                                             "first:down"}));
    first->forget();
    second->forget();
}

// A host thread makes failing X calls on its own connection while our windows open and close,
// one at a time (so our connection, and the error trap on it, comes and goes each time):
// every one of the host's errors reaches the host's handler, and none of ours does.
namespace {

std::atomic<Display*> hostsFailingDisplay{nullptr};
std::atomic<long> hostErrorsSeen{0};
std::atomic<long> otherErrorsSeen{0};

int hostCountsErrors(Display* display, XErrorEvent*) {
    (display == hostsFailingDisplay.load() ? hostErrorsSeen : otherErrorsSeen).fetch_add(1);
    return 0;
}

}  // namespace

TEST(WindowThreads, HostErrorsOnItsOwnThreadStayTheHosts) {
    HostWindow host(100, 100);
    if (!host.display) GTEST_SKIP() << "no X display";
    ASSERT_TRUE(xlibThreads);
    hostErrorsSeen = otherErrorsSeen = 0;
    XErrorHandler before = XSetErrorHandler(hostCountsErrors);
    Display* failing = XOpenDisplay(nullptr);
    ASSERT_NE(failing, nullptr);
    hostsFailingDisplay = failing;
    Window gone = XCreateSimpleWindow(failing, DefaultRootWindow(failing), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(failing, gone);
    XSync(failing, False);

    std::atomic<bool> stop{false};
    std::atomic<long> failedCalls{0};
    std::thread hostThread([&] {
        while (!stop) {
            XMapWindow(failing, gone);
            XSync(failing, False);
            ++failedCalls;
        }
    });
    while (failedCalls < 10) std::this_thread::yield();

    const int ourErrors = X11ErrorCount();
    int failedOpens = 0;
    for (int i = 0; i < 300; ++i) {
        CFrame* frame = new CFrame(CRect(0, 0, 40, 30), host.id());
        if (!frame->isWindowOpen()) ++failedOpens;
        frame->addView(new gui_test::Probe("p", CRect(0, 0, 10, 10), nullptr));
        frame->idle();
        frame->forget();
    }
    stop = true;
    hostThread.join();

    EXPECT_EQ(failedOpens, 0);
    EXPECT_EQ(hostErrorsSeen.load(), failedCalls.load());
    EXPECT_EQ(otherErrorsSeen.load(), 0);
    EXPECT_EQ(X11ErrorCount(), ourErrors);
    EXPECT_EQ(XSetErrorHandler(before), &hostCountsErrors);
    XCloseDisplay(failing);
}
