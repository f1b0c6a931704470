#pragma once

#include "framework/gui/aeff_gui_editor.h"

namespace QuelvarEffects {
namespace Veltrane {

// Veltrane has no window yet: open declines and parameter changes show nothing. The effect
// already calls every hook the window will need.
class Editor : public vst::AEffGUIEditor {
public:
    explicit Editor(vst::AudioEffect* effect) : AEffGUIEditor(effect) {}

    // The graph recomputes its points; called from any thread, the audio thread once per block.
    void RedrawGraphView() {}
    // An LFO amplitude changed, so the graph's arrows need drawing again; any thread.
    void SetGraphViewDirty() {}
};

}  // namespace Veltrane
}  // namespace QuelvarEffects
