// The Render Level menu that the Osmalith and Wendrick windows share: four entries for 2, 4, 8
// and 16 analysis frames per 1024 samples.
#pragma once

#include "platform/gui/vstgui.h"

namespace QuelvarEffects {

// The entry that shows a Render Level value. The value 1.0 is legal and runs the best level,
// so the top entry covers it rather than naming a fifth one.
inline int RenderLevelEntry(float value) {
    const int entry = static_cast<int>(4.0f * value);
    return entry < 0 ? 0 : (entry > 3 ? 3 : entry);
}

// The value an entry sends: the middle of its quarter, away from the thresholds.
inline float RenderLevelValue(int entry) { return static_cast<float>(entry) * 0.25f + 0.1f; }

// A new menu, white on black in the small font, showing `value`.
inline VSTGUI::COptionMenu* MakeRenderLevelMenu(const VSTGUI::CRect& size,
                                                VSTGUI::CControlListener* listener, int tag,
                                                float value) {
    auto* menu = new VSTGUI::COptionMenu(size, listener, tag, nullptr, nullptr, 0);
    menu->setFont(VSTGUI::kNormalFontSmall);
    menu->setFontColor(VSTGUI::kWhiteCColor);
    menu->setBackColor(VSTGUI::kBlackCColor);
    menu->setFrameColor(VSTGUI::kBlackCColor);
    for (const char* entry : {"1 (fastest)", "2", "3", "4 (best)"}) menu->addEntry(entry);
    menu->setCurrent(RenderLevelEntry(value));
    return menu;
}

}  // namespace QuelvarEffects
