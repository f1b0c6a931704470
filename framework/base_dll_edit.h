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

    // Any thread: host automation, program changes, or the editor's own controls.
    void setParameter(int32_t index, float value) override {
        if (!AcceptParameterValue(value)) return;
        Effect::setParameter(index, value);
        if (auto* editor = static_cast<vst::AEffGUIEditor*>(this->getEditor()))
            editor->setParameter(index, this->getParameter(index));
    }
};

}  // namespace QuelvarEffects
