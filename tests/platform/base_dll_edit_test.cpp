// The effect-with-editor join: every change reaches the effect first and then the editor,
// with the value the effect stored; the effect's own changes while it is being built reach no
// editor; the editor goes with the effect.
#include "framework/base_dll_edit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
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

// A window-less editor that logs what the host boundary asks of it. Parent 0xBAD stands for a
// window id the editor cannot open a window in.
class Editor : public vst::AEffEditor {
public:
    explicit Editor(vst::AudioEffect* effect) : AEffEditor(effect) {}
    ~Editor() override { editorDeleted = true; }
    void setParameter(int32_t index, float value) override {
        calls.push_back("editor " + std::to_string(index) + " " + std::to_string(value));
    }
    bool open(void* parent) override {
        AEffEditor::open(parent);
        calls.push_back("open");
        return true;
    }
    void close() override {
        // Reads the effect, as a real close may: it must still be whole.
        calls.push_back("close " + std::to_string(effect->getParameter(0)));
        AEffEditor::close();
    }
    bool hasWindow() const override { return isOpen() && systemWindow != bogusParent(); }
    static void* bogusParent() { return reinterpret_cast<void*>(0xBAD); }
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

// What every editor's window follows toward a host, whatever the editor does itself.
TEST(BaseDLLEdit, HostOpensAndClosesTheWindowByTheRules) {
    int window = 0;
    struct Case {
        const char* what;
        std::vector<void*> opens;
        std::vector<bool> answers;
        std::vector<std::string> calls;
        bool openAfter;
    };
    const Case cases[] = {
        {"null parent", {nullptr}, {false}, {}, false},
        {"bogus parent", {Editor::bogusParent()}, {false}, {"open", "close 0.750000"}, false},
        {"twice", {&window, &window}, {true, true}, {"open", "close 0.750000", "open"}, true},
        {"open, then null", {&window, nullptr}, {true, false}, {"open", "close 0.750000"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto effect = std::make_unique<Joined>(quelvar::host::hostCallback);
        vst::AEffect* record = effect->getAeffect();
        calls.clear();
        for (size_t i = 0; i < c.opens.size(); ++i)
            EXPECT_EQ(record->dispatcher(record, vst::effEditOpen, 0, 0, c.opens[i], 0.0f) != 0,
                      c.answers[i]);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(effect->getEditor()->isOpen(), c.openAfter);
        record->dispatcher(record, vst::effEditClose, 0, 0, nullptr, 0.0f);
        record->dispatcher(record, vst::effEditClose, 0, 0, nullptr, 0.0f);
        EXPECT_FALSE(effect->getEditor()->isOpen());
    }
}

TEST(BaseDLLEdit, DeletingTheEffectClosesItsOpenWindowFirst) {
    int window = 0;
    auto* effect = new Joined(quelvar::host::hostCallback);
    vst::AEffect* record = effect->getAeffect();
    ASSERT_EQ(record->dispatcher(record, vst::effEditOpen, 0, 0, &window, 0.0f), 1);
    calls.clear();
    editorDeleted = false;
    record->dispatcher(record, vst::effClose, 0, 0, nullptr, 0.0f);
    EXPECT_EQ(calls, std::vector<std::string>{"close 0.750000"});
    EXPECT_TRUE(editorDeleted);
}
