#pragma once

#include "framework/gui/placeholder_editor.h"

namespace QuelvarEffects {
namespace Veltrane {

// Until its own window lands: a plain window of the background, which carries the name.
class Editor : public PlaceholderEditor {
public:
    explicit Editor(vst::AudioEffect* effect) : PlaceholderEditor(effect) {}

    // The graph recomputes its points; called from any thread, the audio thread once per block.
    void RedrawGraphView() {}
    // An LFO amplitude changed, so the graph's arrows need drawing again; any thread.
    void SetGraphViewDirty() {}
};

}  // namespace Veltrane
}  // namespace QuelvarEffects
