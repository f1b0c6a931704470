/*
 * Implements the knob declared in knob.h. The constructor fixes the geometry and a darker shade of
 * the colour, setValue stores a value with its display text, and draw paints the caption, dial,
 * pointer and value text from the stored rectangle. The mouse handlers turn a vertical left-button
 * drag into values between beginEdit and endEdit. The drag is measured from where the press began:
 * dragStartY and dragStartValue, set in onMouseDown, drive every onMouseMoved until onMouseUp or
 * onMouseCancel clears dragging.
 */
#include "framework/gui/knob.h"

#include <cmath>
#include <cstring>

#include "framework/gui/drawing.h"
#include "framework/gui/text_copy.h"
#include "framework/utilities.h"

namespace QuelvarEffects {

using namespace VSTGUI;

namespace {

// The arithmetic is done after promotion to int, so 2 * 255 does not wrap: 255 gives 170 and 90
// gives 60.
uint8_t TwoThirds(uint8_t c) { return static_cast<uint8_t>(2 * c / 3); }

}  // namespace

// Drawing uses knobRect, a copy of the size given here. A 40 x 56 knob gets a 16-pixel caption
// band, and a knob wider than it is tall gets a negative one.
Knob::Knob(const CRect& size, CControlListener* listener, int32_t tag, CFrame&, CBitmap* bitmap,
           const CColor& colour, const char* label, const char* unit, const CPoint& valueTextOffset,
           const CPoint& dialOffset)
    : CControl(size, listener, tag, nullptr),
      knobRect(size),
      bitmap(bitmap),
      textHeight(static_cast<int>((size.bottom - size.top) - (size.right - size.left))),
      color(colour),
      darkColor(TwoThirds(colour.red), TwoThirds(colour.green), TwoThirds(colour.blue), 255),
      valueTextOffset(valueTextOffset),
      dialOffset(dialOffset) {
    CopyText(labelText, label);
    CopyText(unitText, unit);
}

void Knob::setValue(float value, const char* text) {
    CControl::setValue(value);
    CopyText(valueText, text);
    setDirty(true);
}

bool Knob::isTypeOf(const char* name) const {
    return std::strcmp(name, "Knob") == 0 || CControl::isTypeOf(name);
}

VSTGUI::CBaseObject* Knob::newCopy() const { return new Knob(*this); }

void Knob::draw(CDrawContext* context) {
    const double l = knobRect.left, t = knobRect.top, r = knobRect.right, b = knobRect.bottom;
    const double w = r - l;
    const int h = textHeight;

    context->setFont(kNormalFontSmall);
    context->setFontColor(color);
    context->drawString(labelText, CRect(l, t, r, t + h), kCenterText, true);

    const double radius = w * 0.5;
    // The dial is a circle as wide as the knob, placed below the caption band and shifted by
    // dialOffset. lowerLeft and lowerRight lie 135 degrees either side of the top, at the ends of
    // the 270-degree arc.
    const CPoint centre(l + dialOffset.x + radius, t + dialOffset.y + h + radius);
    const CPoint lowerLeft(centre.x + radius * std::sin(-2.3561945f),
                           centre.y - radius * std::cos(-2.3561945f));
    const CPoint lowerRight(centre.x + radius * std::sin(2.3561945f),
                            centre.y - radius * std::cos(2.3561945f));

    // The arc over the top and the triangle below the centre wind in opposite directions, so
    // the non-zero fill leaves the 90-degree notch at the bottom open.
    context->setFillColor(darkColor);
    if (CGraphicsPath* path = context->createGraphicsPath()) {
        path->addArc(
            CRect(l + dialOffset.x, t + h + dialOffset.y, r + dialOffset.x, b + dialOffset.y), 45,
            -225, false);
        path->beginSubpath(lowerLeft);
        path->addLine(centre);
        path->addLine(lowerRight);
        path->closeSubpath();
        context->drawGraphicsPath(path, CDrawContext::kPathFilled);
        path->forget();
    }

    // Maps 0..1 linearly onto -135..+135 degrees, clockwise from straight up: 0 points at
    // lowerLeft, 0.5 straight up and 1 at lowerRight. The pointer stops 2 pixels short of the rim.
    const float theta = static_cast<float>((2.0 * getValue() - 1.0) * 2.35619455575943f);
    const CPoint tip(centre.x + (radius - 2) * std::sin(theta),
                     centre.y - (radius - 2) * std::cos(theta));
    DrawThickLine(context, centre, tip, 1, color);

    context->setFillColor(color);
    context->drawEllipse(CRect(centre.x - 4, centre.y - 4, centre.x + 4, centre.y + 4),
                         kDrawFilled);

    char displayText[kTextSize];
    CopyText(displayText, valueText);
    if (unitText[0] != '\0') {
        const std::size_t used = std::strlen(displayText);
        // Appends a space and then the unit only while there is room for the space and the zero.
        // strncat may add at most 18 - used characters, so with used = 17 one unit character fits
        // and the buffer ends exactly full.
        if (used + 1 < sizeof displayText) {
            displayText[used] = ' ';
            displayText[used + 1] = '\0';
            std::strncat(displayText, unitText, sizeof displayText - used - 2);
        }
    }
    context->setFontColor(color);
    // The value text sits in the bottom textHeight pixels of the knob, over the dial's open notch,
    // with its left and top edges moved by valueTextOffset.
    context->drawString(displayText, CRect(l + valueTextOffset.x, b + valueTextOffset.y - h, r, b),
                        kCenterText, true);
    setDirty(false);
}

CMouseEventResult Knob::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!dragging && (buttons.getButtonState() & kLButton)) {
        beginEdit();
        dragStartY = static_cast<int>(where.y);
        dragStartValue = getValue();
        dragging = true;
    }
    return kMouseEventHandled;
}

CMouseEventResult Knob::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    // Without a drag in progress, the event goes to CView's handling.
    if (!dragging) return CView::onMouseMoved(where, buttons);
    // A move with no vertical change leaves both the value and the listener alone.
    if (where.y == dragStartY) return kMouseEventHandled;
    const float d = static_cast<float>(dragStartY - where.y);
    // The value is relative to the press, not to the last move: 0.00625 is 1/160 per pixel. From
    // 0.5, a move 40 pixels up gives 0.75, and a move 100 pixels down clamps to 0.
    const float v = MAX(0.0f, MIN(1.0f, d * 0.00625f + dragStartValue));
    CControl::setValue(v);
    valueChanged();
    return kMouseEventHandled;
}

CMouseEventResult Knob::onMouseUp(CPoint&, const CButtonState&) {
    // endEdit is sent only when this knob began an edit, so a release after an ignored press sends
    // none.
    if (dragging) {
        dragging = false;
        endEdit();
    }
    return kMouseEventHandled;
}

CMouseEventResult Knob::onMouseCancel() {
    dragging = false;
    return CControl::onMouseCancel();
}

}  // namespace QuelvarEffects
