// The Osmalith window: seven knobs for the stage curve and the response, the Render Level
// menu, dry and wet sliders with a decibel scale, the stage-level and envelope graphs, and the
// help and about panel. A new knob is a row of kKnobs in editor.cpp (see window_editor.h).
#pragma once

#include "framework/gui/level_editor.h"

namespace QuelvarEffects {
namespace Osmalith {

class BaseDLL;
class HarmonicGraph;
class EnvelopeGraph;

class Editor : public LevelEditor<BaseDLL> {
public:
    // Host's loading thread: reads the background's size; opens no display.
    explicit Editor(BaseDLL* effect);

    // UI thread, when the host shows the window. False when the background cannot give a
    // layout (no image or an empty one).
    bool open(void* parentWindow) override;

protected:
    // UI thread, window open: a knob's new value redraws the graph it shapes.
    void redrawFor(int32_t tag) override;

private:
    HarmonicGraph* harmonicGraph = nullptr;
    EnvelopeGraph* envelopeGraph = nullptr;
};

}  // namespace Osmalith
}  // namespace QuelvarEffects
