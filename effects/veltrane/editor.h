// The Veltrane window: on the left the pitch-against-pan graph with the interpolation-shape
// selector under it, on the right one panel for each existing control point, and the help and
// about panel.
//
// Threads. Host threads, the audio thread and the window's own controls reach the window
// through setParameter (stored by the editor base unless made inside one of the host's calls
// to the window) and the effect's hooks, which only set marks; the next idle then reads the
// values back from the effect and brings the panels, the selector and the graph up to date.
// The window's own edits (a box or the graph reporting a change, a point added or removed)
// bring the graph up to date at once, so the graph's next mouse move compares against the new
// position.
#pragma once

#include "effects/veltrane/editor_hooks.h"
#include "effects/veltrane/veltrane.h"
#include "framework/gui/window_editor.h"
#include "platform/gui/vstgui.h"

namespace QuelvarEffects {

class Label;

namespace Veltrane {

class CPParamEdit;
class GraphView;
class WaveShapeEdit;

class Editor : public WindowEditor<BaseDLL>, public EditorHooks {
public:
    static constexpr int kPanels = 5;

    // Host's loading thread: reads the background's size; opens nothing.
    explicit Editor(BaseDLL* effect);

    // UI thread: builds the window; false (nothing left open) when it cannot be built.
    bool open(void* parent) override;
    // UI thread: a control of the window changed its value (display units).
    void valueChanged(VSTGUI::CControl* control) override;

    // EditorHooks: any thread; only marks the graph for the next idle.
    void RedrawGraphView() override;
    void SetGraphViewDirty() override;

    // For tests and pictures, UI thread, window open.
    CPParamEdit* Panel(int i) const { return pointPanels[i]; }
    GraphView* Graph() const { return graphView; }
    WaveShapeEdit* ShapeSelector() const { return shapeSelector; }

protected:
    // UI thread, window open: shows the effect's current value of `index`.
    void applyParameter(int32_t index, float value) override;
    // UI thread, window open: the graph catches up with the effect.
    void applyRedraw() override;

private:
    void ShowPointCount();
    float UnitValueOf(int32_t tag, float display);
    void LoadPanel(int i);

    GraphView* graphView = nullptr;
    CPParamEdit* pointPanels[kPanels] = {};
    WaveShapeEdit* shapeSelector = nullptr;
};

}  // namespace Veltrane
}  // namespace QuelvarEffects
