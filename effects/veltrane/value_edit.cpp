/*
 * Implements the value box and the wave-shape cell. A value box starts a drag on a left press and
 * turns each move into a value from the vertical distance to the press point. It holds that value
 * to the control's range, shows it as text and reports it to the listener between beginEdit and
 * endEdit. Its single highlight flag is set both by hovering and by SetExternalHighlight. A
 * wave-shape cell draws the icon of its current shape centred on black and, on any press, steps to
 * the next shape as one complete edit.
 */
#include "effects/veltrane/value_edit.h"

#include <cstring>

#include "effects/veltrane/control_point.h"
#include "framework/utilities.h"

namespace QuelvarEffects {
namespace Veltrane {

using namespace VSTGUI;

namespace {

// Answers for a class and its bases, most derived first.
bool IsOneOf(const char* name, std::initializer_list<const char*> names) {
    // Compares the name with each entry using strcmp, so the isTypeOf overrides answer true for
    // the class itself and for each base they list.
    for (const char* n : names)
        if (std::strcmp(name, n) == 0) return true;
    return false;
}

}  // namespace

// --- value box ---------------------------------------------------------------------------------

MyValueEdit::MyValueEdit(const CRect& size, CControlListener* listener, int32_t tag,
                         const char* text, CBitmap* background)
    : CTextLabel(size, text, background, 0) {
    setTag(tag);
    setListener(listener);
}

void MyValueEdit::setValue(float v) {
    // The base stores the value, but the text is made from v as passed, so the number shown can
    // differ from the stored one when v is out of range.
    CControl::setValue(v);
    ftoa(v, textBuffer);
    setText(textBuffer);
}

void MyValueEdit::SetExternalHighlight(bool on) {
    // Returns early when nothing changes, so a repeated call causes no redraw.
    if (highlight == on) return;
    highlight = on;
    setDirty(true);
}

bool MyValueEdit::isTypeOf(const char* name) const {
    return IsOneOf(
        name, {"MyValueEdit", "CTextLabel", "CParamDisplay", "CControl", "CView", "CBaseObject"});
}

void MyValueEdit::draw(CDrawContext* context) {
    CTextLabel::draw(context);
    if (highlight) {
        context->setFrameColor(getFontColor());
        // The frame uses the font colour and the control's whole size rectangle.
        context->drawRect(size, kDrawStroked);
    }
}

CMouseEventResult MyValueEdit::onMouseDown(CPoint& where, const CButtonState& buttons) {
    // Only the left button drags; other buttons go to the default view handling.
    if (!buttons.isLeftButton()) return CView::onMouseDown(where, buttons);
    // A second press during a drag neither restarts the drag nor opens a second edit.
    if (dragging) return kMouseEventHandled;  // the drag under way goes on
    dragStart = where;
    dragStartValue = getValue();
    dragging = true;
    beginEdit();
    // Runs one move at the press point: the distance is 0, so the value reported is dragStartValue
    // held to the range.
    return onMouseMoved(where, buttons);
}

CMouseEventResult MyValueEdit::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (dragging && buttons.isLeftButton()) {
        const float max = getMax(), min = getMin();
        const float range = max - min;
        // One pixel up adds a 160th of the range.
        auto v = static_cast<float>((dragStart.y - where.y) * 0.00625 * range + dragStartValue);
        // Holding to min..max means dragging past either end leaves the value at that end.
        if (v <= min) v = min;
        if (v >= max) v = max;
        setValue(v);
        // The listener hears every move, not only the release.
        valueChanged();
    }
    return kMouseEventHandled;
}

CMouseEventResult MyValueEdit::onMouseUp(CPoint&, const CButtonState&) {
    // Only a drag this box started is ended, so a release without a press here sends no endEdit.
    if (dragging) {
        dragging = false;
        endEdit();
    }
    return kMouseEventHandled;
}

CMouseEventResult MyValueEdit::onMouseCancel() {
    // Clears the drag so that the next left press starts a new one.
    dragging = false;
    return CTextLabel::onMouseCancel();
}

CMouseEventResult MyValueEdit::onMouseEntered(CPoint&, const CButtonState&) {
    if (!highlight) {
        highlight = true;
        setDirty(true);
    }
    return kMouseEventHandled;
}

CMouseEventResult MyValueEdit::onMouseExited(CPoint&, const CButtonState&) {
    // Hover and the graph share this flag, so leaving the box also clears a highlight the graph
    // set.
    if (highlight) {
        highlight = false;
        setDirty(true);
    }
    return kMouseEventHandled;
}

// --- wave-shape cell ---------------------------------------------------------------------------

WaveShapeEdit::WaveShapeEdit(const CRect& size, CControlListener* listener, int32_t tag,
                             CBitmap* sine, CBitmap* saw, CBitmap* square)
    : CControl(size, listener, tag, nullptr), shapeIcons{sine, saw, square} {}

bool WaveShapeEdit::isTypeOf(const char* name) const {
    return IsOneOf(name, {"WaveShapeEdit", "CControl", "CView", "CBaseObject"});
}

void WaveShapeEdit::draw(CDrawContext* context) {
    context->setFillColor(kBlackCColor);
    context->drawRect(size, kDrawFilled);
    // An icon the toolkit could not load is left out; the frame still shows the cell.
    CBitmap* icon = shapeIcons[UnitVal2WaveShape(getValue())];
    if (icon && icon->isLoaded()) {
        // Centres the icon: a 20-pixel-wide cell with a 16-pixel icon gives dx = 2, and the offset
        // is cut to whole pixels.
        const int dx = static_cast<int>((getWidth() - icon->getWidth()) * 0.5);
        const int dy = static_cast<int>((getHeight() - icon->getHeight()) * 0.5);
        const CRect at(size.left + dx, size.top + dy, size.left + icon->getWidth() + dx,
                       size.top + icon->getHeight() + dy);
        icon->draw(context, at, CPoint(0, 0), 1.0f);
    }
    // A green frame marks hover; otherwise the frame is black like the fill.
    context->setFrameColor(hover ? kGreenCColor : kBlackCColor);
    context->drawRect(size, kDrawStroked);
    setDirty(false);
}

CMouseEventResult WaveShapeEdit::onMouseDown(CPoint&, const CButtonState&) {
    // Indexed by the current shape, this gives the shape after it: sine goes to saw, saw to
    // square, and square back to sine.
    static const WaveShapeEnum next[3] = {kSaw, kSquare, kSine};
    // beginEdit, the change and endEdit run together, so the listener sees each click as one whole
    // edit.
    beginEdit();
    CControl::setValue(WaveShape2UnitVal(next[UnitVal2WaveShape(getValue())]));
    valueChanged();
    endEdit();
    return kMouseEventHandled;
}

CMouseEventResult WaveShapeEdit::onMouseEntered(CPoint&, const CButtonState&) {
    if (!hover) {
        hover = true;
        setDirty(true);
    }
    return kMouseEventHandled;
}

CMouseEventResult WaveShapeEdit::onMouseExited(CPoint&, const CButtonState&) {
    if (hover) {
        hover = false;
        setDirty(true);
    }
    return kMouseEventHandled;
}

}  // namespace Veltrane
}  // namespace QuelvarEffects
