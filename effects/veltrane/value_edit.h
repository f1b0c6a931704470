// The two small controls of a point panel. A value box shows its number and changes it when the
// user drags up or down over it (160 pixels cover the whole range); a wave-shape cell shows the
// icon of a shape and steps to the next shape on each click. Both carry display units and
// report every change to their listener, which converts them (the editor).
#pragma once

#include "platform/gui/vstgui.h"

namespace QuelvarEffects {
namespace Veltrane {

class MyValueEdit : public VSTGUI::CTextLabel {
public:
    MyValueEdit(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int32_t tag,
                const char* text, VSTGUI::CBitmap* background);

    // UI thread. The number shown is the value as passed, the stored value is held to the range.
    void setValue(float value) override;
    // UI thread, from the graph: frame the box while a drag there changes it.
    void SetExternalHighlight(bool on);
    bool Highlighted() const { return highlight; }

    bool isTypeOf(const char* name) const override;
    VSTGUI::CBaseObject* newCopy() const override { return new MyValueEdit(*this); }
    // UI thread, from the frame's redraw.
    void draw(VSTGUI::CDrawContext* context) override;
    // UI thread, mouse events from the frame.
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where,
                                        const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where,
                                           const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseEntered(VSTGUI::CPoint& where,
                                             const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseExited(VSTGUI::CPoint& where,
                                            const VSTGUI::CButtonState& buttons) override;
    // UI thread: the box left the frame mid-drag (its panel was hidden); the edit ends.
    VSTGUI::CMouseEventResult onMouseCancel() override;

private:
    bool highlight = false;  // hover and the graph's highlight share it
    bool dragging = false;
    float dragStartValue = 0.0f;
    VSTGUI::CPoint dragStart;
    char textBuffer[100] = {};
};

class WaveShapeEdit : public VSTGUI::CControl {
public:
    // The icons are the editor's (sine, saw, square); the cell neither keeps nor releases them.
    WaveShapeEdit(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int32_t tag,
                  VSTGUI::CBitmap* sine, VSTGUI::CBitmap* saw, VSTGUI::CBitmap* square);

    bool isTypeOf(const char* name) const override;
    VSTGUI::CBaseObject* newCopy() const override { return new WaveShapeEdit(*this); }
    // UI thread, from the frame's redraw.
    void draw(VSTGUI::CDrawContext* context) override;
    // UI thread: any button steps sine -> saw -> square -> sine, one whole edit per click.
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where,
                                          const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseEntered(VSTGUI::CPoint& where,
                                             const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseExited(VSTGUI::CPoint& where,
                                            const VSTGUI::CButtonState& buttons) override;

private:
    VSTGUI::CBitmap* shapeIcons[3];
    bool hover = false;
};

}  // namespace Veltrane
}  // namespace QuelvarEffects
