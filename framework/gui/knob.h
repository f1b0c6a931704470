// A vector-drawn rotary control: a caption band on top, a dark 270-degree dial with a pointer
// and a centre dot, and the value text with its unit over the dial's open bottom. Dragging up
// or down turns it (160 pixels cover the range); the editor hands it the text to show.
#pragma once

#include "platform/gui/vstgui.h"

namespace QuelvarEffects {

class Knob : public VSTGUI::CControl {
public:
    static constexpr int kTextSize = 20;  // caption, unit and value text, with the final zero

    // The frame and the bitmap take no part in the knob's behaviour. Texts longer than 19
    // characters are cut.
    Knob(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int32_t tag,
         VSTGUI::CFrame& frame, VSTGUI::CBitmap* bitmap, const VSTGUI::CColor& colour,
         const char* label, const char* unit, const VSTGUI::CPoint& valueTextOffset,
         const VSTGUI::CPoint& dialOffset);

    // UI thread (the editors reach it from their bridge's apply step): value and its display
    // text; the listener is not told. A drag in progress goes on.
    void setValue(float value, const char* text);
    using VSTGUI::CControl::setValue;

    bool isTypeOf(const char* name) const override;
    VSTGUI::CBaseObject* newCopy() const override;
    // UI thread, from the frame's redraw.
    void draw(VSTGUI::CDrawContext* context) override;
    // UI thread, mouse events. A left press begins an edit; any other press is taken and
    // ignored, so a right-button drag changes nothing. The drag and its edit last until the
    // frame reports every button released, or until the knob leaves the frame (cancel).
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where,
                                        const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where,
                                           const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseCancel() override;

    const char* ValueText() const { return valueText; }
    // Caption band height: the knob's height less its width.
    int TextHeight() const { return textHeight; }
    const VSTGUI::CColor& DarkColor() const { return darkColor; }
    bool Dragging() const { return dragging; }

private:
    VSTGUI::CRect knobRect;
    VSTGUI::CBitmap* bitmap;
    int textHeight;
    char labelText[kTextSize] = {};
    char unitText[kTextSize] = {};
    char valueText[kTextSize] = {};
    VSTGUI::CColor color;
    VSTGUI::CColor darkColor;
    bool dragging = false;
    int dragStartY = 0;
    float dragStartValue = 0.0f;
    VSTGUI::CPoint valueTextOffset;
    VSTGUI::CPoint dialOffset;
};

}  // namespace QuelvarEffects
