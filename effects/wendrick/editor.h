// The Wendrick window: six knobs for the grooves, the Render Level menu, dry and wet sliders
// with a decibel scale, the groove helix and the help and about panel.
#pragma once

#include "framework/gui/aeff_gui_editor.h"
#include "platform/gui/vstgui.h"

namespace QuelvarEffects {

class ControlGrouper;
class Help;
class Knob;
class Label;
class DBLabel;

namespace Wendrick {

class BaseDLL;
class GraphView;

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
    // UI thread: shows one parameter's value on its control.
    void applyParameter(int32_t index, float value) override;

private:
    void clearViews();

    ControlGrouper* grouper = nullptr;
    Help* helpPanel = nullptr;
    bool opened = false;
    VSTGUI::COptionMenu* renderMenu = nullptr;
    Label* renderLabel = nullptr;
    Knob* knobs[6] = {};  // tags 1 to 6
    VSTGUI::CVerticalSlider* drySlider = nullptr;
    VSTGUI::CVerticalSlider* wetSlider = nullptr;
    Label* dryLabel = nullptr;
    Label* wetLabel = nullptr;
    DBLabel* dbScale = nullptr;
    GraphView* graphView = nullptr;
    VSTGUI::CBitmap* background = nullptr;
    VSTGUI::CBitmap* sliderBack = nullptr;
    VSTGUI::CBitmap* sliderHandle = nullptr;
};

}  // namespace Wendrick
}  // namespace QuelvarEffects
