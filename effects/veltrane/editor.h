#pragma once

#include "effects/veltrane/veltrane.h"
#include "framework/gui/aeff_gui_editor.h"

namespace QuelvarEffects {
namespace Veltrane {

// Veltrane has no window yet: open declines and parameter changes show nothing.
class Editor : public vst::AEffGUIEditor, public EditorHooks {
public:
    explicit Editor(BaseDLL* effect) : AEffGUIEditor(effect) { effect->AttachEditorHooks(this); }

    void RedrawGraphView() override {}
    void SetGraphViewDirty() override {}
};

}  // namespace Veltrane
}  // namespace QuelvarEffects
