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

    // Audio thread, once per frame: whether meters are on screen to take the levels; the
    // effect measures them only then.
    bool LevelMetersShown() const { return false; }
    // Audio thread, once per frame: sums of bin magnitudes, each a (left, right) pair.
    void UpdateLevelMeters(const float /*input*/[2], const float /*transient*/[2],
                           const float /*stable*/[2]) {}
    // The thread that suspends the effect.
    void SuspendLevelMeters() {}
};

}  // namespace Tarnwick
}  // namespace QuelvarEffects
