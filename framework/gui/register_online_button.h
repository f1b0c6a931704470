// A 118 x 18 text button that opens the maker's support page on a left click and is framed
// white while the pointer is over it.
#pragma once

#include "platform/gui/vstgui.h"

namespace QuelvarEffects {

class RegisterOnlineButton : public VSTGUI::CControl {
public:
    static constexpr int kCaptionSize = 64;  // with the final zero; longer captions are cut

    // The caption is copied: the caller's text need not outlive the button.
    RegisterOnlineButton(int left, int top, VSTGUI::CControlListener* listener,
                         const char* caption);

    bool isTypeOf(const char* name) const override;
    VSTGUI::CBaseObject* newCopy() const override;
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseEntered(VSTGUI::CPoint& where,
                                             const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseExited(VSTGUI::CPoint& where,
                                            const VSTGUI::CButtonState& buttons) override;

    bool Hover() const { return hover; }
    const char* Caption() const { return caption; }

private:
    bool hover = false;
    char caption[kCaptionSize] = {};
};

}  // namespace QuelvarEffects
