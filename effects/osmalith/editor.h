// The Osmalith window: seven knobs for the stage curve and the response, the Render Level
// menu, dry and wet sliders with a decibel scale, the stage-level and envelope graphs, and the
// help and about panel.
#pragma once

#include "framework/gui/aeff_gui_editor.h"
#include "platform/gui/vstgui.h"

namespace QuelvarEffects {

class ControlGrouper;
class Help;
class Knob;
class Label;
class DBLabel;

namespace Osmalith {

class BaseDLL;
class HarmonicGraph;
class EnvelopeGraph;

class Editor : public EffectEditor<BaseDLL>, public VSTGUI::CControlListener {
public:
    // Host's loading thread: reads the background's size; opens no display.
    explicit Editor(BaseDLL* effect);
    // The effect's destructor; closes a window still open.
    ~Editor() override;

    // UI thread, when the host shows the window. False when the background cannot give a
    // layout (no image or an empty one).
    bool open(void* parentWindow) override;
    // UI thread, when the host hides the window.
    void close() override;
    // UI thread, from a control the user moved.
    void valueChanged(VSTGUI::CControl* control) override;

protected:
    // UI thread: shows one parameter's value on its control and redraws the graph it shapes.
    void applyParameter(int32_t index, float value) override;

private:
    void clearViews();

    bool opened = false;
    ControlGrouper* grouper = nullptr;
    Help* helpPanel = nullptr;
    VSTGUI::COptionMenu* renderMenu = nullptr;
    Label* renderLabel = nullptr;
    Knob* knobs[7] = {};
    VSTGUI::CVerticalSlider* drySlider = nullptr;
    VSTGUI::CVerticalSlider* wetSlider = nullptr;
    Label* dryLabel = nullptr;
    Label* wetLabel = nullptr;
    DBLabel* dbScale = nullptr;
    HarmonicGraph* harmonicGraph = nullptr;
    EnvelopeGraph* envelopeGraph = nullptr;
    VSTGUI::CBitmap* background = nullptr;
    VSTGUI::CBitmap* sliderBack = nullptr;
    VSTGUI::CBitmap* sliderHandle = nullptr;
};

}  // namespace Osmalith
}  // namespace QuelvarEffects
