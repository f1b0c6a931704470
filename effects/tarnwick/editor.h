#pragma once

#include "framework/gui/aeff_gui_editor.h"

namespace QuelvarEffects {
namespace Tarnwick {

// Tarnwick has no window yet: the editor takes the parameter changes and shows nothing. The
// effect hands it the frame levels from the audio thread, so whatever the meters later do with
// them must be to store them for the user-interface thread, never to draw or lock.
class Editor : public vst::AEffGUIEditor {
public:
    explicit Editor(vst::AudioEffect* effect) : AEffGUIEditor(effect) {}
};

}  // namespace Tarnwick
}  // namespace QuelvarEffects
