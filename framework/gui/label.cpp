/*
 * A CParamDisplay that shows text set through SetText rather than a parameter value. SetText
 * copies the text and marks the view dirty, and draw paints the back colour, then the frame, then
 * the text with the label's own alignment.
 */
#include "framework/gui/label.h"

#include <cstring>

#include "framework/gui/text_copy.h"

namespace QuelvarEffects {

using namespace VSTGUI;

Label::Label(const CRect& size, CHoriTxtAlign align)
    : CParamDisplay(size, nullptr, 0), textAlign(align) {}

void Label::SetText(const char* newText) {
    CopyText(text, newText);
    setDirty(true);
}

bool Label::isTypeOf(const char* name) const {
    return std::strcmp(name, "Label") == 0 || CParamDisplay::isTypeOf(name);
}

VSTGUI::CBaseObject* Label::newCopy() const { return new Label(*this); }

// The fill comes before the stroke so the frame stays visible over the background, and the text is
// drawn last over both.
void Label::draw(CDrawContext* context) {
    const CRect& size = getViewSize();
    context->setFillColor(getBackColor());
    context->drawRect(size, kDrawFilled);
    context->setFrameColor(getFrameColor());
    context->drawRect(size, kDrawStroked);
    context->setFont(getFont());
    context->setFontColor(getFontColor());
    context->drawString(text, size, textAlign, true);
    setDirty(false);
}

}  // namespace QuelvarEffects
