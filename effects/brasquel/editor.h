// Brasquel's window: the Depth and Width knobs under a graph of the smoothing window (a
// raised-cosine bump whose height follows Depth and whose width follows Width), and the help
// panel.
#pragma once

#include <memory>

#include "effects/brasquel/brasquel.h"
#include "framework/gui/aeff_gui_editor.h"
#include "platform/gui/vstgui.h"

namespace QuelvarEffects {

class ControlGrouper;
class Help;
class Knob;

namespace Brasquel {

// The smoothing window as a green line over a black field; it reads the effect's values when
// it draws and takes no mouse input.
class Graph : public VSTGUI::CControl {
public:
    Graph(const VSTGUI::CRect& size, BaseDLL* effect);

    bool isTypeOf(const char* name) const override;
    VSTGUI::CBaseObject* newCopy() const override;
    void draw(VSTGUI::CDrawContext* context) override;

private:
    BaseDLL* effect;
};

class Editor : public EffectEditor<BaseDLL>, public VSTGUI::CControlListener {
public:
    // Host's loading thread, with every instance: reads image 128's size, nothing more.
    explicit Editor(BaseDLL* effect);
    ~Editor() override;

    // UI thread (effEditOpen): builds the window, both knobs showing the effect's values.
    bool open(void* parent) override;
    // UI thread (effEditClose): releases every view the window made.
    void close() override;
    // UI thread: a knob the user turned.
    void valueChanged(VSTGUI::CControl* control) override;

    // UI thread, for tests and pictures: the views while the window is open.
    Knob* DepthKnob() const { return depthKnob; }
    Knob* WidthKnob() const { return widthKnob; }
    Graph* GraphView() const { return graph; }
    Help* HelpPanel() const { return helpPanel; }

protected:
    // UI thread, window open: the knob of `index` shows `value` and the effect's text for it.
    void applyParameter(int32_t index, float value) override;

private:
    bool opened = false;
    std::unique_ptr<ControlGrouper> grouper;
    Help* helpPanel = nullptr;
    Graph* graph = nullptr;
    Knob* depthKnob = nullptr;
    Knob* widthKnob = nullptr;
    VSTGUI::CBitmap* background;
};

}  // namespace Brasquel
}  // namespace QuelvarEffects
