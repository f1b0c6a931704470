// The Wendrick window: six knobs for the grooves, the Render Level menu, dry and wet sliders
// with a decibel scale, the groove helix and the help and about panel. A new knob is a row of
// kKnobs in editor.cpp (see window_editor.h).
#pragma once

#include "framework/gui/level_editor.h"

namespace QuelvarEffects {
namespace Wendrick {

class BaseDLL;

class Editor : public LevelEditor<BaseDLL> {
public:
    // Host's loading thread: reads the background's size; opens no display.
    explicit Editor(BaseDLL* effect);

    // UI thread, when the host shows the window. False when the background cannot give a
    // layout (no image or an empty one).
    bool open(void* parentWindow) override;
};

}  // namespace Wendrick
}  // namespace QuelvarEffects
