// A plain text box: filled and framed with the display's colours, one line of text aligned as
// the constructor says (whatever alignment is set on the display later).
#pragma once

#include "platform/gui/vstgui.h"

namespace QuelvarEffects {

class Label : public VSTGUI::CParamDisplay {
public:
    static constexpr int kTextSize = 100;  // with the final zero

    Label(const VSTGUI::CRect& size, VSTGUI::CHoriTxtAlign align);

    // UI thread. Texts longer than 99 characters are cut.
    void SetText(const char* text);
    const char* Text() const { return text; }

    bool isTypeOf(const char* name) const override;
    VSTGUI::CBaseObject* newCopy() const override;
    void draw(VSTGUI::CDrawContext* context) override;

private:
    char text[kTextSize] = {};
    VSTGUI::CHoriTxtAlign textAlign;
};

}  // namespace QuelvarEffects
