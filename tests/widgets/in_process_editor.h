// A plug-in's effect and window built in the test's own process, for tests that look at the
// window's views directly. The test's thread is the host's UI thread.
#pragma once

#include <gtest/gtest.h>

#include "framework/base_dll_edit.h"
#include "platform/gui/vstgui.h"
#include "platform/vst/aeffect.h"

namespace quelvar {
namespace test {

inline intptr_t QuietHost(vst::AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == vst::audioMasterVersion ? 2400 : 0;
}

template <class Effect, class Editor>
struct InProcessEditor {
    QuelvarEffects::BaseDLLEdit<Effect, Editor> effect{&QuietHost};

    Editor& editor() { return *static_cast<Editor*>(effect.getEditor()); }
    // Offscreen, as our own host opens it.
    void open() { ASSERT_TRUE(editor().open(nullptr)); }
    VSTGUI::CFrame* frame() { return editor().getFrame(); }
    void idle(int times = 1) {
        for (int i = 0; i < times; ++i) editor().idle();
    }
    void click(double x, double y, int32_t buttons = VSTGUI::kLButton) {
        frame()->moveMouse(VSTGUI::CPoint(x, y), 0);
        frame()->pressMouse(VSTGUI::CPoint(x, y), buttons);
        frame()->releaseMouse(VSTGUI::CPoint(x, y), 0);
        idle();
    }
};

}  // namespace test
}  // namespace quelvar
