// A host idles every open window 20 to 60 times a second, on its UI thread: a window with
// nothing new to show must send nothing to the X server then, since every request may make
// that thread wait on a busy or remote display. Each effect's window is opened in a real X11
// window (the display in DISPLAY, else a private Xvfb) and idled with nothing changing: no
// audio, no parameter changes, no mouse.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "framework/base_dll_edit.h"
#include "host/editor_view.h"
#include "host/vst_host.h"
#include "platform/gui/x11_window.h"
#include "tests/support/virtual_display.h"

namespace window_idles {

// Requests our windows' connection sent during `idles` idles of the host.
inline unsigned long RequestsOver(quelvar::host::WindowHost& host, int idles) {
    const unsigned long before = VSTGUI::X11RequestCount();
    for (int i = 0; i < idles; ++i) host.idle();
    return VSTGUI::X11RequestCount() - before;
}

template <class Effect, class Editor>
void ExpectIdlesWithNothingNewSendNothing() {
    if (!quelvar::test::ensureDisplay()) GTEST_SKIP() << "no X display and no Xvfb";
    auto* effect = new QuelvarEffects::BaseDLLEdit<Effect, Editor>(quelvar::host::hostCallback);
    quelvar::host::Instance instance(effect->getAeffect());  // closes and deletes the effect
    instance.start(44100.0f, 512);
    std::string error;
    auto host = quelvar::host::WindowHost::create(instance, error);
    ASSERT_TRUE(host) << error;
    ASSERT_TRUE(host->openEditor());
    // The first idles send the picture and map the window; what the server tells the window
    // about its mapping (the pointer entering it, say) may come a little later. Wait until a
    // run of idles sends nothing, or give up and count anyway.
    for (int i = 0; i < 50 && RequestsOver(*host, 10) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));

    EXPECT_EQ(RequestsOver(*host, 300), 0u);
    host->closeEditor();
}

}  // namespace window_idles
