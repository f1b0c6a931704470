// The object a host receives: a plug-in's effect class joined to its editor. Every parameter
// change, from the host or from the editor, passes here: the value is checked once for all
// effects, stored by the effect, and the editor is then shown what the effect stored.
#pragma once

#include <cstdint>

#include "framework/parameter_value.h"
#include "platform/vst/editor.h"

namespace QuelvarEffects {

template <class Effect, class EffectEditor>
class BaseDLLEdit final : public Effect {
public:
    // Host's loading thread. The effect is built first; changes it makes to itself while it is
    // being built reach no editor, since none exists yet.
    explicit BaseDLLEdit(vst::HostCallback host) : Effect(host) {
        this->setEditor(new EffectEditor(this));
    }

    // Host's UI thread or loading thread. A window still open is closed while the effect is
    // whole, since closing may read it.
    ~BaseDLLEdit() override {
        if (vst::AEffEditor* editor = this->getEditor()) editor->closeFromHost();
    }

    // Any thread: host automation, program changes, or the editor's own controls.
    void setParameter(int32_t index, float value) override {
        if (!AcceptParameterValue(value)) return;
        Effect::setParameter(index, value);
        if (vst::AEffEditor* editor = this->getEditor())
            editor->setParameter(index, this->getParameter(index));
    }
};

}  // namespace QuelvarEffects
