// Geometry of what the drawing context puts on pixels: arcs, clipped strokes, text placement
// and offscreen composition.
#include "tests/gui/gui_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <vector>

using namespace VSTGUI;

namespace {

// Draws with `paint` inside its own rectangle, as the frame clips it.
struct Painter : CView {
    Painter(const CRect& r, std::function<void(CDrawContext*, const CRect&)> paint)
        : CView(r), paint(std::move(paint)) {}
    // Hands the callback the view's own rectangle (`size`), so each test draws in frame
    // coordinates and anything outside the view is clipped by the frame.
    void draw(CDrawContext* context) override { paint(context, size); }
    std::function<void(CDrawContext*, const CRect&)> paint;
};

// Builds a w x h frame holding one Painter. It runs one idle so the picture is on the pixels
// before the caller reads them. The caller must forget the frame.
CFrame* frameWith(const CRect& viewRect, std::function<void(CDrawContext*, const CRect&)> paint,
                  int w = 100, int h = 100) {
    CFrame* frame = new CFrame(CRect(0, 0, w, h), nullptr);
    frame->addView(new Painter(viewRect, std::move(paint)));
    frame->idle();
    return frame;
}

// A pixel counts as ink when any colour channel is non-zero. Alpha is ignored.
bool lit(const CColor& c) { return c.red + c.green + c.blue > 0; }

// Columns and rows holding any lit pixel within `area`.
struct Ink {
    // Starts inverted, so the first lit pixel sets all four bounds. If nothing is lit, right stays
    // -1, which the string test checks.
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};
// Scans every pixel of `area`, with edges truncated to int. The bounds are inclusive pixel
// indices: an L from (10,10) to (40,30) gives left 10, top 10, right 40 and bottom 30.
Ink inkIn(CFrame* frame, const CRect& area) {
    Ink ink;
    for (int y = int(area.top); y < int(area.bottom); ++y)
        for (int x = int(area.left); x < int(area.right); ++x)
            if (lit(frame->readPixel(x, y))) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

}  // namespace

TEST(Drawing, KnobArcFillsTheDialOverTheTopAndLeavesTheNotch) {
    // The knob's dial: a 270-degree arc from the lower right over the top, closed against a
    // triangle lower-left, centre, lower-right that winds the other way.
    CFrame* frame = frameWith(CRect(0, 0, 100, 100), [](CDrawContext* c, const CRect&) {
        // s is cos 45° = sin 45°, so with r = 40 the triangle's lower corners are about (21.7,
        // 78.3) and (78.3, 78.3), the arc's two ends.
        const double cx = 50, cy = 50, r = 40, s = 0.70710678;
        CGraphicsPath* path = c->createGraphicsPath();
        // The box 10..90 has centre (50,50) and radius 40, matching cx, cy and r.
        path->addArc(CRect(10, 10, 90, 90), 45, -225, false);
        // Inside the triangle the arc's winding and the opposite winding of this subpath sum to
        // zero, and an even-odd count is two, so the notch stays empty under either fill rule.
        path->beginSubpath(CPoint(cx - r * s, cy + r * s));
        path->addLine(CPoint(cx, cy));
        path->addLine(CPoint(cx + r * s, cy + r * s));
        path->closeSubpath();
        c->setFillColor(kWhiteCColor);
        c->drawGraphicsPath(path, CDrawContext::kPathFilled);
        path->forget();
    });
    struct Probe {
        int x, y;
        bool filled;
    };
    // Rim probes sit 36 from the centre, inside the radius of 40. The outside probes sit 45 away.
    // (50,85) lies below the chord y≈78.3 that closes the arc's fill, and (50,60) lies inside the
    // triangle.
    const Probe probes[] = {
        {50, 14, true},  {14, 50, true},  {86, 50, true},  // top, left, right rim
        {50, 45, true},  {30, 30, true},                   // above the centre
        {50, 60, false}, {50, 85, false},                  // the notch below the centre
        {50, 5, false},  {95, 50, false},                  // outside the dial
        {25, 65, true},  {75, 65, true},                   // beside the notch, inside the arc
    };
    for (const Probe& p : probes)
        EXPECT_EQ(lit(frame->readPixel(p.x, p.y)), p.filled) << p.x << "," << p.y;
    frame->forget();
}

TEST(Drawing, StrokedRectShowsAllFourSidesInAClippedView) {
    // The second rectangle has fractional left and bottom edges. Its ink is expected to span
    // columns 20..60 and rows 40..70, which is floor of the near edge to ceil of the far edge
    // minus one.
    const CRect views[] = {CRect(10, 10, 50, 30), CRect(20.5, 40, 61, 70.5)};
    for (const CRect& v : views) {
        CFrame* frame = frameWith(v, [](CDrawContext* c, const CRect& r) {
            c->setFrameColor(kGreenCColor);
            c->drawRect(r, kDrawStroked);
        });
        Ink ink = inkIn(frame, CRect(0, 0, 100, 100));
        int l = int(std::floor(v.left)), t = int(std::floor(v.top));
        int r = int(std::ceil(v.right)) - 1, b = int(std::ceil(v.bottom)) - 1;
        EXPECT_EQ(ink.left, l);
        EXPECT_EQ(ink.top, t);
        EXPECT_EQ(ink.right, r);
        EXPECT_EQ(ink.bottom, b);
        int midX = (l + r) / 2, midY = (t + b) / 2;
        // A half-covered, antialiased edge pixel would read as a dimmer green and fail this exact
        // comparison.
        EXPECT_EQ(frame->readPixel(l, midY), kGreenCColor);  // crisp: exactly the colour
        EXPECT_EQ(frame->readPixel(r, midY), kGreenCColor);
        EXPECT_EQ(frame->readPixel(midX, t), kGreenCColor);
        EXPECT_EQ(frame->readPixel(midX, b), kGreenCColor);
        // The rectangle is only stroked, so its centre keeps the frame's unlit pixels.
        EXPECT_FALSE(lit(frame->readPixel(midX, midY)));
        frame->forget();
    }
}

TEST(Drawing, LinesCoverBothEndPointsCrisply) {
    CFrame* frame = frameWith(CRect(0, 0, 100, 100), [](CDrawContext* c, const CRect&) {
        c->setFrameColor(kWhiteCColor);
        // The path goes down from (10,10) to (10,30), then right to (40,30). Both end points must
        // get ink.
        c->moveTo(CPoint(10, 10));
        c->lineTo(CPoint(10, 30));
        c->lineTo(CPoint(40, 30));
    });
    Ink ink = inkIn(frame, CRect(0, 0, 100, 100));
    EXPECT_EQ(ink.left, 10);
    EXPECT_EQ(ink.top, 10);
    EXPECT_EQ(ink.right, 40);
    EXPECT_EQ(ink.bottom, 30);
    // Row 20 crosses only the vertical segment. Its rightmost ink at column 10, with the overall
    // left at 10, makes the line exactly one pixel wide.
    EXPECT_EQ(inkIn(frame, CRect(0, 20, 100, 21)).right, 10);  // one pixel wide
    frame->forget();
}

TEST(Drawing, StringAlignsByInkAndCentresDigitsInSmallBands) {
    // The band's pixel rows are 20..27, because bottom 28 is exclusive.
    const CRect band(10.5, 20, 90.5, 28);  // fractional edges, 8 pixels high
    for (CHoriTxtAlign align : {kLeftText, kCenterText, kRightText}) {
        CFrame* frame = frameWith(CRect(0, 0, 100, 100), [&](CDrawContext* c, const CRect&) {
            c->setFont(kNormalFontVerySmall);
            c->setFontColor(kWhiteCColor);
            c->drawString("-10.5", band, align, true);
        });
        Ink ink = inkIn(frame, CRect(0, 0, 100, 100));
        ASSERT_GE(ink.right, 0) << "no text drawn";
        // The edge that alignment targets: 10.5 for left, 90.5 for right, 50.5 for centre.
        double expected = align == kLeftText    ? band.left
                          : align == kRightText ? band.right
                                                : (band.left + band.right) / 2;
        // Adding 1 turns the last inked column into a right edge. Centre averages left with that
        // edge, so ink at 30..70 measures 50.5.
        double measured = align == kLeftText    ? ink.left
                          : align == kRightText ? ink.right + 1
                                                : (ink.left + ink.right + 1) / 2.0;
        EXPECT_NEAR(measured, expected, 1.0) << "alignment " << align;
        EXPECT_GE(ink.top, 20);  // the digits fit the band
        EXPECT_LE(ink.bottom, 27);
        // The ink must still be at least 5 rows tall, so it is not squeezed away.
        EXPECT_GE(ink.bottom - ink.top, 4);
        frame->forget();
    }
}

TEST(Drawing, OffscreenWorksOutsideAPaintAndCopiesWithAlphaAtAnOffset) {
    // The context is made with no frame and drawn between beginDraw and endDraw, outside any
    // paint.
    COffscreenContext* off = COffscreenContext::create(nullptr, 20, 20);
    off->beginDraw();
    // Red at alpha 128 over opaque blue should give about red 128 and blue 127.
    off->setFillColor(CColor(255, 0, 0, 128));
    off->drawRect(CRect(5, 5, 15, 15), kDrawFilled);
    off->endDraw();
    ASSERT_NE(off->getBitmap(), nullptr);
    EXPECT_EQ(off->getBitmap()->getWidth(), 20);

    CFrame* frame = frameWith(CRect(0, 0, 100, 100), [off](CDrawContext* c, const CRect&) {
        c->setFillColor(kBlueCColor);
        c->drawRect(CRect(0, 0, 100, 100), kDrawFilled);
        // The source point (5,5) maps to the destination's corner (30,40). The square at 5..15
        // therefore lands on 30..39 by 40..49.
        off->copyFrom(c, CRect(30, 40, 50, 60), CPoint(5, 5));
    });
    CColor blend = frame->readPixel(30, 40);  // the square's corner lands on (30, 40)
    EXPECT_NEAR(blend.red, 128, 2);
    EXPECT_NEAR(blend.blue, 127, 2);
    // (39,49) is the square's last pixel, so it must match the blend exactly.
    EXPECT_EQ(frame->readPixel(39, 49), blend);
    // (29,40) lies just left of the destination rectangle.
    EXPECT_EQ(frame->readPixel(29, 40), kBlueCColor);
    EXPECT_EQ(frame->readPixel(40, 50), kBlueCColor);  // transparent part of the image
    frame->forget();
    off->forget();
    // A zero width yields no bitmap, but the returned context still has to be forgotten.
    COffscreenContext* empty = COffscreenContext::create(nullptr, 0, 12);
    EXPECT_EQ(empty->getBitmap(), nullptr);
    empty->forget();
}

TEST(Drawing, EveryStandardFontAndAMissingFamilyDrawText) {
    // This family name is not expected to exist, yet it must still produce visible text.
    CFontDesc missing("No Such Family Quelvar", 11);
    const CFontDesc* fonts[] = {kSystemFont,      kNormalFontVeryBig,   kNormalFontBig, kNormalFont,
                                kNormalFontSmall, kNormalFontVerySmall, &missing};
    for (const CFontDesc* font : fonts) {
        CFrame* frame = frameWith(CRect(0, 0, 100, 40), [font](CDrawContext* c, const CRect& r) {
            c->setFont(font);
            c->setFontColor(kWhiteCColor);
            c->drawString("Depth 42", r, kCenterText, true);
        });
        Ink ink = inkIn(frame, CRect(0, 0, 100, 40));
        // More than 20 columns of ink shows that real text came out, not a stray pixel.
        EXPECT_GT(ink.right - ink.left, 20) << font->getName() << " " << font->getSize();
        frame->forget();
    }
}

TEST(Drawing, AViewRedrawnInAnyPartEqualsTheViewDrawnWhole) {
    // A dial like the knob's, in a view with fractional edges, with text and a line over it.
    const CRect view(3.5, 4, 43.25, 41.5);
    CFrame* frame = frameWith(
        view,
        [](CDrawContext* c, const CRect& r) {
            const CPoint centre = r.getCenter();
            const double radius = r.getWidth() / 2, s = 0.70710678;
            CGraphicsPath* path = c->createGraphicsPath();
            // The arc's box is the view's own fractional rectangle, so its edges fall between
            // pixels.
            path->addArc(r, 45, -225, false);
            path->beginSubpath(CPoint(centre.x - radius * s, centre.y + radius * s));
            path->addLine(centre);
            path->addLine(CPoint(centre.x + radius * s, centre.y + radius * s));
            path->closeSubpath();
            c->setFillColor(kRedCColor);
            c->drawGraphicsPath(path, CDrawContext::kPathFilled);
            path->forget();
            c->setFrameColor(kGreenCColor);
            c->drawLine(centre, CPoint(r.left + 5, r.top + 9));
            c->setFontColor(kWhiteCColor);
            c->drawString("-6.02", r, kCenterText, true);
        },
        48, 48);
    // Copies stride × height bytes, so the comparison covers every byte of every row.
    auto picture = [frame] {
        const CFrame::Pixels p = frame->getPixels();
        return std::vector<unsigned char>(p.data, p.data + p.stride * p.height);
    };
    // The reference is the picture from the full draw done by frameWith's idle.
    const std::vector<unsigned char> whole = picture();

    // Every cut through the view, across and down, redrawn on either side of it, and small
    // boxes along the dial's edge.
    std::vector<CRect> areas;
    // Cuts 1..47 give four areas each: left, right, top and bottom of the cut, 188 in all.
    for (int cut = 1; cut < 48; ++cut) {
        areas.push_back(CRect(0, 0, cut, 48));
        areas.push_back(CRect(cut, 0, 48, 48));
        areas.push_back(CRect(0, 0, 48, cut));
        areas.push_back(CRect(0, cut, 48, 48));
    }
    for (int x = 0; x < 46; x += 3)
        for (int y = 0; y < 46; y += 3) areas.push_back(CRect(x, y, x + 3, y + 2));
    int wrong = 0;
    std::ostringstream first;
    for (const CRect& area : areas) {
        // Only `area` is invalidated, so the idle repaints just that part, and the result must
        // equal the whole picture byte for byte.
        frame->invalidRect(area);
        frame->idle();
        if (picture() == whole) continue;
        // Only the first differing area is recorded for the failure message.
        if (wrong++ == 0)
            first << "(" << area.left << "," << area.top << ")-(" << area.right << ","
                  << area.bottom << ")";
        frame->invalid();  // the next area starts from the whole picture again
        frame->idle();
    }
    EXPECT_EQ(wrong, 0) << "of " << areas.size() << " areas, the first " << first.str();
    frame->forget();
}
