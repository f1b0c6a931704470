/*
 * Draws the pitch-against-pan graph into off-screen buffers and turns mouse gestures into
 * parameter edits on the effect. Update copies the effect's state into a GraphModel and marks the
 * view dirty only when that model changed; draw then composes the pre-drawn axes, the LFO arrows,
 * the green current-position dots, the pan curve and the numbered discs into sceneBuffer and
 * copies the result to the screen. A left press on a disc starts a drag whose kind follows the
 * modifier keys, and onMouseMoved turns each move into parameter values. A left press on empty
 * plot adds a point and a right press on a disc removes one, both through ReportPointEdit.
 * dragPoint, dragType and the highlight fields are state shared by the mouse handlers, onIdle and
 * the panels' highlighting.
 */
#include "effects/veltrane/graph_view.h"

#include <algorithm>
#include <cstring>

#include "effects/veltrane/display_units.h"
#include "effects/veltrane/point_panel.h"
#include "effects/veltrane/veltrane.h"
#include "framework/utilities.h"
#include "platform/vst/aeffect.h"

namespace QuelvarEffects {
namespace Veltrane {

using namespace VSTGUI;

namespace {

CColor ColourOf(const Rgb& c) {
    return CColor(static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b));
}
CPoint At(PlotPoint p) { return CPoint(p.x, p.y); }

// Control is tested first, so control and shift held together give an amplitude drag.
DragTypeEnum DragTypeOf(const CButtonState& buttons) {
    if (buttons & kControl) return kDragLfoAmp;
    if (buttons & kShift) return kDragLfoFreq;
    return kDragMove;
}

// The two panel fields a drag type changes, in the order they are lit.
struct FieldPair {
    int vertical, horizontal;
};
// Any type other than the two LFO types, which means kDragMove, lights the home pitch and pan
// fields.
FieldPair FieldsOf(DragTypeEnum type) {
    switch (type) {
    case kDragLfoAmp: return {kCPPitchLfoAmp, kCPPanLfoAmp};
    case kDragLfoFreq: return {kCPPitchLfoFreq, kCPPanLfoFreq};
    default: return {kCPPitch, kCPPan};
    }
}

// Each point's parameters form a block of kCPNumParams after kFirstPointParameter; point 2's field
// k is kFirstPointParameter + 2 * kCPNumParams + k.
int32_t ParameterOf(int point, int k) { return kFirstPointParameter + kCPNumParams * point + k; }

}  // namespace

GraphView::GraphView(const CRect& size, CControlListener* listener, int32_t tag, BaseDLL* effect,
                     CPParamEdit* const* paramEdits, CFrame* frame)
    : CControl(size, listener, tag, nullptr), effect(effect), paramEdits(paramEdits) {
    // plotRect is in frame coordinates, inset by the margin on every side. bufferRect starts at
    // the origin because both buffers are exactly the view's size. A 300 by 200 view gives a plot
    // scale of 258 by 158.
    plotRect = CRect(size.left + kPlotMargin, size.top + kPlotMargin, size.right - kPlotMargin,
                     size.bottom - kPlotMargin);
    bufferRect = CRect(0, 0, size.getWidth(), size.getHeight());
    scale = {static_cast<int>(size.getWidth()) - 2 * kPlotMargin,
             static_cast<int>(size.getHeight()) - 2 * kPlotMargin};
    // One sample per plot row plus the two ends fits in this capacity, so later draws do not have
    // to grow the vector.
    curve.reserve(static_cast<size_t>(scale.ph) + 2);
    // Idle calls let onIdle relight the panels when a modifier key changes while the mouse stands
    // still.
    setWantsIdle(true);
    sceneBuffer = COffscreenContext::create(frame, size.getWidth(), size.getHeight());
    plotBuffer = COffscreenContext::create(frame, size.getWidth(), size.getHeight());
    // The axes and labels are drawn once here; every draw copies this buffer instead of drawing
    // the text again.
    DrawPlot();
    // One disc image per possible point. Its digit matches the number on that point's panel.
    for (int i = 0; i < 5; ++i) pointImages[i] = CreateControlPointDrawing(i, frame);
}

GraphView::~GraphView() {
    // Either buffer may be null when its creation failed, so each is released only if it exists.
    if (sceneBuffer) sceneBuffer->forget();
    if (plotBuffer) plotBuffer->forget();
    for (COffscreenContext*& image : pointImages) {
        if (image) image->forget();
        image = nullptr;
    }
}

bool GraphView::isTypeOf(const char* name) const {
    for (const char* n : {"GraphView", "CControl", "CView", "CBaseObject"})
        if (std::strcmp(name, n) == 0) return true;
    return false;
}

float GraphView::UnitValue(int32_t index) const { return effect->getParameter(index); }

void GraphView::Update() {
    GraphSnapshot snapshot;
    effect->CopyGraphState(snapshot);
    const GraphModel next = ModelFromSnapshot(snapshot, scale);
    // Comparing the whole model means an Update that finds nothing new triggers no redraw.
    if (next != model) {
        model = next;
        setDirty(true);
    }
}

// --- drawing -------------------------------------------------------------------------------------

void GraphView::DrawPlot() {
    if (!plotBuffer) return;
    COffscreenContext& c = *plotBuffer;
    const int pw = scale.pw, ph = scale.ph;
    c.beginDraw();
    c.setFillColor(kBlackCColor);
    c.drawRect(bufferRect, kDrawFilled);
    c.setFrameColor(kGreyCColor);
    c.setLineStyle(kLineSolid);
    // The pitch axis up the left, the pan axis along the bottom, each with an arrow head.
    c.moveTo(CPoint(20, 10));
    // The axes run one pixel outside the plot: x 20 lies just left of the margin at 21, and row ph
    // + 22 lies just below the plot's bottom row at ph + 21. The pan axis reaches pw + 31, ten
    // pixels past the plot's right edge.
    c.lineTo(CPoint(20, ph + 22));
    c.lineTo(CPoint(pw + 31, ph + 22));
    c.drawLine(CPoint(20, 10), CPoint(25, 15));
    c.drawLine(CPoint(20, 10), CPoint(15, 15));
    c.drawLine(CPoint(pw + 31, ph + 22), CPoint(pw + 26, ph + 27));
    c.drawLine(CPoint(pw + 31, ph + 22), CPoint(pw + 26, ph + 17));

    c.setFont(kNormalFontVerySmall);
    c.setFontColor(kGreyCColor);
    c.drawString("pitch", CRect(23, 0, 61, 21), kLeftText, true);
    c.drawString("pan", CRect(pw + 21, ph, pw + 42, ph + 21), kLeftText, true);
    c.drawString("L", CRect(21, ph + 21, 61, ph + 42), kLeftText, true);
    c.drawString("R", CRect(pw, ph + 21, pw + 21, ph + 42), kRightText, true);
    // The box is 42 pixels wide, so its centre is at 0.5 * pw + 21. That is the view x of pan 0.
    c.drawString("0", CRect(0.5 * pw, ph + 21, 0.5 * pw + 42, ph + 42), kCenterText, true);
    for (int n = 0; n <= 10; ++n) {
        // The number is written after the leading "c", so n = 10 gives "c10".
        char label[16] = "c";
        itoa(n, label + 1);
        // The labels are a tenth of the plot height apart. n = 0 sits on the bottom row, which is
        // pitch 0, and n = 10 on the top row, which is pitch 120, so each step is 12 semitones.
        const double y = kPlotMargin + ph - 0.1 * ph * n;
        c.drawString(label, CRect(0, y - 5, 16, y + 5), kRightText, true);
    }
    c.endDraw();
}

COffscreenContext* GraphView::CreateControlPointDrawing(int index, CFrame* frame) {
    // A 12-pixel white disc carrying the point's number, 1 to 5. If the context cannot be created,
    // the point is drawn without a disc.
    COffscreenContext* image = COffscreenContext::create(frame, 12, 12);
    if (!image) return nullptr;
    const CRect r(0, 0, image->getWidth(), image->getHeight());
    image->beginDraw();
    image->setFillColor(kWhiteCColor);
    image->setFontColor(kBlackCColor);
    image->setFont(kNormalFontVerySmall);
    image->drawEllipse(r, kDrawFilled);
    const char digit[2] = {static_cast<char>('1' + index), 0};
    image->drawString(digit, r, kCenterText, true);
    image->endDraw();
    return image;
}

// Each arrow is clipped to the plot by MakeArrow and drawn in view pixels in its own colour. The
// head is drawn only when MakeArrow gives it a size above 0.
void GraphView::DrawArrow(PlotPoint from, int dx, int dy, const Rgb& colour) {
    const Arrow a = MakeArrow(from, dx, dy, scale);
    if (a.tip == a.start) return;  // held to nothing at the plot's edge: no shaft, no head
    COffscreenContext& c = *sceneBuffer;
    c.setLineStyle(kLineSolid);
    c.setFrameColor(ColourOf(colour));
    c.drawLine(At(a.start), At(a.tip));
    if (a.head > 0) {
        c.drawLine(At(a.tip), At(a.arm1));
        c.drawLine(At(a.tip), At(a.arm2));
    }
}

void GraphView::DrawCurve() {
    SampleCurve(model, scale, curve);
    CGraphicsPath* path = sceneBuffer->createGraphicsPath();
    // If no path can be made, the frame is drawn without the curve.
    if (!path) return;
    path->beginSubpath(At(curve[0]));
    for (size_t i = 1; i < curve.size(); ++i) path->addLine(At(curve[i]));
    sceneBuffer->drawGraphicsPath(path, CDrawContext::kPathStroked);
    path->forget();
}

void GraphView::draw(CDrawContext* context) {
    // Without its buffers the view shows the window's background rather than half a picture.
    if (!sceneBuffer) {
        // Clearing the dirty flag stops the frame asking to redraw a view that has nothing to
        // show.
        setDirty(false);
        return;
    }
    COffscreenContext& c = *sceneBuffer;
    const int n = model.numPoints;
    c.beginDraw();
    if (plotBuffer) {
        // Copying the axes over the whole scene also wipes the arrows and dots drawn by the
        // previous frame.
        plotBuffer->copyFrom(&c, bufferRect);
    } else {
        c.setFillColor(kBlackCColor);
        c.drawRect(bufferRect, kDrawFilled);
    }
    for (int i = 0; i < n; ++i) {
        // An LFO swings both ways, so each axis gets one arrow on each side of the home position,
        // with the same length.
        DrawArrow(model.home[i], model.panSwing[i], 0, model.panColour[i]);
        DrawArrow(model.home[i], -model.panSwing[i], 0, model.panColour[i]);
        DrawArrow(model.home[i], 0, model.pitchSwing[i], model.pitchColour[i]);
        DrawArrow(model.home[i], 0, -model.pitchSwing[i], model.pitchColour[i]);
    }
    c.setFillColor(kGreenCColor);
    c.setFrameColor(kGreenCColor);
    c.setLineStyle(kLineSolid);
    for (int i = 0; i < n; ++i) {
        const PlotPoint p = model.current[i];
        // current is plot-relative. The 8-pixel box from +17 to +25 is centred at +21, which is
        // the plot's offset in the view.
        c.drawEllipse(CRect(p.x + 17, p.y + 17, p.x + 25, p.y + 25), kDrawFilled);
    }
    // The order sets what covers what: arrows first, then dots and the curve, then the discs last
    // so their numbers stay readable.
    DrawCurve();
    for (int i = 0; i < n; ++i) {
        const PlotPoint p = model.home[i];
        // home and pointImages are both indexed by point, so each disc shows the number of the
        // point sitting there.
        if (pointImages[i])
            pointImages[i]->copyFrom(&c, CRect(p.x + 15, p.y + 15, p.x + 27, p.y + 27));
    }
    c.endDraw();
    c.copyFrom(context, size);
    setDirty(false);
}

// --- mouse ---------------------------------------------------------------------------------------

// The edit of each parameter stays open for the rest of the gesture (beginEdit sends nothing for
// a parameter already begun); onMouseUp, the drag's end or the window's close ends it.
void GraphView::SetParameter(int32_t index, float displayValue) {
    // Switching the control's tag to the parameter index makes beginEdit and valueChanged reach
    // the listener as changes to that parameter.
    setTag(index);
    value = displayValue;  // as it comes: the listener converts it
    beginEdit();
    valueChanged();
}

// The effect changes the count, and moves the later points down a slot, by itself; the host is
// told of every parameter whose value that changed, as one edit, so that it marks its session
// changed and records the edit like any other.
template <class Change>
void GraphView::ReportPointEdit(Change change) {
    // Records the count and every point parameter's unit value before the change, so that
    // afterwards only the values that differ are reported.
    float before[kNumParams] = {};
    auto reported = [](int32_t index) {
        return index == kNumControlPoints || index >= kFirstPointParameter;
    };
    for (int32_t i = 0; i < kNumParams; ++i)
        if (reported(i)) before[i] = UnitValue(i);
    change();
    Update();  // a click at the same place next finds the point added or not the one removed
    float after[kNumParams] = {};
    int32_t changed[kNumParams] = {};
    int count = 0;
    for (int32_t i = 0; i < kNumParams; ++i) {
        if (!reported(i)) continue;
        after[i] = UnitValue(i);
        if (after[i] != before[i]) changed[count++] = i;
    }
    // A refused add, at five points, or a change that alters nothing sends the host nothing.
    if (count == 0) return;
    const int32_t ownTag = getTag();
    // All begins come before any automate call, so the host sees the changed parameters as one
    // edit rather than several.
    for (int n = 0; n < count; ++n) {
        setTag(changed[n]);
        beginEdit();
    }
    for (int n = 0; n < count; ++n)
        effect->callHost(vst::audioMasterAutomate, changed[n], 0, nullptr, after[changed[n]]);
    endEdit();
    // The view's own tag comes back after being borrowed for each changed parameter.
    setTag(ownTag);
}

// Compared as the numbers the panel shows, so a mouse held still reports nothing more even where
// the trip through the display units moved the stored value by a rounding step.
void GraphView::ReportIfChanged(int32_t index, float unit) {
    // The modulo gives the field within the point's block. With kCPNumParams = 10, index
    // kFirstPointParameter + 23 gives field 3.
    const int k = (index - kFirstPointParameter) % kCPNumParams;
    const float shown = DisplayFromParameter(k, unit);
    if (shown != DisplayFromParameter(k, UnitValue(index))) SetParameter(index, shown);
}

void GraphView::UpdateHighlightState(DragTypeEnum type, double x, double y) {
    int point = dragPoint;
    // Outside a drag, the point under the mouse and the current modifiers decide which fields are
    // lit. During a drag both stay fixed to the drag's point and kind.
    if (dragPoint < 0)
        point = PointUnder(model, x, y);
    else
        type = dragType;
    // Nothing has changed, so the panels are left alone.
    if (point == highlightPoint && type == highlightType) return;
    // The old pair is unlit before the new one is lit, so at most one point's pair is lit at a
    // time.
    if (highlightPoint >= 0) {
        const FieldPair off = FieldsOf(highlightType);
        paramEdits[highlightPoint]->SetHighlight(off.vertical, false);
        paramEdits[highlightPoint]->SetHighlight(off.horizontal, false);
    }
    highlightPoint = point;
    highlightType = type;
    if (point >= 0) {
        const FieldPair on = FieldsOf(type);
        paramEdits[point]->SetHighlight(on.vertical, true);
        paramEdits[point]->SetHighlight(on.horizontal, true);
    }
}

CMouseEventResult GraphView::onMouseDown(CPoint& where, const CButtonState& buttons) {
    // A click in the margin lands on the plot's edge.
    const double x =
        std::max(std::min(where.x - plotRect.left, static_cast<double>(scale.pw)), 0.0);
    const double y = std::max(std::min(where.y - plotRect.top, static_cast<double>(scale.ph)), 0.0);
    if (buttons.isLeftButton()) {
        const DragTypeEnum type = DragTypeOf(buttons);
        const int i = PointUnder(model, x, y);
        if (i >= 0) {
            dragPoint = i;
            dragType = type;
            // Amplitude and frequency drags are relative to the values at the press, so those
            // starting unit values are kept. A move drag needs none.
            if (type == kDragLfoAmp) {
                dragStart[0] = UnitValue(ParameterOf(i, kCPPanLfoAmp));
                dragStart[1] = UnitValue(ParameterOf(i, kCPPitchLfoAmp));
            } else if (type == kDragLfoFreq) {
                dragStart[0] = UnitValue(ParameterOf(i, kCPPanLfoFreq));
                dragStart[1] = UnitValue(ParameterOf(i, kCPPitchLfoFreq));
            }
        } else {
            // The click position is not passed to the effect; only the count changes here.
            ReportPointEdit([this] { effect->AddControlPoint(); });  // refused at five points
        }
    } else if (buttons.isRightButton() && dragPoint < 0) {
        const int i = PointUnder(model, x, y);
        if (i >= 0) ReportPointEdit([this, i] { effect->RemoveControlPoint(i); });
    }
    return kMouseEventHandled;
}

CMouseEventResult GraphView::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    // Unlike onMouseDown, this position is not clamped to the plot.
    const double x = where.x - plotRect.left, y = where.y - plotRect.top;
    UpdateHighlightState(DragTypeOf(buttons), x, y);
    if (dragPoint < 0) return kMouseEventHandled;
    // A drag ends at the first move without exactly the left button, and when its point is
    // gone (a host lowered the count meanwhile).
    if (!buttons.isLeftButton() || dragPoint >= model.numPoints) {
        dragPoint = -1;
        // Ending the drag also closes the gesture's open edits.
        endEdit();
        return kMouseEventHandled;
    }
    const int k = dragPoint;
    const PlotPoint home = model.home[k];
    switch (dragType) {
    case kDragMove:
        // Each axis is sent only when the mouse is off the home pixel on that axis, so a purely
        // sideways drag leaves the pitch untouched.
        if (x != home.x) SetParameter(ParameterOf(k, kCPPan), PanOfDrag(x, scale));
        if (y != home.y) SetParameter(ParameterOf(k, kCPPitch), PitchOfDrag(y, scale));
        break;
    case kDragLfoAmp:
        // The starting unit value lets the arrow tip keep its offset from the mouse throughout the
        // drag.
        ReportIfChanged(ParameterOf(k, kCPPanLfoAmp), PanAmpOfDrag(x, home, dragStart[0], scale));
        ReportIfChanged(ParameterOf(k, kCPPitchLfoAmp),
                        PitchAmpOfDrag(y, home, dragStart[1], scale));
        break;
    case kDragLfoFreq:
        ReportIfChanged(ParameterOf(k, kCPPanLfoFreq), PanFreqOfDrag(x, home, dragStart[0], scale));
        ReportIfChanged(ParameterOf(k, kCPPitchLfoFreq),
                        PitchFreqOfDrag(y, home, dragStart[1], scale));
        break;
    }
    return kMouseEventHandled;
}

CMouseEventResult GraphView::onMouseUp(CPoint&, const CButtonState&) {
    endEdit();
    return kMouseEventHandled;
}

CMouseEventResult GraphView::onMouseCancel() {
    // The drag ends at once. The base class handles the rest of the cancel.
    dragPoint = -1;
    return CControl::onMouseCancel();
}

void GraphView::onIdle() {
    CFrame* frame = getFrame();
    if (!frame) return;
    const CButtonState buttons = frame->getCurrentMouseButtons();
    // Only modifier keys are watched. Pressing or releasing one with the mouse still relights the
    // panels as the mouse would on its next move.
    const int32_t modifiers = buttons & kModifierBits;
    if (modifiers == lastModifiers) return;
    CPoint where;
    frame->getCurrentMouseLocation(where);
    UpdateHighlightState(DragTypeOf(buttons), where.x - plotRect.left, where.y - plotRect.top);
    lastModifiers = modifiers;
}

}  // namespace Veltrane
}  // namespace QuelvarEffects
