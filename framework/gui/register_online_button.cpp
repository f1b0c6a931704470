/*
 * Draws and runs the button. The constructor fixes a 118 x 18 rectangle at the given corner, with
 * tag 0, and copies the caption. draw fills the rectangle black, frames it white while hover is
 * set, and centres the caption. The enter and exit handlers set hover and redraw, and a left press
 * calls LoadOnlineSupport.
 */
#include "framework/gui/register_online_button.h"

#include <cstring>

#include "framework/gui/text_copy.h"
#include "framework/utilities.h"

namespace QuelvarEffects {

using namespace VSTGUI;

RegisterOnlineButton::RegisterOnlineButton(int left, int top, CControlListener* listener,
                                           const char* text)
    : CControl(CRect(left, top, left + 118, top + 18), listener, 0, nullptr) {
    // CopyText cuts a caption past 63 characters and treats null as empty.
    CopyText(caption, text);
}

bool RegisterOnlineButton::isTypeOf(const char* name) const {
    return std::strcmp(name, "RegisterOnlineButton") == 0 || CControl::isTypeOf(name);
}

VSTGUI::CBaseObject* RegisterOnlineButton::newCopy() const {
    return new RegisterOnlineButton(*this);
}

void RegisterOnlineButton::draw(CDrawContext* context) {
    const CRect& size = getViewSize();
    context->setFillColor(kBlackCColor);
    context->drawRect(size, kDrawFilled);
    context->setFrameColor(hover ? kWhiteCColor : kBlackCColor);
    context->drawRect(size, kDrawStroked);
    context->setFont(kNormalFont);
    context->setFontColor(kWhiteCColor);
    context->drawString(caption, size, kCenterText, true);
    setDirty(false);
}

CMouseEventResult RegisterOnlineButton::onMouseDown(CPoint& where, const CButtonState& buttons) {
    // A press without the left button goes to CView's handling; a left press is reported as
    // handled.
    if (!(buttons.getButtonState() & kLButton)) return CView::onMouseDown(where, buttons);
    LoadOnlineSupport();
    return kMouseEventHandled;
}

CMouseEventResult RegisterOnlineButton::onMouseEntered(CPoint&, const CButtonState&) {
    hover = true;
    // invalid asks for a redraw, so the frame colour follows the pointer at once.
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult RegisterOnlineButton::onMouseExited(CPoint&, const CButtonState&) {
    hover = false;
    invalid();
    return kMouseEventHandled;
}

}  // namespace QuelvarEffects
