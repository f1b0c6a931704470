// Every plug-in's window as a host drives it: the size is known before the window opens and
// stays the same; opening and closing cold, offscreen and in a real window; and the window
// opened, idled and closed on the UI thread while the audio thread processes and a third thread
// automates every parameter and switches programs (run under ThreadSanitizer: *Thread*).

#include <atomic>
#include <memory>
#include <thread>

#include "host/editor_view.h"
#include "tests/conformance/conformance.h"
#include "tests/support/virtual_display.h"

using namespace quelvar;
using namespace quelvar::conformance;

namespace {

class Editor : public PluginTest {};

TEST_P(Editor, OpensAndClosesColdWithItsSizeKnownBefore) {
    auto plugin = fresh();
    ASSERT_TRUE(plugin->record()->flags & vst::kFlagHasEditor);
    int width = 0, height = 0;
    ASSERT_TRUE(host::editorSize(*plugin, width, height)) << "no size before the window opens";

    host::OffscreenEditor offscreen(*plugin);
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(offscreen.open());
        offscreen.idle(2);
        host::Picture picture;
        ASSERT_TRUE(offscreen.picture(picture));
        EXPECT_EQ(picture.width, width);
        EXPECT_EQ(picture.height, height);
        offscreen.close();
    }
    if (test::ensureDisplay()) {
        std::string error;
        auto window = host::WindowHost::create(*plugin, error);
        ASSERT_TRUE(window) << error;
        ASSERT_TRUE(window->openEditor());
        window->idle();
        window->closeEditor();
    }
    int after = 0, afterHeight = 0;
    ASSERT_TRUE(host::editorSize(*plugin, after, afterHeight));
    EXPECT_EQ(after, width);
    EXPECT_EQ(afterHeight, height);
}

// A host's scan makes an instance of every plug-in, often hundreds: the editor made with each
// must not connect to the display (a connection is a socket held open) before its window opens.
TEST_P(Editor, InstancesConnectToNoDisplayBeforeTheWindowOpens) {
    if (!test::ensureDisplay()) GTEST_SKIP() << "no X display and no Xvfb";
    std::string error;
    auto library = host::PluginLibrary::open(test::pluginPath(product()), error);
    ASSERT_TRUE(library) << error;
    const int before = test::openFileCount();
    std::vector<std::unique_ptr<host::Instance>> instances;
    for (int i = 0; i < 20; ++i) {
        instances.push_back(host::Instance::create(*library));
        ASSERT_TRUE(instances.back());
        int width = 0, height = 0;
        EXPECT_TRUE(host::editorSize(*instances.back(), width, height));
        instances.back()->dispatch(vst::effEditIdle);
    }
    EXPECT_EQ(test::openFileCount(), before);
}

class EditorThreads : public PluginTest {};

TEST_P(EditorThreads, OpenIdleAndCloseWhileProcessingAndAutomating) {
    const bool display = test::ensureDisplay();  // before any thread: it may start Xvfb
    auto plugin = fresh(44100.0f, 256);
    const host::Instance& instance = *plugin;
    std::atomic<bool> stop{false};

    std::thread audio([&] {
        const auto input = testSignal(256);
        std::vector<float> left(256), right(256);
        while (!stop.load(std::memory_order_relaxed))
            instance.processStereo(input.left.data(), input.right.data(), left.data(), right.data(),
                                   256, 256);
    });
    std::thread automation([&] {
        unsigned step = 0;
        while (!stop.load(std::memory_order_relaxed)) {
            ++step;
            for (int32_t index = 0; index < instance.numParams(); ++index)
                instance.setParameter(index,
                                      static_cast<float>((step * 7 + index * 13) % 101) / 100.0f);
            if (step % 16 == 0) instance.setProgram(static_cast<int32_t>(step / 16 % 16));
        }
    });

    host::OffscreenEditor offscreen(instance);
    for (int round = 0; round < 12; ++round) {
        ASSERT_TRUE(offscreen.open());
        offscreen.idle(4);
        offscreen.close();
    }
    if (display) {
        std::string error;
        auto window = host::WindowHost::create(instance, error);
        EXPECT_TRUE(window) << error;
        for (int round = 0; window && round < 6; ++round) {
            EXPECT_TRUE(window->openEditor());
            for (int i = 0; i < 4; ++i) window->idle();
            window->closeEditor();
        }
    }
    // The effect closed with its window open while both threads still run into it is not what
    // a host does; stop them first.
    ASSERT_TRUE(offscreen.open());
    offscreen.idle();
    stop.store(true);
    audio.join();
    automation.join();
    plugin.instance.reset();
    offscreen.detach();
}

QUELVAR_FOR_EVERY_PLUGIN(Editor);
QUELVAR_FOR_EVERY_PLUGIN(EditorThreads);

}  // namespace
