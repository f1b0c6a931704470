// The Veltrane window in a real X11 window, the pointer resting on a disc and the keyboard's
// shift and control pressed and let go as a user does (XTest, on a connection of the test's
// own): the graph's hint follows the keys with no mouse move, from the server's own report of
// the keys, and idles in between send nothing; while another client holds the pointer, the
// window counts as left.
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

// Idles the window until `done` holds, at most `rounds` idles 10 ms apart.
bool IdleUntil(quelvar::host::WindowHost& host, const std::function<bool()>& done,
               int rounds = 200) {
    for (int i = 0; i < rounds; ++i) {
        host.idle();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The window open in a host's, and the pointer resting on the first disc.
class PointerOnADisc : public ::testing::Test {
protected:
    void SetUp() override {
        if (!quelvar::test::ensureDisplay()) GTEST_SKIP() << "no X display and no Xvfb";
        keyboard.reset(XOpenDisplay(nullptr));
        ASSERT_TRUE(keyboard);
        int event = 0, error = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(keyboard.get(), &event, &error, &major, &minor))
            GTEST_SKIP() << "no XTest";
        effect = new QuelvarEffects::BaseDLLEdit<BaseDLL, Editor>(quelvar::host::hostCallback);
        instance = std::make_unique<quelvar::host::Instance>(effect->getAeffect());
        instance->start(44100.0f, 512);
        std::string why;
        host = quelvar::host::WindowHost::create(*instance, why);
        ASSERT_TRUE(host) << why;
        ASSERT_TRUE(host->openEditor());
        editor = static_cast<Editor*>(effect->getEditor());

        // Our window fills the host's from its corner.
        const PlotPoint home = editor->Graph()->Model().home[0];
        XWarpPointer(keyboard.get(), 0, host->windowId(), 0, 0, 0, 0,
                     static_cast<int>(kPlotLeft + home.x), static_cast<int>(kPlotTop + home.y));
        XSync(keyboard.get(), False);
        ASSERT_TRUE(IdleUntil(*host, [&] { return Lit(kCPPitch, kCPPan); }));
    }
    void TearDown() override {
        if (host) host->closeEditor();
        host.reset();
        instance.reset();  // closes and deletes the effect
    }

    // The first point's value boxes lit: exactly these two.
    bool Lit(int vertical, int horizontal) const {
        CPParamEdit& panel = *editor->Panel(0);
        for (int k = 0; k < kCPPanLfoShape; ++k)
            if (panel.Box(k)->Highlighted() != (k == vertical || k == horizontal)) return false;
        return true;
    }
    void Key(KeySym key, bool down) {
        XTestFakeKeyEvent(keyboard.get(), XKeysymToKeycode(keyboard.get(), key), down, CurrentTime);
        XSync(keyboard.get(), False);
    }

    std::unique_ptr<Display, int (*)(Display*)> keyboard{nullptr, XCloseDisplay};
    QuelvarEffects::BaseDLLEdit<BaseDLL, Editor>* effect = nullptr;
    std::unique_ptr<quelvar::host::Instance> instance;
    std::unique_ptr<quelvar::host::WindowHost> host;
    Editor* editor = nullptr;
};

}  // namespace

TEST_F(PointerOnADisc, HintFollowsShiftAndControlWithThePointerAtRest) {
    struct Held {
        KeySym key;
        int vertical, horizontal;  // the fields lit while it is held
    };
    const Held keys[] = {{XK_Shift_L, kCPPitchLfoFreq, kCPPanLfoFreq},
                         {XK_Control_L, kCPPitchLfoAmp, kCPPanLfoAmp}};
    for (const Held& held : keys) {
        Key(held.key, true);
        EXPECT_TRUE(IdleUntil(*host, [&] { return Lit(held.vertical, held.horizontal); }))
            << XKeysymToString(held.key) << " down";
        const unsigned long before = VSTGUI::X11RequestCount();
        for (int i = 0; i < 20; ++i) host->idle();
        EXPECT_EQ(VSTGUI::X11RequestCount(), before) << "idles with the key held";
        Key(held.key, false);
        EXPECT_TRUE(IdleUntil(*host, [&] { return Lit(kCPPitch, kCPPan); }))
            << XKeysymToString(held.key) << " up";
    }
}

// Another client grabs the pointer over our window (a host's menu opened there): the window
// is left, though the pointer has not moved, and keys pressed meanwhile (the user typing in the
// host) light nothing. Once the grab ends with the pointer on the disc, the keys count again.
TEST_F(PointerOnADisc, KeysLightNothingWhileAnotherClientHoldsThePointer) {
    ASSERT_EQ(XGrabPointer(keyboard.get(), DefaultRootWindow(keyboard.get()), False,
                           ButtonPressMask, GrabModeAsync, GrabModeAsync, 0, 0, CurrentTime),
              GrabSuccess);
    XSync(keyboard.get(), False);
    for (int i = 0; i < 10; ++i) host->idle();
    Key(XK_Shift_L, true);
    EXPECT_FALSE(IdleUntil(
        *host, [&] { return Lit(kCPPitchLfoFreq, kCPPanLfoFreq); }, 30));
    Key(XK_Shift_L, false);

    XUngrabPointer(keyboard.get(), CurrentTime);
    XSync(keyboard.get(), False);
    for (int i = 0; i < 10; ++i) host->idle();
    Key(XK_Shift_L, true);
    EXPECT_TRUE(IdleUntil(*host, [&] { return Lit(kCPPitchLfoFreq, kCPPanLfoFreq); }));
    Key(XK_Shift_L, false);
}
