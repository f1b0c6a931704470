/*
 * DrawThickLine builds a quadrilateral from a perpendicular offset applied at both ends of the
 * line. DrawArrow draws a shaft and two arms set by the signs of dx and dy. Both leave their
 * colours set on the context.
 */
#include "framework/gui/drawing.h"

#include <cmath>

#include "framework/utilities.h"

namespace QuelvarEffects {

void DrawThickLine(VSTGUI::CDrawContext* context, VSTGUI::CPoint a, VSTGUI::CPoint b, int thickness,
                   const VSTGUI::CColor& colour) {
    context->setFillColor(colour);
    context->setFrameColor(colour);
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const int length = static_cast<int>(std::sqrt(dx * dx + dy * dy));
    // (px, py) is b - a turned a quarter turn and multiplied by thickness. Example: a = (0,0), b =
    // (10,0), thickness 2 give (0, -20) and length 10, so ox = -9 / 10 = 0, oy = -29 / 10 = -2,
    // and the corners are (0,2), (0,-2), (10,-2), (10,2).
    const int px = static_cast<int>((b.y - a.y) * thickness);
    const int py = static_cast<int>(thickness * dx);
    // The perpendicular over the length, its magnitude raised to the next whole pixel; a line
    // of length 0 or 1 keeps the unscaled perpendicular.
    int ox = px > 0 ? px + length - 1 : px - (length - 1);
    int oy = py > 0 ? py + length - 1 : py - (length - 1);
    if (length > 1) {
        ox /= length;
        oy /= length;
    }
    VSTGUI::CPoint corners[4] = {
        VSTGUI::CPoint(a.x - ox, a.y - oy),
        VSTGUI::CPoint(a.x + ox, a.y + oy),
        VSTGUI::CPoint(b.x + ox, b.y + oy),
        VSTGUI::CPoint(b.x - ox, b.y - oy),
    };
    context->drawPolygon(corners, 4, VSTGUI::kDrawFilledAndStroked);
}

void DrawArrow(VSTGUI::CDrawContext* context, VSTGUI::CPoint from, int dx, int dy,
               const VSTGUI::CColor& colour, int size) {
    context->setLineStyle(VSTGUI::kLineSolid);
    context->setFrameColor(colour);
    const VSTGUI::CPoint tip(from.x + dx, from.y + dy);
    context->drawLine(from, tip);
    // sx and sy are size times the sign of dx and dy, 0 for a zero component. Example: dx = 0, dy
    // = 10, size 5 give sx = 0, sy = 5, and arms ending at tip + (5, -5) and tip + (-5, -5).
    const int sx = size * dx / MAX(1, ABS(dx));
    const int sy = size * dy / MAX(1, ABS(dy));
    context->drawLine(tip, VSTGUI::CPoint(tip.x - sx + sy, tip.y - sy - sx));
    context->drawLine(tip, VSTGUI::CPoint(tip.x - sx - sy, tip.y - sy + sx));
}

}  // namespace QuelvarEffects
