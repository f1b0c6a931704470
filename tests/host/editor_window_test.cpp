// Plug-in windows as hosts see them, through the .so: a real X11 window opened, idled and closed
// over and over showing what the offscreen render shows, the host's X error handler left alone
// with a bad parent, an effect closed with its window open, and (on a probe plug-in built on
// the same editor base) a user's drag reaching the host and other threads' values reaching the
// window only at its idle.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <thread>

#include "host/cli.h"
#include "host/editor_view.h"
#include "platform/vst/offscreen_editor.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_support.h"
#include "tests/support/virtual_display.h"

// Last: Xlib's macros would clash with GoogleTest's names.
#include <X11/Xlib.h>
#undef None
#undef Bool
#undef Status

using namespace quelvar;

namespace {

int xErrors = 0;
int countXError(Display*, XErrorEvent*) {
    ++xErrors;
    return 0;
}

// The host's own error handler stays installed around every test, as in a real host.
class HostErrorHandler {
public:
    HostErrorHandler() : previous(XSetErrorHandler(countXError)) { xErrors = 0; }
    ~HostErrorHandler() { XSetErrorHandler(previous); }
    bool stillOurs() const {
        XErrorHandler current = XSetErrorHandler(countXError);
        return current == countXError;
    }

private:
    XErrorHandler previous;
};

host::Picture offscreenPicture(const host::Instance& instance) {
    host::OffscreenEditor editor(instance);
    EXPECT_TRUE(editor.open());
    editor.idle(2);
    host::Picture picture;
    EXPECT_TRUE(editor.picture(picture));
    return picture;
}

// Idles the real window (or only waits, with `idling` false) until its pixels match `expected`
// (the X server shows what a second connection drew a moment later), at most about two seconds.
bool windowShows(host::WindowHost& window, const host::Picture& expected, int64_t& different,
                 bool idling = true) {
    host::Picture shown;
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (idling) window.idle();
        if (window.grab(shown) && (different = host::countDifferentPixels(shown, expected)) == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

class EditorWindow : public ::testing::TestWithParam<std::string> {};

TEST_P(EditorWindow, OpensIdlesAndClosesAHundredTimesShowingTheOffscreenPicture) {
    if (!test::ensureDisplay()) GTEST_SKIP() << "no X display and no Xvfb";
    HostErrorHandler handler;
    auto plugin = test::load(GetParam());
    const host::Picture expected = offscreenPicture(*plugin);

    std::string error;
    auto window = host::WindowHost::create(*plugin, error);
    ASSERT_TRUE(window) << error;
    EXPECT_EQ(window->width(), expected.width);
    EXPECT_EQ(window->height(), expected.height);
    for (int round = 0; round < 100; ++round) {
        ASSERT_TRUE(window->openEditor()) << "round " << round;
        for (int i = 0; i < 3; ++i) window->idle();
        if (round == 0 || round == 99) {
            int64_t different = -1;
            EXPECT_TRUE(windowShows(*window, expected, different))
                << different << " pixels differ in round " << round;
        }
        window->closeEditor();
        int width = 0, height = 0;
        ASSERT_TRUE(host::editorSize(*plugin, width, height));
        EXPECT_EQ(width, expected.width);
    }
    window.reset();
    EXPECT_EQ(xErrors, 0);
    EXPECT_TRUE(handler.stillOurs());
}

// A host may be slow to send its first idle: the window shows its picture from the open on.
TEST_P(EditorWindow, ShowsItsPictureBeforeTheFirstIdle) {
    if (!test::ensureDisplay()) GTEST_SKIP() << "no X display and no Xvfb";
    HostErrorHandler handler;
    auto plugin = test::load(GetParam());
    const host::Picture expected = offscreenPicture(*plugin);
    std::string error;
    auto window = host::WindowHost::create(*plugin, error);
    ASSERT_TRUE(window) << error;
    ASSERT_TRUE(window->openEditor());
    int64_t different = -1;
    EXPECT_TRUE(windowShows(*window, expected, different, false)) << different << " pixels differ";
    window->closeEditor();
    EXPECT_EQ(xErrors, 0);
}

// A host may hand over a window id that is gone, or none at all: no window, no crash, and the
// host's error handler as it was.
TEST_P(EditorWindow, BadParentsAreRefused) {
    if (!test::ensureDisplay()) GTEST_SKIP() << "no X display and no Xvfb";
    HostErrorHandler handler;
    auto plugin = test::load(GetParam());
    for (uintptr_t parent : {uintptr_t{0}, uintptr_t{0x1fffffff}, uintptr_t{1}}) {
        SCOPED_TRACE(parent);
        EXPECT_EQ(plugin->dispatch(vst::effEditOpen, 0, 0, reinterpret_cast<void*>(parent)), 0);
        plugin->dispatch(vst::effEditIdle);
        plugin->dispatch(vst::effEditClose);
        EXPECT_TRUE(handler.stillOurs());
    }
    // Still opens afterwards.
    std::string error;
    auto window = host::WindowHost::create(*plugin, error);
    ASSERT_TRUE(window) << error;
    EXPECT_TRUE(window->openEditor());
}

TEST_P(EditorWindow, EffectClosedWithItsWindowOpen) {
    if (!test::ensureDisplay()) GTEST_SKIP() << "no X display and no Xvfb";
    HostErrorHandler handler;
    auto plugin = test::load(GetParam());
    std::string error;
    auto window = host::WindowHost::create(*plugin, error);
    ASSERT_TRUE(window) << error;
    ASSERT_TRUE(window->openEditor());
    window->idle();
    plugin.instance.reset();  // effClose with the window up
    window->detach();
    window.reset();
    EXPECT_EQ(xErrors, 0);

    // The same offscreen, and a window opened twice without a close between.
    auto again = test::load(GetParam());
    host::OffscreenEditor offscreen(*again);
    ASSERT_TRUE(offscreen.open());
    ASSERT_TRUE(offscreen.open());
    offscreen.idle();
    again.instance.reset();
    offscreen.detach();
}

// Two of our plug-ins in one host each carry their own window code and connection. Their windows
// open together and close in either order; meanwhile every failing X call of the host reaches
// the host's handler, and nothing of ours does. (What hosts do with the handler meanwhile, and
// unloading one of the two: error_trap_test.cpp.)
TEST(EditorWindows, TwoPluginsShareTheHostsErrorHandler) {
    if (!test::ensureDisplay()) GTEST_SKIP() << "no X display and no Xvfb";
    HostErrorHandler handler;
    auto first = test::load("Brasquel");
    auto second = test::load("Tarnwick");
    std::string error;
    auto firstWindow = host::WindowHost::create(*first, error);
    auto secondWindow = host::WindowHost::create(*second, error);
    ASSERT_TRUE(firstWindow && secondWindow) << error;

    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window gone =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, gone);
    XSync(display, False);
    int expected = 0;
    auto hostCallFails = [&](const char* when) {
        XMapWindow(display, gone);
        XSync(display, False);
        EXPECT_EQ(xErrors, ++expected) << when;
    };

    for (const bool firstClosesFirst : {false, true}) {
        SCOPED_TRACE(firstClosesFirst ? "first closes first" : "last opened closes first");
        ASSERT_TRUE(firstWindow->openEditor());
        ASSERT_TRUE(secondWindow->openEditor());
        firstWindow->idle();
        secondWindow->idle();
        hostCallFails("both open");
        (firstClosesFirst ? firstWindow : secondWindow)->closeEditor();
        hostCallFails("one open");
        (firstClosesFirst ? secondWindow : firstWindow)->closeEditor();
        hostCallFails("both closed");
        if (firstClosesFirst) {
            ASSERT_TRUE(firstWindow->openEditor());
            firstWindow->closeEditor();
            hostCallFails("reopened and closed");
        }
        EXPECT_TRUE(handler.stillOurs());
    }
    XCloseDisplay(display);
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EditorWindow);
INSTANTIATE_TEST_SUITE_P(Built, EditorWindow, ::testing::ValuesIn(test::builtPlugins()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

// --- the probe: one slider over parameter 0 ----------------------------------------------

struct Probe {
    std::unique_ptr<host::PluginLibrary> library;
    std::unique_ptr<host::Instance> instance;
};

Probe loadProbe() {
    Probe probe;
    std::string error;
    probe.library = host::PluginLibrary::open(EDITOR_PROBE_PLUGIN, error);
    EXPECT_TRUE(probe.library) << error;
    if (probe.library) probe.instance = host::Instance::create(*probe.library);
    return probe;
}

// Share of the slider's column lit, read from the picture (the slider is 100 pixels high).
int litRows(const host::Picture& picture) {
    int lit = 0;
    for (int y = 0; y < picture.height; ++y)
        if ((picture.pixels[static_cast<size_t>(y) * picture.width + 20] & 0xFFFFFF) == 0xFFFFFF)
            ++lit;
    return lit;
}

TEST(EditorProbe, ValuesFromOtherThreadsReachTheWindowAtItsIdle) {
    Probe probe = loadProbe();
    ASSERT_TRUE(probe.instance);
    host::OffscreenEditor editor(*probe.instance);
    ASSERT_TRUE(editor.open());
    editor.idle();
    host::Picture picture;
    ASSERT_TRUE(editor.picture(picture));
    EXPECT_EQ(litRows(picture), 0);

    std::thread automation([&] { probe.instance->setParameter(0, 0.5f); });
    automation.join();
    ASSERT_TRUE(editor.picture(picture));
    EXPECT_EQ(litRows(picture), 0) << "drawn before the window's idle";
    editor.idle();
    ASSERT_TRUE(editor.picture(picture));
    EXPECT_EQ(litRows(picture), 50);

    // Stored while closed, then the window opens on the effect's current value.
    editor.close();
    std::thread([&] { probe.instance->setParameter(0, 0.25f); }).join();
    ASSERT_TRUE(editor.open());
    editor.idle();
    ASSERT_TRUE(editor.picture(picture));
    EXPECT_EQ(litRows(picture), 25);
}

TEST(EditorProbe, DragThroughTheCommandLineReportsTheGestureToTheHost) {
    const test::ScratchDir dir("probe");
    ASSERT_TRUE(dir.made());
    const std::string png = dir / "probe.png";
    std::ostringstream out, err;
    const int result = host::runHost({"editor", EDITOR_PROBE_PLUGIN, "--png", png, "--param",
                                      "0=0.1", "--drag", "20,80:20,30", "--idle", "2"},
                                     out, err, false);
    ASSERT_EQ(result, 0) << err.str();
    std::istringstream lines(out.str());
    std::vector<std::string> calls;
    for (std::string line; std::getline(lines, line);) calls.push_back(line);
    ASSERT_GE(calls.size(), 3u) << out.str();
    EXPECT_EQ(calls.front(), "begin edit 0");
    EXPECT_EQ(calls[1], "automate 0 0.2");
    EXPECT_EQ(calls[calls.size() - 2], "automate 0 0.7");
    EXPECT_EQ(calls.back(), "end edit 0");
    for (size_t i = 1; i + 1 < calls.size(); ++i) EXPECT_EQ(calls[i].rfind("automate 0 ", 0), 0u);
    FILE* written = std::fopen(png.c_str(), "rb");
    EXPECT_TRUE(written);
    if (written) std::fclose(written);
}

// The real-window form: the window's pixels as the X server shows them, which for the probe at
// 0.75 are its lower three quarters lit.
TEST(EditorCommand, RealWindowForSecondsWithAScreenshot) {
    if (!test::ensureDisplay()) GTEST_SKIP() << "no X display and no Xvfb";
    const test::ScratchDir dir("probe");
    ASSERT_TRUE(dir.made());
    const std::string png = dir / "probe-window.png";
    std::ostringstream out, err;
    ASSERT_EQ(host::runHost({"editor", EDITOR_PROBE_PLUGIN, "--window", "--seconds", "0.3",
                             "--param", "0=0.75", "--screenshot", png},
                            out, err, false),
              0)
        << err.str();
    cairo_surface_t* shot = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(shot), CAIRO_STATUS_SUCCESS);
    host::Picture picture{
        cairo_image_surface_get_width(shot), cairo_image_surface_get_height(shot), {}};
    const int stride = cairo_image_surface_get_stride(shot);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.pixels.push_back(*reinterpret_cast<const uint32_t*>(
                cairo_image_surface_get_data(shot) + y * stride + x * 4));
    cairo_surface_destroy(shot);
    EXPECT_EQ(picture.width, 40);
    EXPECT_EQ(litRows(picture), 75);
}

// Bad usage is one line and status 2, as for render, and says what is wrong.
TEST(EditorCommand, RefusesBadCommandLines) {
    const std::string probe = EDITOR_PROBE_PLUGIN;
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } bad[] = {
        {{"editor"}, "editor needs PLUGIN and --png OUT.png or --window"},
        {{"editor", probe}, "editor needs --png OUT.png (drawn offscreen) or --window"},
        {{"editor", probe, probe, "--window"}, "editor takes one PLUGIN"},
        {{"editor", probe, "--png", "a.png", "--window"},
         "--png draws the window offscreen and --window opens a real one: give one of them"},
        {{"editor", probe, "--png"}, "option --png needs a value"},
        {{"editor", probe, "--png="}, "--png needs a file name"},
        {{"editor", probe, "--png", "a.png", "--click", "3"}, "bad --click '3'"},
        {{"editor", probe, "--png", "a.png", "--click", "nan,3"}, "bad --click"},
        {{"editor", probe, "--png", "a.png", "--drag", "1,2-3,4"}, "bad --drag '1,2-3,4'"},
        {{"editor", probe, "--png", "a.png", "--param", "x=1"}, "expected INDEX=VALUE"},
        {{"editor", probe, "--png", "a.png", "--param", "0=2"}, "outside 0..1"},
        {{"editor", probe, "--png", "a.png", "--idle", "-1"}, "bad idle count '-1'"},
        {{"editor", probe, "--png", "a.png", "--seconds", "3"}, "--seconds goes with --window"},
        {{"editor", probe, "--window", "--seconds", "-1"}, "bad --seconds '-1'"},
        {{"editor", probe, "--window", "--click", "1,1"},
         "--click and --drag drive the offscreen window"},
        {{"editor", probe, "--window", "--idle", "3"}, "--idle goes with --png"},
        {{"editor", probe, "--png", "a.png", "--screenshot", "b.png"},
         "--screenshot goes with --window"},
        {{"editor", probe, "--png", "a.png", "--param", "7=0.5"}, "unknown parameter index 7"},
        {{"editor", probe, "--png", "a.png", "--program", "3"}, "program 3 is out of range"},
        {{"editor", probe, "--png", "a.png", "--bogus"}, "unknown option --bogus"},
        {{"editor", probe, "--png", "a.png", "--click", "40,10"},
         "--click at 40,10 is outside the window, which is 40 x 100 pixels"},
        {{"editor", probe, "--png", "a.png", "--click", "10,-0.5"},
         "--click at 10,-0.5 is outside"},
        {{"editor", probe, "--png", "a.png", "--drag", "20,100:20,50"},
         "--drag starting at 20,100 is outside"},
    };
    for (const auto& c : bad) {
        std::ostringstream out, err;
        std::string shown;
        for (const auto& word : c.args) shown += word + " ";
        EXPECT_EQ(host::runHost(c.args, out, err, false), 2) << shown;
        const std::string said = err.str();
        EXPECT_EQ(said.rfind("quelvar-host: ", 0), 0u) << shown << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << shown << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(out.str(), "") << shown;
    }
}

// A drag may end outside the window, as a real one turning a control past the window's edge
// does; the slider then stops at its end.
TEST(EditorProbe, DragMayEndOutsideTheWindow) {
    const test::ScratchDir dir("probe");
    ASSERT_TRUE(dir.made());
    std::ostringstream out, err;
    ASSERT_EQ(host::runHost({"editor", EDITOR_PROBE_PLUGIN, "--png", dir / "p.png", "--param",
                             "0=0.5", "--drag", "20,50:20,-500"},
                            out, err, false),
              0)
        << err.str();
    EXPECT_NE(out.str().find("automate 0 1\n"), std::string::npos) << out.str();
}

// --help is where a user learns what the editor's options do.
TEST(EditorCommand, HelpExplainsEveryOption) {
    std::ostringstream out, err;
    ASSERT_EQ(host::runHost({"--help"}, out, err, false), 0);
    for (const char* text : {"editor PLUGIN --png OUT.png", "editor PLUGIN --window", "--click X,Y",
                             "must lie inside the window", "--drag X1,Y1:X2,Y2", "may lie outside",
                             "--idle N", "before the picture is", "--seconds S",
                             "(default 2 seconds)", "--screenshot OUT.png", "automate INDEX VALUE"})
        EXPECT_NE(out.str().find(text), std::string::npos) << text;
}

}  // namespace
