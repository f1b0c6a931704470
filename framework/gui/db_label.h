// A decibel scale: eight level marks ("1" to "-oo") at the heights their gains reach on a
// linear gain axis whose top is maxGain, with 10 pixels kept free at top and bottom.
#pragma once

#include "platform/gui/vstgui.h"

namespace QuelvarEffects {

class DBLabel : public VSTGUI::CControl {
public:
    static constexpr int kMarks = 8;

    DBLabel(const VSTGUI::CRect& size, const VSTGUI::CColor& backColor,
            const VSTGUI::CColor& textColor, float maxGain);

    bool isTypeOf(const char* name) const override;
    VSTGUI::CBaseObject* newCopy() const override;
    void draw(VSTGUI::CDrawContext* context) override;

    // Top edge of mark i's 10-pixel text rectangle, fixed at construction.
    int LabelY(int i) const { return labelY[i]; }

private:
    VSTGUI::CColor backColor;
    VSTGUI::CColor textColor;
    int labelY[kMarks] = {};
};

}  // namespace QuelvarEffects
