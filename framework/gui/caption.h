// The grey-on-black caption every window puts beside or over its controls.
#pragma once

#include "framework/gui/label.h"
#include "platform/gui/vstgui.h"

namespace QuelvarEffects {

// A new caption showing `text`, grey on black in `font`, centred unless `align` says otherwise.
inline Label* MakeCaption(const VSTGUI::CRect& size, const char* text, VSTGUI::CFontDesc* font,
                          VSTGUI::CHoriTxtAlign align = VSTGUI::kCenterText) {
    auto* label = new Label(size, align);
    label->setFont(font);
    label->setFontColor(VSTGUI::kGreyCColor);
    label->setBackColor(VSTGUI::kBlackCColor);
    label->setFrameColor(VSTGUI::kBlackCColor);
    label->SetText(text);
    return label;
}

}  // namespace QuelvarEffects
