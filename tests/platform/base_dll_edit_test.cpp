// The effect-with-editor join: every change reaches the effect first and then the editor,
// with the value the effect stored; the effect's own changes while it is being built reach no
// editor; the editor goes with the effect.
#include "framework/base_dll_edit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/vst_host.h"
#include "platform/vst/audio_effect.h"

namespace {

std::vector<std::string> calls;
bool editorDeleted = false;

class Effect : public vst::AudioEffectX {
public:
    explicit Effect(vst::HostCallback host) : AudioEffectX(host, 16, 2) {
        setParameter(0, 0.75f);  // as effects apply program 0 while they are built
    }
    void setParameter(int32_t index, float value) override {
        calls.push_back("effect " + std::to_string(index) + " " + std::to_string(value));
        values[index] = value;
    }
    float getParameter(int32_t index) override { return values[index]; }
    void processReplacing(float**, float**, int32_t) override {}
    float values[2] = {};
};

class Editor : public vst::AEffGUIEditor {
public:
    explicit Editor(vst::AudioEffect* effect) : AEffGUIEditor(effect) {}
    ~Editor() override { editorDeleted = true; }
    void setParameter(int32_t index, float value) override {
        calls.push_back("editor " + std::to_string(index) + " " + std::to_string(value));
    }
};

using Joined = QuelvarEffects::BaseDLLEdit<Effect, Editor>;

}  // namespace

TEST(BaseDLLEdit, EffectFirstThenEditorWithTheStoredValue) {
    calls.clear();
    auto* effect = new Joined(quelvar::host::hostCallback);
    EXPECT_EQ(calls, std::vector<std::string>{"effect 0 0.750000"});
    EXPECT_TRUE(effect->getAeffect()->flags & vst::kFlagHasEditor);

    calls.clear();
    effect->setParameter(1, 0.25f);
    effect->setParameter(1, 1.5f);
    effect->setParameter(0, -INFINITY);
    effect->setParameter(0, std::nanf(""));
    effect->setParameter(0, INFINITY);
    effect->setParameterAutomated(0, -0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"effect 1 0.250000", "editor 1 0.250000",
                                               "effect 1 1.000000", "editor 1 1.000000",
                                               "effect 0 0.000000", "editor 0 0.000000"}));
    editorDeleted = false;
    delete effect;
    EXPECT_TRUE(editorDeleted);
}
