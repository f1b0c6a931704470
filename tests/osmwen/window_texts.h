// An effect with its window built in the test's own process, for reading what the window's
// controls show: the texts under the knobs and the menu's entry.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "framework/base_dll_edit.h"
#include "framework/gui/knob.h"
#include "host/vst_host.h"
#include "platform/gui/vstgui.h"
#include "tests/osmwen/editor_driver.h"

namespace quelvar {
namespace test {

template <class Effect, class Editor>
class WindowInProcess {
public:
    WindowInProcess()
        : effect(new QuelvarEffects::BaseDLLEdit<Effect, Editor>(host::hostCallback)),
          instance(effect->getAeffect()),
          window(instance) {}

    const host::Instance& host() const { return instance; }
    void idle() { window.idle(); }

    template <class View>
    View* find(const char* type, int tag) const {
        VSTGUI::CFrame* frame = static_cast<vst::AEffGUIEditor*>(effect->getEditor())->getFrame();
        for (int32_t i = 0; frame && i < frame->getNbViews(); ++i) {
            auto* control = dynamic_cast<VSTGUI::CControl*>(frame->getView(i));
            if (control && control->isTypeOf(type) && control->getTag() == tag)
                return static_cast<View*>(control);
        }
        return nullptr;
    }
    std::string knobText(int tag) const {
        const auto* knob = find<QuelvarEffects::Knob>("Knob", tag);
        return knob ? knob->ValueText() : "(no knob)";
    }
    int menuEntry(int tag) const {
        const auto* menu = find<VSTGUI::COptionMenu>("COptionMenu", tag);
        return menu ? menu->getCurrentIndex() : -1;
    }

private:
    vst::AudioEffect* effect;
    host::Instance instance;
    WindowDriver window;
};

// The menu shows the entry of the level that runs, whatever value the host sets: the top entry
// covers 1.0 too.
template <class Window>
void ExpectMenuShowsTheLevelThatRuns(Window& w, int renderLevel) {
    const std::pair<float, int> cases[] = {{0.0f, 0}, {0.3f, 1}, {0.5f, 2}, {0.85f, 3}, {1.0f, 3}};
    for (const auto& [value, entry] : cases) {
        w.host().setParameter(renderLevel, value);
        w.idle();
        EXPECT_EQ(w.menuEntry(renderLevel), entry) << value;
    }
}

}  // namespace test
}  // namespace quelvar
