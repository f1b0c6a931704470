// The pitch-against-pan graph: pitch up the side (c0 to c10), pan across (L, 0, R). Every point
// shows as a numbered white disc at its home position with four LFO arrows (length: the swing,
// colour: the speed) and a green dot where its LFOs have taken it; the pan curve through the
// current positions is a green line. The mouse adds points (left click on empty plot), removes
// them (right click on a disc) and drags them: plain drags move the home position, with control
// the LFO amplitudes, with shift the LFO frequencies.
//
// The host hears each of these as one edit: an added or removed point as one begin, automate
// and end of every parameter it changed (the count, and the points that moved down a slot); a
// drag as one begin of each parameter it changes, at its first change, and one end when the
// mouse gesture ends (every button up, the drag ended by a move, or the window closed).
//
// Threads: everything here runs on the UI thread. The view reads the effect through one short
// hold of the point lock per Update (CopyGraphState) and draws from its own copy.
#pragma once

#include <vector>

#include "effects/veltrane/graph_geometry.h"
#include "platform/gui/vstgui.h"

namespace QuelvarEffects {
namespace Veltrane {

class BaseDLL;
class CPParamEdit;

enum DragTypeEnum { kDragMove = 0, kDragLfoAmp = 1, kDragLfoFreq = 2 };

class GraphView : public VSTGUI::CControl {
public:
    // paramEdits: the editor's five panels, which the view lights while a drag changes them.
    GraphView(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int32_t tag,
              BaseDLL* effect, CPParamEdit* const* paramEdits, VSTGUI::CFrame* frame);
    ~GraphView() override;

    // UI thread: copies what the graph shows from the effect; marks the view dirty when
    // anything drawn changed.
    void Update();
    const GraphModel& Model() const { return model; }
    const VSTGUI::CRect& PlotRect() const { return plotRect; }

    bool isTypeOf(const char* name) const override;
    // Copies would share the buffers this view releases; nothing needs one.
    VSTGUI::CBaseObject* newCopy() const override { return nullptr; }
    // UI thread, from the frame's redraw.
    void draw(VSTGUI::CDrawContext* context) override;
    // UI thread, mouse events and idle calls from the frame.
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where,
                                           const VSTGUI::CButtonState& buttons) override;
    // UI thread, when the last button is up: the gesture's edits end. The drag itself ends
    // only at the next move, so a press before that still finds it.
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where,
                                        const VSTGUI::CButtonState& buttons) override;
    // UI thread, when the frame cancels the gesture: the drag and its edits end at once.
    VSTGUI::CMouseEventResult onMouseCancel() override;
    void onIdle() override;

private:
    void DrawPlot();
    VSTGUI::COffscreenContext* CreateControlPointDrawing(int index, VSTGUI::CFrame* frame);
    void DrawArrow(PlotPoint from, int dx, int dy, const Rgb& colour);
    void DrawCurve();
    void UpdateHighlightState(DragTypeEnum type, double x, double y);
    void SetParameter(int32_t index, float displayValue);
    template <class Change>
    void ReportPointEdit(Change change);
    void ReportIfChanged(int32_t index, float unit);
    float UnitValue(int32_t index) const;

    BaseDLL* effect;
    CPParamEdit* const* paramEdits;
    VSTGUI::COffscreenContext* sceneBuffer = nullptr;
    VSTGUI::COffscreenContext* plotBuffer = nullptr;
    VSTGUI::COffscreenContext* pointImages[5] = {};
    int32_t lastModifiers = 0;
    VSTGUI::CRect plotRect, bufferRect;
    PlotScale scale;
    GraphModel model;
    std::vector<PlotPoint> curve;  // reused by every draw
    int dragPoint = -1;
    DragTypeEnum dragType = kDragMove;
    float dragStart[2] = {};
    int highlightPoint = -1;
    DragTypeEnum highlightType = kDragMove;
};

}  // namespace Veltrane
}  // namespace QuelvarEffects
