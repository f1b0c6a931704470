/*
 * CPoint and CRect are plain value types that every view and the frame pass around. A rectangle is
 * stored as its four edges, so its width and height are always derived as right minus left and
 * bottom minus top. Each mutator changes the rectangle in place and returns it, so calls can be
 * chained. Intersection never leaves a rectangle inside out, and union skips empty operands.
 */
#pragma once
// Points and rectangles in window pixels. Coordinates are doubles so that layouts computed with
// fractions (0.5125 W, ...) keep them until drawing decides how to place them on pixels.
#include <algorithm>

namespace VSTGUI {

struct CPoint {
    double x = 0, y = 0;
    CPoint() = default;
    CPoint(double x_, double y_) : x(x_), y(y_) {}
    CPoint& offset(double dx, double dy) {
        x += dx;
        y += dy;
        return *this;
    }
    bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const CPoint& o) const { return !(*this == o); }
};

// (left, top) inclusive, (right, bottom) exclusive, as pixels are counted.
struct CRect {
    double left = 0, top = 0, right = 0, bottom = 0;
    CRect() = default;
    CRect(double l, double t, double r, double b) : left(l), top(t), right(r), bottom(b) {}
    CRect(const CPoint& origin, const CPoint& size)
        : left(origin.x), top(origin.y), right(origin.x + size.x), bottom(origin.y + size.y) {}

    double getWidth() const { return right - left; }
    double getHeight() const { return bottom - top; }
    double width() const { return getWidth(); }
    double height() const { return getHeight(); }
    CPoint getTopLeft() const { return CPoint(left, top); }
    CPoint getCenter() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    // Zero width or an inverted rectangle both count as empty: (10, 0, 5, 5) is empty, as is (0,
    // 0, 0, 5).
    bool isEmpty() const { return right <= left || bottom <= top; }

    CRect& offset(double dx, double dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
        return *this;
    }
    // Positive amounts shrink both sides: inset(2, 2) on a 10-wide rectangle leaves 6. Too large
    // an amount inverts the edges, which isEmpty then reports.
    CRect& inset(double dx, double dy) {
        left += dx;
        right -= dx;
        top += dy;
        bottom -= dy;
        return *this;
    }
    // Keeps the size: (10, 10, 30, 20).moveTo(0, 5) gives (0, 5, 20, 15).
    CRect& moveTo(double x, double y) { return offset(x - left, y - top); }
    CRect& setWidth(double w) {
        right = left + w;
        return *this;
    }
    CRect& setHeight(double h) {
        bottom = top + h;
        return *this;
    }
    // Puts left <= right and top <= bottom; the editors build rectangles from two corners.
    CRect& normalize() {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
        return *this;
    }
    bool pointInside(const CPoint& p) const {
        // Half-open: for (0, 0, 10, 10), x = 9.5 is inside but x = 10 is not.
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    bool rectOverlap(const CRect& o) const {
        // Strict comparisons, so rectangles that only share an edge, such as (0, 0, 10, 10) and
        // (10, 0, 20, 10), do not overlap.
        return o.left < right && o.right > left && o.top < bottom && o.bottom > top;
    }
    CRect& bound(const CRect& o) {  // intersection
        left = std::max(left, o.left);
        top = std::max(top, o.top);
        right = std::min(right, o.right);
        bottom = std::min(bottom, o.bottom);
        // Disjoint rectangles collapse to a zero-size one instead of an inverted one: (0, 0, 10,
        // 10) bound (20, 20, 30, 30) gives (20, 20, 20, 20).
        if (right < left) right = left;
        if (bottom < top) bottom = top;
        return *this;
    }
    CRect& unite(const CRect& o) {
        // An empty operand adds nothing, and an empty receiver takes `o` whole, so the union never
        // stretches toward an empty rectangle's corner, such as (0, 0).
        if (o.isEmpty()) return *this;
        if (isEmpty()) return *this = o;
        left = std::min(left, o.left);
        top = std::min(top, o.top);
        right = std::max(right, o.right);
        bottom = std::max(bottom, o.bottom);
        return *this;
    }
    bool operator==(const CRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const CRect& o) const { return !(*this == o); }
};

}  // namespace VSTGUI
