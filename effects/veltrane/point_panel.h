// The ten values of one control point as a small table: a number badge, row and column
// captions, eight value boxes (home, amplitude, frequency and phase of pan and pitch) and two
// wave-shape cells. The panel draws only its background and badge; its children take the mouse
// and report to the editor under the parameter index of the value they show.
#pragma once

#include "platform/gui/vstgui.h"

namespace QuelvarEffects {

class ControlGrouper;

namespace Veltrane {

class MyValueEdit;
class WaveShapeEdit;

class CPParamEdit : public VSTGUI::CControl {
public:
    static constexpr int kChildren = 17;

    // The panel owns its children and releases them with itself; the icons stay the editor's.
    CPParamEdit(const VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int32_t tag,
                int pointIndex, VSTGUI::CBitmap* sine, VSTGUI::CBitmap* saw,
                VSTGUI::CBitmap* square);
    ~CPParamEdit() override;

    // UI thread. Field k (0..9, the point's sub-parameter) shows display value d; others: nothing.
    void SetValue(int k, float d);
    // UI thread, from the graph: frames value box k (0..7) while a drag changes it.
    void SetHighlight(int k, bool on);
    // UI thread. The panel and its children join, or leave, group 0; both are idempotent.
    void AddToControlGrouper(ControlGrouper* grouper);
    void RemoveFromControlGrouper(ControlGrouper* grouper);
    bool InControlGrouper() const { return inControlGrouper; }

    // For tests and pictures: the box of field k (0..7), the cell of field 8 or 9.
    MyValueEdit* Box(int k) const;
    WaveShapeEdit* Cell(int k) const;

    bool isTypeOf(const char* name) const override;
    // Copies would share the children this panel releases; nothing needs one.
    VSTGUI::CBaseObject* newCopy() const override { return nullptr; }
    // UI thread, from the frame's redraw.
    void draw(VSTGUI::CDrawContext* context) override;

private:
    VSTGUI::CControl* Field(int k) const;

    int pointIndex;
    bool inControlGrouper = false;
    VSTGUI::CControl* children[kChildren] = {};  // captions, boxes, cells in drawing order
};

}  // namespace Veltrane
}  // namespace QuelvarEffects
