#pragma once

#include "framework/gui/placeholder_editor.h"

namespace QuelvarEffects {
namespace Tarnwick {

// Until its own window lands: a plain window of the background, which carries the name.
// The effect hands it the frame levels from the audio thread; the real meters store them for
// the UI thread, never draw or lock there.
class Editor : public PlaceholderEditor {
public:
    explicit Editor(vst::AudioEffect* effect) : PlaceholderEditor(effect) {}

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
