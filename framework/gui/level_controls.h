// Controls the Osmalith and Wendrick windows build alike: the Render Level menu and the dry and
// wet level sliders (their captions: caption.h).
#pragma once

#include "framework/gui/caption.h"
#include "platform/gui/vstgui.h"

namespace QuelvarEffects {

// A rectangle from two corners in any order.
inline VSTGUI::CRect Corners(double x1, double y1, double x2, double y2) {
    VSTGUI::CRect r(x1, y1, x2, y2);
    r.normalize();
    return r;
}

// The entry that shows a Render Level value. The value 1.0 is legal and runs the best level,
// so the top entry covers it rather than naming a fifth one.
inline int RenderLevelEntry(float value) {
    const int entry = static_cast<int>(4.0f * value);
    return entry < 0 ? 0 : (entry > 3 ? 3 : entry);
}

// The value an entry sends: the middle of its quarter, away from the thresholds.
inline float RenderLevelValue(int entry) { return static_cast<float>(entry) * 0.25f + 0.1f; }

// A new Render Level menu, white on black in the small font, showing `value`.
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

// A level slider whose handle travels from row 58 (value 1) down the track, the value
// growing from the bottom.
inline VSTGUI::CVerticalSlider* MakeLevelSlider(const VSTGUI::CRect& size,
                                                VSTGUI::CControlListener* listener, int tag,
                                                VSTGUI::CBitmap* handle, VSTGUI::CBitmap* track) {
    const int lowest = static_cast<int>(track->getHeight() + 57 - handle->getHeight());
    return new VSTGUI::CVerticalSlider(size, listener, tag, 58, lowest, handle, track,
                                       VSTGUI::CPoint(0, 0), VSTGUI::kBottom);
}

}  // namespace QuelvarEffects
