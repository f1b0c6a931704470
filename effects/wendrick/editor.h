#pragma once

#include "framework/gui/aeff_gui_editor.h"

namespace QuelvarEffects {
namespace Wendrick {

// Wendrick has no window yet: the editor takes the parameter changes and shows nothing.
class Editor : public vst::AEffGUIEditor {
public:
    explicit Editor(vst::AudioEffect* effect) : AEffGUIEditor(effect) {}
};

}  // namespace Wendrick
}  // namespace QuelvarEffects
