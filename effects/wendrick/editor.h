// The Wendrick window: six knobs for the grooves, the Render Level menu, dry and wet sliders
// with a decibel scale, the groove helix and the help and about panel.
#pragma once

#include "framework/gui/level_editor.h"

namespace QuelvarEffects {

class Knob;

namespace Wendrick {

class BaseDLL;
class GraphView;

class Editor : public LevelEditor<BaseDLL> {
public:
    // Host's loading thread: reads the background's size; opens no display.
    explicit Editor(BaseDLL* effect);
    // The effect's destructor; closes a window still open.
    ~Editor() override;

    // UI thread, when the host shows the window. False when the background cannot give a
    // layout (no image or an empty one).
    bool open(void* parentWindow) override;

protected:
    // UI thread: shows one parameter's value on its control.
    void applyParameter(int32_t index, float value) override;
    void clearViews() override;

private:
    Knob* knobs[6] = {};  // tags 1 to 6
    GraphView* graphView = nullptr;
};

}  // namespace Wendrick
}  // namespace QuelvarEffects
