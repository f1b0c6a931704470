// Brasquel's and Tarnwick's windows inside a real X11 window, as a host shows them: the screen
// shows exactly what the offscreen picture shows.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "host/editor_view.h"
#include "platform/vst/offscreen_editor.h"
#include "tests/support/test_support.h"
#include "tests/support/virtual_display.h"

namespace {

using quelvar::host::Picture;

class RealWindow : public ::testing::TestWithParam<const char*> {};

TEST_P(RealWindow, ScreenEqualsTheOffscreenPicture) {
    if (!quelvar::test::ensureDisplay()) GTEST_SKIP() << "no X display and no Xvfb";
    auto plugin = quelvar::test::load(GetParam());
    plugin->setParameter(0, 0.8f);
    plugin->setParameter(1, 0.3f);

    Picture offscreen;
    {
        quelvar::host::OffscreenEditor window(*plugin);
        ASSERT_TRUE(window.open());
        window.idle(2);
        ASSERT_TRUE(window.picture(offscreen));
    }

    std::string error;
    auto host = quelvar::host::WindowHost::create(*plugin, error);
    ASSERT_TRUE(host) << error;
    ASSERT_TRUE(host->openEditor());
    Picture screen;
    // The server draws asynchronously: idle until what it shows settles on the picture.
    for (int i = 0; i < 60; ++i) {
        host->idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ASSERT_TRUE(host->grab(screen));
        if (quelvar::host::countDifferentPixels(screen, offscreen) == 0) break;
    }
    EXPECT_EQ(quelvar::host::countDifferentPixels(screen, offscreen), 0);
    host->closeEditor();
}

INSTANTIATE_TEST_SUITE_P(Windows, RealWindow, ::testing::Values("Brasquel", "Tarnwick"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
