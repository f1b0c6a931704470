// Brasquel's window, driven as a user and a host drive it.
#include <gtest/gtest.h>

#include <string>

#include "effects/brasquel/editor.h"
#include "framework/gui/help.h"
#include "framework/gui/knob.h"
#include "host/editor_view.h"
#include "platform/vst/offscreen_editor.h"
#include "tests/support/test_support.h"
#include "tests/widgets/editor_stress.h"
#include "tests/widgets/in_process_editor.h"

namespace {

using quelvar::host::OffscreenEditor;
using quelvar::host::Picture;

constexpr uint32_t kGreen = 0x00ff00;

uint32_t At(const Picture& picture, int x, int y) {
    return picture.pixels[static_cast<size_t>(y) * picture.width + x] & 0xffffff;
}

Picture Render(OffscreenEditor& window) {
    Picture picture;
    window.idle();
    EXPECT_TRUE(window.picture(picture));
    return picture;
}

// The graph spans (16, 40)-(192, 92): 176 wide, its middle line at y 71 and the centre column
// at x 104; the bump reaches 21 pixels up or down.
TEST(BrasquelWindow, GraphFollowsDepthAndWidth) {
    struct Probe {
        int x, y;
        bool green;
    };
    struct Case {
        float depth, width;
        std::vector<Probe> probes;
    } cases[] = {
        {0.5f, 0.5f, {{20, 71, true}, {104, 71, true}, {104, 50, false}}},  // flat
        {1.0f, 0.5f, {{20, 71, true}, {104, 50, true}, {104, 71, false}, {140, 71, false}}},
        {0.0f, 0.5f, {{20, 71, true}, {103, 91, true}, {104, 71, false}, {140, 71, false}}},
        {1.0f, 0.0f, {{60, 71, true}, {104, 50, true}, {100, 60, false}, {110, 60, false}}},
        {1.0f, 1.0f, {{17, 71, true}, {104, 50, true}, {60, 71, false}, {150, 71, false}}},
    };
    auto plugin = quelvar::test::load("Brasquel");
    for (const Case& c : cases) {
        plugin->setParameter(0, c.depth);
        plugin->setParameter(1, c.width);
        OffscreenEditor window(*plugin);
        ASSERT_TRUE(window.open());
        const Picture picture = Render(window);
        for (const Probe& p : c.probes)
            EXPECT_EQ(At(picture, p.x, p.y) == kGreen, p.green)
                << "depth " << c.depth << " width " << c.width << " at " << p.x << "," << p.y;
    }
}

TEST(BrasquelWindow, HelpPanelCoversTheControlsAndClosesToTheSamePicture) {
    auto plugin = quelvar::test::load("Brasquel");
    OffscreenEditor window(*plugin);
    ASSERT_TRUE(window.open());
    const Picture before = Render(window);
    ASSERT_NE(At(before, 56, 140), 0u);  // the Depth dial

    window.click(130, 10, vst::kMouseRight);
    window.leave();
    EXPECT_EQ(Render(window).pixels, before.pixels);

    window.click(130, 10, vst::kMouseLeft);  // "HELP"
    Picture open = Render(window);
    EXPECT_EQ(At(open, 56, 140), 0u);  // the knobs have left with the panel over them
    EXPECT_EQ(At(open, 150, 140), 0u);
    EXPECT_EQ(At(open, 6, 45), 0xff00ffu);  // the scroll thumb at the top

    // 26 lines, 12 rows: 14 steps down at most, then back up to the top.
    for (int i = 0; i < 20; ++i) window.click(115, 10, vst::kMouseLeft);
    open = Render(window);
    EXPECT_EQ(At(open, 6, 45), 0u);
    EXPECT_EQ(At(open, 6, 45 + 192 - 1), 0xff00ffu);  // the thumb at the bottom of the page
    for (int i = 0; i < 20; ++i) window.click(200, 10, vst::kMouseLeft);
    EXPECT_EQ(At(Render(window), 6, 45), 0xff00ffu);

    window.click(158, 10, vst::kMouseLeft);  // the middle third closes
    window.leave();
    EXPECT_EQ(Render(window).pixels, before.pixels);

    window.click(190, 10, vst::kMouseLeft);  // "About..."
    const Picture about = Render(window);
    EXPECT_EQ(At(about, 6, 45), 0u);  // no thumb on the about page
    EXPECT_EQ(At(about, 56, 140), 0u);
}

// A drag on the Depth knob from 0.5 upward: the host sees one begin, automations with the
// knob's tag, one end, and the effect ends at 1.
TEST(BrasquelWindow, KnobDragReachesTheHostAsOneEdit) {
    auto plugin = quelvar::test::load("Brasquel");
    OffscreenEditor window(*plugin);
    ASSERT_TRUE(window.open());
    window.drag(56, 150, 56, 40, vst::kMouseRight);
    EXPECT_TRUE(plugin->events().editorCalls.empty());
    EXPECT_EQ(plugin->getParameter(0), 0.5f);

    window.drag(56, 150, 56, 40, vst::kMouseLeft, 11);
    const auto calls = plugin->events().editorCalls;
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front().opcode, vst::audioMasterBeginEdit);
    EXPECT_EQ(calls.back().opcode, vst::audioMasterEndEdit);
    float last = 0;
    for (size_t i = 1; i + 1 < calls.size(); ++i) {
        EXPECT_EQ(calls[i].opcode, vst::audioMasterAutomate);
        EXPECT_EQ(calls[i].index, 0);
        EXPECT_GE(calls[i].value, last);
        last = calls[i].value;
    }
    EXPECT_EQ(last, 1.0f);
    EXPECT_EQ(plugin->getParameter(0), 1.0f);
    for (const auto& call : calls) EXPECT_EQ(call.index, 0);
}

using Window = quelvar::test::InProcessEditor<QuelvarEffects::Brasquel::BaseDLL,
                                              QuelvarEffects::Brasquel::Editor>;

TEST(BrasquelWindow, KnobsShowTheEffectsDisplayTexts) {
    Window window;
    window.effect.setParameter(0, 0.9f);  // closed: nothing to show yet
    window.open();
    EXPECT_STREQ(window.editor().DepthKnob()->ValueText(), "79");  // cut, not rounded
    for (float v : {0.0f, 0.125f, 0.5f, 0.731f, 0.999f, 1.0f}) {
        for (int index : {0, 1}) {
            window.effect.setParameter(index, v);
            window.idle();  // a change from between the host's calls shows at the next idle
            char display[64] = {};
            window.effect.getParameterDisplay(index, display);
            QuelvarEffects::Knob* knob =
                index == 0 ? window.editor().DepthKnob() : window.editor().WidthKnob();
            EXPECT_STREQ(knob->ValueText(), display) << index << " " << v;
            EXPECT_EQ(knob->getValue(), v);
        }
    }
    window.editor().close();
    window.effect.setParameter(0, 0.25f);  // closed again: no views, nothing happens
    EXPECT_EQ(window.editor().DepthKnob(), nullptr);
}

}  // namespace

namespace {

TEST(EditorThreads, BrasquelWindowOpensAndClosesUnderAutomationAndAudio) {
    quelvar::test::StressOpenIdleClose<QuelvarEffects::Brasquel::BaseDLL,
                                       QuelvarEffects::Brasquel::Editor>(
        [](QuelvarEffects::Brasquel::Editor& editor, int index) {
            return index == 0 ? editor.DepthKnob() : editor.WidthKnob();
        },
        2);
}

}  // namespace
