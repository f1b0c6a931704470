// Brasquel's window: the Depth and Width knobs under a graph of the smoothing window (a
// raised-cosine bump whose height follows Depth and whose width follows Width), and the help
// panel. A new knob is a row of kKnobs in editor.cpp (see window_editor.h).
#pragma once

#include "effects/brasquel/brasquel.h"
#include "framework/gui/window_editor.h"
#include "platform/gui/vstgui.h"

namespace QuelvarEffects {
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

class Editor : public WindowEditor<BaseDLL> {
public:
    // Host's loading thread, with every instance: reads image 128's size, nothing more.
    explicit Editor(BaseDLL* effect);

    // UI thread (effEditOpen): builds the window, both knobs showing the effect's values.
    bool open(void* parent) override;

    // UI thread, for tests and pictures: the views while the window is open.
    Knob* DepthKnob() const { return KnobFor(kDepth); }
    Knob* WidthKnob() const { return KnobFor(kWidth); }
    Graph* GraphView() const { return graph; }

protected:
    // UI thread, window open: either knob's new value reshapes the graph.
    void redrawFor(int32_t tag) override;

private:
    Graph* graph = nullptr;
};

}  // namespace Brasquel
}  // namespace QuelvarEffects
