// The Veltrane window in a real X11 window, the pointer resting on a disc and the keyboard's
// shift and control pressed and let go as a user does (XTest, on a connection of the test's
// own): the graph's hint follows the keys with no mouse move, from the server's own report of
// the keys, and idles in between send nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "effects/veltrane/control_point.h"
#include "framework/base_dll_edit.h"
#include "platform/gui/x11_window.h"
#include "tests/support/virtual_display.h"
#include "tests/veltrane_window/window_fixture.h"

// Last: Xlib's macros (None, Bool) would break the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace veltrane_window;
using namespace QuelvarEffects::Veltrane;

namespace {

// Idles the window until `done` holds, at most about two seconds.
bool IdleUntil(quelvar::host::WindowHost& host, const std::function<bool()>& done) {
    for (int i = 0; i < 200; ++i) {
        host.idle();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

TEST(VeltraneRealWindow, HintFollowsShiftAndControlWithThePointerAtRest) {
    if (!quelvar::test::ensureDisplay()) GTEST_SKIP() << "no X display and no Xvfb";
    std::unique_ptr<Display, int (*)(Display*)> keyboard(XOpenDisplay(nullptr), XCloseDisplay);
    ASSERT_TRUE(keyboard);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(keyboard.get(), &event, &error, &major, &minor))
        GTEST_SKIP() << "no XTest";

    auto* effect = new QuelvarEffects::BaseDLLEdit<BaseDLL, Editor>(quelvar::host::hostCallback);
    quelvar::host::Instance instance(effect->getAeffect());  // closes and deletes the effect
    instance.start(44100.0f, 512);
    std::string why;
    auto host = quelvar::host::WindowHost::create(instance, why);
    ASSERT_TRUE(host) << why;
    ASSERT_TRUE(host->openEditor());
    Editor& editor = *static_cast<Editor*>(effect->getEditor());
    CPParamEdit& panel = *editor.Panel(0);
    auto lit = [&panel](int vertical, int horizontal) {
        for (int k = 0; k < kCPPanLfoShape; ++k)  // the value boxes
            if (panel.Box(k)->Highlighted() != (k == vertical || k == horizontal)) return false;
        return true;
    };

    // The pointer onto the first disc (our window fills the host's from its corner).
    const PlotPoint home = editor.Graph()->Model().home[0];
    XWarpPointer(keyboard.get(), 0, host->windowId(), 0, 0, 0, 0,
                 static_cast<int>(kPlotLeft + home.x), static_cast<int>(kPlotTop + home.y));
    XSync(keyboard.get(), False);
    ASSERT_TRUE(IdleUntil(*host, [&] { return lit(kCPPitch, kCPPan); }));

    struct Key {
        KeySym key;
        int vertical, horizontal;  // the fields lit while it is held
    };
    const Key keys[] = {{XK_Shift_L, kCPPitchLfoFreq, kCPPanLfoFreq},
                        {XK_Control_L, kCPPitchLfoAmp, kCPPanLfoAmp}};
    for (const Key& key : keys) {
        const KeyCode code = XKeysymToKeycode(keyboard.get(), key.key);
        XTestFakeKeyEvent(keyboard.get(), code, True, CurrentTime);
        XSync(keyboard.get(), False);
        EXPECT_TRUE(IdleUntil(*host, [&] { return lit(key.vertical, key.horizontal); }))
            << XKeysymToString(key.key) << " down";
        const unsigned long before = VSTGUI::X11RequestCount();
        for (int i = 0; i < 20; ++i) host->idle();
        EXPECT_EQ(VSTGUI::X11RequestCount(), before) << "idles with the key held";
        XTestFakeKeyEvent(keyboard.get(), code, False, CurrentTime);
        XSync(keyboard.get(), False);
        EXPECT_TRUE(IdleUntil(*host, [&] { return lit(kCPPitch, kCPPan); }))
            << XKeysymToString(key.key) << " up";
    }
    host->closeEditor();
}
