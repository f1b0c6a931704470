/*
 * Implements the drawing context over a Cairo image surface, and the recorded path type that it
 * draws. A CDrawContext holds the pen, the colours, the line settings, the font and a clip that is
 * kept inside limit. Each draw call starts a fresh Cairo path, sets the source from the matching
 * colour, then fills or strokes, so no path carries over from one call to the next. Stroked
 * geometry is snapped, or inset by half the rounded line width, so that with anti-aliasing off it
 * lands on whole pixels. CGraphicsPath only records elements; drawGraphicsPath replays them onto
 * Cairo.
 */
#include "platform/gui/draw_context.h"

#include <cairo.h>

#include <cmath>

namespace VSTGUI {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Odd widths put a stroke's centre on a pixel's centre, so a 1-pixel line covers exactly one
// row or column of pixels.
double strokeShift(double width) { return std::fmod(std::round(width), 2.0) == 1.0 ? 0.5 : 0.0; }

// Example: v 10.7 with shift 0.5 gives 10.5, the centre of pixel 10; with shift 0 it gives the
// pixel edge 10.
double snap(double v, double shift) { return std::floor(v) + shift; }

}  // namespace

// Shapes default to no anti-aliasing here. limit and clip both start as the whole surface, so a
// new context draws everywhere until limit is narrowed.
CDrawContext::CDrawContext(_cairo_surface* surface)
    : target(cairo_surface_reference(surface)), cr(cairo_create(surface)), font(*kNormalFont) {
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    limit = clip = CRect(0, 0, getWidth(), getHeight());
}

CDrawContext::~CDrawContext() {
    // The context is destroyed before the surface reference is dropped, because the context still
    // points at the surface.
    cairo_destroy(cr);
    cairo_surface_destroy(target);
}

double CDrawContext::getWidth() const { return cairo_image_surface_get_width(target); }

double CDrawContext::getHeight() const { return cairo_image_surface_get_height(target); }

// A null font leaves the current one unchanged. A size of 0 or less keeps f's size, and a negative
// style keeps f's style. The name is copied into the context's own CFontDesc.
void CDrawContext::setFont(const CFontDesc* f, double size, int32_t style) {
    if (!f) return;
    font.setName(f->getName());
    font.setSize(size > 0 ? size : f->getSize());
    font.setStyle(style >= 0 ? style : f->getStyle());
}

void CDrawContext::applyClip() {
    // Resetting first lets a new clip grow wider again; a bare cairo_clip would only intersect
    // with the previous clip.
    cairo_reset_clip(cr);
    cairo_rectangle(cr, clip.left, clip.top, clip.getWidth(), clip.getHeight());
    cairo_clip(cr);
}

void CDrawContext::setClipRect(const CRect& rect) {
    clip = rect;
    clip.bound(limit);
    applyClip();
}

void CDrawContext::resetClipRect() {
    clip = limit;
    applyClip();
}

void CDrawContext::setSourceColor(const CColor& c) {
    // Channels run 0 to 255 here and 0 to 1 in Cairo, so 128 becomes about 0.502.
    cairo_set_source_rgba(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

void CDrawContext::strokeCurrentPath() {
    setSourceColor(frameColor);
    cairo_set_line_width(cr, lineWidth);
    // Dashes and gaps both equal the line width: width 2 draws 2 pixels on, then 2 off. Butt caps
    // keep each dash from spilling into its gaps.
    if (lineStyle == kLineOnOffDash) {
        const double dash[] = {lineWidth, lineWidth};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    } else {
        cairo_set_dash(cr, nullptr, 0, 0);
        // Square caps reach both end points, as a pixel-by-pixel line would.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    }
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    // cairo_stroke consumes the path, so callers must build a new one before the next draw.
    cairo_stroke(cr);
}

void CDrawContext::moveTo(const CPoint& p) { pen = p; }

void CDrawContext::lineTo(const CPoint& p) {
    drawLine(pen, p);
    pen = p;
}

void CDrawContext::drawLine(const CPoint& from, const CPoint& to) {
    double s = strokeShift(lineWidth);
    cairo_new_path(cr);
    cairo_move_to(cr, snap(from.x, s), snap(from.y, s));
    cairo_line_to(cr, snap(to.x, s), snap(to.y, s));
    strokeCurrentPath();
}

void CDrawContext::drawRect(const CRect& rect, CDrawStyle style) {
    cairo_new_path(cr);
    if (style != kDrawStroked) {
        cairo_rectangle(cr, rect.left, rect.top, rect.getWidth(), rect.getHeight());
        setSourceColor(fillColor);
        cairo_fill(cr);
    }
    if (style != kDrawFilled) {
        // Inside the rectangle, so every side shows when drawing is clipped to it.
        double half = std::round(lineWidth) / 2;
        // Example: left 10.3, right 20.6, width 1 gives half 0.5, l 10.5 and r 20.5, so the stroke
        // covers pixels 10 through 20. The max clamps below keep an inverted or tiny rect from
        // getting a negative size.
        double l = std::floor(rect.left) + half, t = std::floor(rect.top) + half;
        double r = std::ceil(rect.right) - half, b = std::ceil(rect.bottom) - half;
        cairo_rectangle(cr, l, t, std::max(0.0, r - l), std::max(0.0, b - t));
        setSourceColor(frameColor);
        cairo_set_line_width(cr, lineWidth);
        cairo_set_dash(cr, nullptr, 0, 0);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        cairo_stroke(cr);
    }
}

void CDrawContext::drawEllipse(const CRect& rect, CDrawStyle style) {
    // The transform is wrapped in save/restore so that only the path is scaled; the later stroke
    // keeps an unscaled line width. An empty rect returns false with the path cleared, so nothing
    // is drawn.
    auto ellipse = [this](const CRect& r) {
        cairo_new_path(cr);
        if (r.getWidth() <= 0 || r.getHeight() <= 0) return false;
        cairo_save(cr);
        cairo_translate(cr, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        cairo_scale(cr, r.getWidth() / 2, r.getHeight() / 2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        return true;
    };
    if (style != kDrawStroked && ellipse(rect)) {
        setSourceColor(fillColor);
        cairo_fill(cr);
    }
    if (style != kDrawFilled) {
        double half = std::round(lineWidth) / 2;
        CRect inner = rect;
        // Insetting by half the width keeps the stroke inside rect: rect 0 to 20 with width 2
        // strokes the ellipse 1 to 19, which covers 0 to 20.
        inner.inset(half, half);
        if (ellipse(inner)) strokeCurrentPath();
    }
}

void CDrawContext::drawPolygon(const CPoint* points, int32_t count, CDrawStyle style) {
    if (!points || count < 1) return;
    if (style != kDrawStroked) {
        cairo_new_path(cr);
        // With no current point, Cairo treats the first line_to as a move_to, so points[0] starts
        // the shape.
        for (int32_t i = 0; i < count; ++i) cairo_line_to(cr, points[i].x, points[i].y);
        cairo_close_path(cr);
        setSourceColor(fillColor);
        cairo_fill(cr);
    }
    if (style != kDrawFilled) {
        double s = strokeShift(lineWidth);
        cairo_new_path(cr);
        for (int32_t i = 0; i < count; ++i)
            cairo_line_to(cr, snap(points[i].x, s), snap(points[i].y, s));
        // A stroke-only polygon stays open, as a polyline; it is closed only when it is also
        // filled.
        if (style == kDrawFilledAndStroked) cairo_close_path(cr);
        strokeCurrentPath();
    }
}

void CDrawContext::drawPoint(const CPoint& p, const CColor& color) {
    cairo_new_path(cr);
    // Fills the single whole pixel that contains p, whatever its fraction.
    cairo_rectangle(cr, std::floor(p.x), std::floor(p.y), 1, 1);
    setSourceColor(color);
    cairo_fill(cr);
}

namespace {

void selectFont(cairo_t* cr, const CFontDesc& font, bool antialias) {
    // fontconfig picks the family; a missing one falls back to the system's sans face.
    cairo_select_font_face(
        cr, font.getName(),
        (font.getStyle() & kItalicFace) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
        (font.getStyle() & kBoldFace) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, font.getSize());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options,
                                     antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    // Slight hinting with hinted metrics keeps glyph advances on whole pixels, so measured widths
    // match what is drawn.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

}  // namespace

void CDrawContext::drawString(const char* text, const CRect& rect, CHoriTxtAlign align,
                              bool antialias) {
    if (!text || !*text || rect.isEmpty()) return;
    cairo_save(cr);
    CRect area = rect;
    // Text is clipped to both rect and the current clip; the restore below removes that extra clip
    // afterwards.
    area.bound(clip);
    cairo_new_path(cr);
    cairo_rectangle(cr, area.left, area.top, area.getWidth(), area.getHeight());
    cairo_clip(cr);
    selectFont(cr, font, antialias);
    cairo_text_extents_t ink, digit;
    cairo_text_extents(cr, text, &ink);
    cairo_text_extents(cr, "0", &digit);
    // Digits are centred in the height, so numbers fit bands barely taller than they are;
    // the text's own ink decides the horizontal place.
    double baseline = std::round((rect.top + rect.bottom) / 2 - digit.y_bearing - digit.height / 2);
    double x;
    switch (align) {
    case kLeftText: x = rect.left - ink.x_bearing; break;
    case kRightText: x = rect.right - (ink.x_bearing + ink.width); break;
    // kCenterText and any other value centre the ink; ink.x_bearing removes the glyph side bearing
    // from the alignment.
    default: x = (rect.left + rect.right) / 2 - (ink.x_bearing + ink.width / 2); break;
    }
    cairo_move_to(cr, std::round(x), baseline);
    setSourceColor(fontColor);
    cairo_show_text(cr, text);
    cairo_restore(cr);
}

// No clip is added here; the text is limited only by the context's current clip.
void CDrawContext::drawString(const char* text, const CPoint& point, bool antialias) {
    if (!text || !*text) return;
    cairo_save(cr);
    selectFont(cr, font, antialias);
    cairo_new_path(cr);
    cairo_move_to(cr, std::round(point.x), std::round(point.y));
    setSourceColor(fontColor);
    cairo_show_text(cr, text);
    cairo_restore(cr);
}

double CDrawContext::getStringWidth(const char* text) {
    if (!text || !*text) return 0;
    cairo_save(cr);
    // Measures with the same font selection that drawing uses by default. The save/restore keeps
    // that selection from lasting beyond the call.
    selectFont(cr, font, true);
    cairo_text_extents_t ink;
    cairo_text_extents(cr, text, &ink);
    cairo_restore(cr);
    // Returns the pen advance rather than the ink width, so trailing spaces count.
    return ink.x_advance;
}

CGraphicsPath* CDrawContext::createGraphicsPath() { return new CGraphicsPath; }

void CDrawContext::drawGraphicsPath(CGraphicsPath* path, PathDrawMode mode) {
    if (!path) return;
    // Only strokes are shifted onto pixel centres; fills keep their exact edges.
    double s = mode == kPathStroked ? strokeShift(lineWidth) : 0;
    cairo_new_path(cr);
    // The path lives outside Cairo's saved state, so it keeps its device coordinates after the
    // restore while the translate is undone.
    cairo_save(cr);
    cairo_translate(cr, s, s);
    for (const CGraphicsPath::Element& e : path->elements()) {
        switch (e.kind) {
        case CGraphicsPath::Element::kBegin:
            cairo_new_sub_path(cr);
            cairo_move_to(cr, e.point.x, e.point.y);
            break;
        case CGraphicsPath::Element::kLine: cairo_line_to(cr, e.point.x, e.point.y); break;
        case CGraphicsPath::Element::kArc: {
            double w = e.rect.getWidth(), h = e.rect.getHeight();
            if (w <= 0 || h <= 0) break;
            cairo_save(cr);
            cairo_translate(cr, e.rect.left + w / 2, e.rect.top + h / 2);
            cairo_scale(cr, w / 2, h / 2);
            // Degrees become radians. On screen, y points down, so rising Cairo angles run
            // clockwise: 90 becomes π/2, at six o'clock.
            double a0 = e.start * kPi / 180, a1 = e.end * kPi / 180;
            if (e.clockwise)
                cairo_arc(cr, 0, 0, 1, a0, a1);
            else
                cairo_arc_negative(cr, 0, 0, 1, a0, a1);
            cairo_restore(cr);
            break;
        }
        case CGraphicsPath::Element::kClose: cairo_close_path(cr); break;
        }
    }
    cairo_restore(cr);
    if (mode == kPathStroked) {
        strokeCurrentPath();
    } else {
        cairo_set_fill_rule(
            cr, mode == kPathFilledEvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        setSourceColor(fillColor);
        cairo_fill(cr);
        // Puts back the default winding rule, so an even-odd request does not leak into later
        // fills.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    }
}

void CGraphicsPath::beginSubpath(const CPoint& start) {
    items.push_back({Element::kBegin, start, {}, 0, 0, false});
}

void CGraphicsPath::addLine(const CPoint& to) {
    items.push_back({Element::kLine, to, {}, 0, 0, false});
}

void CGraphicsPath::addArc(const CRect& rect, double startAngle, double endAngle, bool clockwise) {
    items.push_back({Element::kArc, {}, rect, startAngle, endAngle, clockwise});
}

void CGraphicsPath::addRect(const CRect& rect) {
    // Records the corners clockwise on screen: top-left, top-right, bottom-right, bottom-left.
    beginSubpath(CPoint(rect.left, rect.top));
    addLine(CPoint(rect.right, rect.top));
    addLine(CPoint(rect.right, rect.bottom));
    addLine(CPoint(rect.left, rect.bottom));
    closeSubpath();
}

void CGraphicsPath::addEllipse(const CRect& rect) {
    items.push_back(
        {Element::kBegin, CPoint(rect.right, (rect.top + rect.bottom) / 2), {}, 0, 0, false});
    addArc(rect, 0, 360, true);
    closeSubpath();
}

void CGraphicsPath::closeSubpath() { items.push_back({Element::kClose, {}, {}, 0, 0, false}); }

}  // namespace VSTGUI
