// Every plug-in's window edited by a user while the host automates and switches programs on a
// second thread and the audio thread processes: the UI thread (this test's thread) drags the
// window's knobs, sliders, value boxes and menus through the offscreen frame's mouse. Run under
// ThreadSanitizer (*Thread*), this is where a value written by the window and by the host at
// once shows up. Once the threads are quiet, the host, the effect and the window must agree.
#include <atomic>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "host/editor_view.h"
#include "platform/vst/offscreen_editor.h"
#include "tests/conformance/conformance.h"

using namespace quelvar;
using namespace quelvar::conformance;

namespace {

// A left-button drag from (x1, y1) to (x2, y2); a click where both ends are the same.
struct Gesture {
    double x1, y1, x2, y2;
};

// A part of the window drawn from the audio or the clock rather than from parameter values.
struct Area {
    int left, top, right, bottom;
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct Layout {
    std::vector<Gesture> gestures;
    std::vector<Area> moving;
};

const std::map<std::string, Layout>& Layouts() {
    static const std::map<std::string, Layout> layouts = {
        {"Brasquel", {{{56, 150, 56, 135}, {152, 150, 152, 162}}, {}}},
        {"Tarnwick",
         {{{53, 245, 53, 230}, {143, 245, 143, 257}, {233, 345, 233, 330}, {53, 345, 53, 360}},
          {{0, 40, 288, 185}}}},  // the level meters
        {"Osmalith",
         {{{414, 228, 414, 228},  // Render Level: the list opens above the menu
           {392, 179, 392, 179},
           {414, 228, 414, 228},
           {392, 211, 392, 211},
           {172, 212, 172, 197},
           {452, 172, 452, 184},
           {20, 150, 20, 120},
           {56, 200, 56, 180}},
          {}}},
        {"Wendrick",
         {{{118, 120, 118, 135},
           {225, 120, 225, 105},
           {240, 225, 240, 212},
           {20, 200, 20, 170},
           {331, 226, 331, 226},  // Render Level
           {294, 160, 294, 160},
           {331, 226, 331, 226},
           {294, 192, 294, 192}},
          {{390, 47, 468, 255}}}},  // the groove helix
        {"Veltrane",
         {{{412, 94, 412, 79},     // first point's pan
           {412, 116, 412, 126},   // its pitch
           {456, 94, 456, 84},     // its pan LFO amplitude
           {551, 194, 551, 184},   // second point's pitch LFO phase
           {236, 430, 236, 430}},  // the interpolation shape
          {{10, 55, 320, 412}}}},  // the graph, whose points the LFOs move
    };
    return layouts;
}

void Perform(host::OffscreenEditor& window, const Gesture& g) {
    if (g.x1 == g.x2 && g.y1 == g.y2)
        window.click(g.x1, g.y1, vst::kMouseLeft);
    else
        window.drag(g.x1, g.y1, g.x2, g.y2, vst::kMouseLeft, 4);
}

host::Picture Shown(host::OffscreenEditor& window) {
    window.leave();
    window.idle(2);
    host::Picture picture;
    EXPECT_TRUE(window.picture(picture));
    return picture;
}

std::vector<std::string> Displays(const host::Instance& instance) {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < instance.numParams(); ++i)
        texts.push_back(instance.parameterDisplay(i));
    return texts;
}

// The host's other threads, stopped and joined however the test ends.
class HostThreads {
public:
    explicit HostThreads(const host::Instance& instance) {
        audio = std::thread([this, &instance] {
            const auto input = testSignal(256);
            std::vector<float> left(256), right(256);
            while (!stop.load())
                instance.processStereo(input.left.data(), input.right.data(), left.data(),
                                       right.data(), 256, 256);
        });
        automation = std::thread([this, &instance] {
            for (unsigned step = 1; !stop.load(); ++step) {
                for (int32_t index = 0; index < instance.numParams(); ++index)
                    instance.setParameter(
                        index, static_cast<float>((step * 7 + index * 13) % 101) / 100.0f);
                if (step % 4 == 0) instance.setProgram(static_cast<int32_t>(step / 4 % 16));
            }
        });
    }
    ~HostThreads() { Stop(); }
    void Stop() {
        stop.store(true);
        if (audio.joinable()) audio.join();
        if (automation.joinable()) automation.join();
    }

private:
    std::atomic<bool> stop{false};
    std::thread audio, automation;
};

class EditorDragThreads : public PluginTest {};

TEST_P(EditorDragThreads, WindowEditsWhileTheHostAutomatesAndSwitchesPrograms) {
    const auto found = Layouts().find(product());
    if (found == Layouts().end()) GTEST_SKIP() << "no layout for " << product();
    const Layout& layout = found->second;
    auto plugin = fresh(44100.0f, 256);
    const host::Instance& instance = *plugin;
    host::OffscreenEditor window(instance);
    ASSERT_TRUE(window.open());
    {
        HostThreads others(instance);
        for (int round = 0; round < 40; ++round)
            for (const Gesture& g : layout.gestures) Perform(window, g);
    }
    window.idle(2);

    // The values the host reads are the current program's own: choosing it again keeps them.
    const std::vector<float> before = parameterValues(instance);
    instance.setProgram(instance.program());
    EXPECT_EQ(parameterValues(instance), before);

    // Every edit of a quiet window reaches the effect as the host heard it.
    instance.setProgram(1);
    window.idle();
    const size_t heardBefore = instance.events().automations.size();
    for (const Gesture& g : layout.gestures) Perform(window, g);
    const auto heard = instance.events().automations;
    ASSERT_GT(heard.size(), heardBefore);
    std::map<int32_t, float> lastHeard;
    for (size_t i = heardBefore; i < heard.size(); ++i) lastHeard[heard[i].index] = heard[i].value;
    for (const auto& [index, value] : lastHeard)
        EXPECT_EQ(instance.getParameter(index), value) << "parameter " << index;

    // The window shows what a fresh window of the same values shows, and the host reads the
    // same texts and latency.
    auto reference = fresh(44100.0f, 256);
    reference->setProgram(instance.program());
    for (int32_t i = 0; i < instance.numParams(); ++i)
        reference->setParameter(i, instance.getParameter(i));
    EXPECT_EQ(Displays(instance), Displays(*reference));
    EXPECT_EQ(instance.initialDelay(), reference->initialDelay());
    host::OffscreenEditor referenceWindow(*reference);
    ASSERT_TRUE(referenceWindow.open());
    const host::Picture shown = Shown(window);
    const host::Picture expected = Shown(referenceWindow);
    ASSERT_EQ(shown.width, expected.width);
    ASSERT_EQ(shown.height, expected.height);
    int differing = 0;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            bool moving = false;
            for (const Area& a : layout.moving) moving = moving || a.contains(x, y);
            const size_t at = static_cast<size_t>(y) * shown.width + x;
            if (!moving && (shown.pixels[at] & 0xFFFFFF) != (expected.pixels[at] & 0xFFFFFF))
                ++differing;
        }
    EXPECT_EQ(differing, 0);
}

QUELVAR_FOR_EVERY_PLUGIN(EditorDragThreads);

}  // namespace
