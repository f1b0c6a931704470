// A plug-in whose window is one slider over parameter 0, built on the same editor base as ours:
// the tests drive it through the .so to see a user's drag reach the host (begin edit, automate,
// end edit) and values from other threads reach the window only at its idle. The slider is
// lit from the bottom up to its value, so the picture shows what the window holds.
#include <atomic>
#include <thread>

#include "framework/base_dll_edit.h"
#include "framework/gui/aeff_gui_editor.h"
#include "platform/gui/control.h"
#include "platform/gui/draw_context.h"
#include "platform/gui/frame.h"
#include "platform/vst/audio_effect.h"

namespace {

class ProbeEffect : public vst::AudioEffectX {
public:
    explicit ProbeEffect(vst::HostCallback host) : AudioEffectX(host, 1, 2) {
        setNumInputs(2);
        setNumOutputs(2);
        canProcessReplacing();
        setUniqueID(0x51507262);
    }
    void setParameter(int32_t index, float value) override {
        values[index].store(value, std::memory_order_relaxed);
    }
    float getParameter(int32_t index) override {
        return values[index].load(std::memory_order_relaxed);
    }
    void processReplacing(float** in, float** out, int32_t frames) override {
        for (int32_t c = 0; c < 2; ++c)
            for (int32_t i = 0; i < frames; ++i) out[c][i] = in[c][i];
    }

private:
    std::atomic<float> values[2] = {{0.0f}, {0.0f}};
};

class ProbeSlider : public VSTGUI::CControl {
public:
    ProbeSlider(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener)
        : CControl(size, listener, 0) {}

    void draw(VSTGUI::CDrawContext* context) override {
        const VSTGUI::CRect& r = getViewSize();
        context->setFillColor(VSTGUI::CColor(0, 0, 0));
        context->drawRect(r, VSTGUI::kDrawFilled);
        const double top = r.bottom - getValue() * r.getHeight();
        context->setFillColor(VSTGUI::CColor(255, 255, 255));
        if (top < r.bottom)
            context->drawRect(VSTGUI::CRect(r.left, top, r.right, r.bottom), VSTGUI::kDrawFilled);
        setDirty(false);
    }
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override {
        if (!buttons.isLeftButton()) return VSTGUI::kMouseEventNotHandled;
        beginEdit();
        follow(where);
        return VSTGUI::kMouseEventHandled;
    }
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where,
                                           const VSTGUI::CButtonState& buttons) override {
        if (buttons.isLeftButton()) follow(where);
        return VSTGUI::kMouseEventHandled;
    }
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint&, const VSTGUI::CButtonState&) override {
        endEdit();
        return VSTGUI::kMouseEventHandled;
    }

private:
    void follow(const VSTGUI::CPoint& where) {
        const VSTGUI::CRect& r = getViewSize();
        setValue(static_cast<float>((r.bottom - where.y) / r.getHeight()));
        valueChanged();
        invalid();
    }
};

class ProbeEditor : public QuelvarEffects::EffectEditor<ProbeEffect>,
                    public VSTGUI::CControlListener {
public:
    explicit ProbeEditor(ProbeEffect* effect) : EffectEditor(effect) { rect = {0, 0, 100, 40}; }

    bool open(void* parent) override {
        AEffGUIEditor::open(parent);
        frame = new VSTGUI::CFrame(VSTGUI::CRect(0, 0, 40, 100), parent, this);
        slider = new ProbeSlider(VSTGUI::CRect(0, 0, 40, 100), this);
        frame->addView(slider);
        slider->setValue(plugin->getParameter(0));
        return true;
    }
    void close() override {
        AEffGUIEditor::close();
        frame->forget();
        frame = nullptr;
        slider = nullptr;
    }
    void valueChanged(VSTGUI::CControl* control) override {
        effect->setParameterAutomated(control->getTag(), control->getValue());
    }

protected:
    void applyParameter(int32_t index, float value) override {
        // The one place this editor touches its views for a parameter: must be inside one of
        // the host's calls to the window.
        if (!inWindowCall()) std::abort();
        if (index == 0 && slider) {
            slider->setValue(value);
            slider->invalid();
        }
    }

private:
    ProbeSlider* slider = nullptr;
};

}  // namespace

vst::AudioEffect* createEffectInstance(vst::HostCallback host) {
    return new QuelvarEffects::BaseDLLEdit<ProbeEffect, ProbeEditor>(host);
}
