// Drawing primitives shared by the widgets and the effects' graph views. UI thread only.
#pragma once

#include "platform/gui/vstgui.h"

namespace QuelvarEffects {

// A line from a to b as a filled and stroked quadrilateral about `thickness` pixels either side
// of it (corners rounded away from the line to whole pixels).
void DrawThickLine(VSTGUI::CDrawContext* context, VSTGUI::CPoint a, VSTGUI::CPoint b, int thickness,
                   const VSTGUI::CColor& colour);

// A line from `from` to from + (dx, dy) with two arms at the tip, whose direction follows only
// the signs of dx and dy.
void DrawArrow(VSTGUI::CDrawContext* context, VSTGUI::CPoint from, int dx, int dy,
               const VSTGUI::CColor& colour, int size);

}  // namespace QuelvarEffects
