// The Osmalith window: seven knobs for the stage curve and the response, the Render Level
// menu, dry and wet sliders with a decibel scale, the stage-level and envelope graphs, and the
// help and about panel.
#pragma once

#include "framework/gui/level_editor.h"

namespace QuelvarEffects {

class Knob;

namespace Osmalith {

class BaseDLL;
class HarmonicGraph;
class EnvelopeGraph;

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
    // UI thread: shows one parameter's value on its control and redraws the graph it shapes.
    void applyParameter(int32_t index, float value) override;
    void clearViews() override;

private:
    Knob* knobs[7] = {};
    HarmonicGraph* harmonicGraph = nullptr;
    EnvelopeGraph* envelopeGraph = nullptr;
};

}  // namespace Osmalith
}  // namespace QuelvarEffects
