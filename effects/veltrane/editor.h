#pragma once

#include "effects/veltrane/veltrane.h"
#include "platform/vst/editor.h"

namespace QuelvarEffects {
namespace Veltrane {

// Veltrane has no window yet: open declines and parameter changes show nothing.
class Editor : public vst::AEffGUIEditor, public EditorHooks {
public:
    explicit Editor(BaseDLL* effect) : AEffGUIEditor(effect) { effect->AttachEditorHooks(this); }

    void RedrawGraphView() override {}
    void SetGraphViewDirty() override {}
    void ShowParameter(int32_t index, float value) override { setParameter(index, value); }
};

}  // namespace Veltrane
}  // namespace QuelvarEffects
