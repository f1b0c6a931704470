// What the Osmalith and Wendrick window tests look for in a picture: rectangles that are black
// pages, and knobs whose centre dot shows their colour.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/osmwen/editor_driver.h"

namespace quelvar {
namespace test {

struct Box {
    double left, top, right, bottom;
    double centreX() const { return (left + right) / 2; }
    double centreY() const { return (top + bottom) / 2; }
};

// Black on the rectangle's corners, not black just outside its top-left and bottom-right ones.
inline void ExpectBlackPage(const Picture& p, const Box& b) {
    const int l = static_cast<int>(b.left), t = static_cast<int>(b.top);
    const int r = static_cast<int>(b.right) - 1, bottom = static_cast<int>(b.bottom) - 1;
    EXPECT_EQ(p.at(l, t), kBlack) << l << "," << t;
    EXPECT_EQ(p.at(r, bottom), kBlack) << r << "," << bottom;
    EXPECT_NE(p.at(l - 1, t - 1), kBlack) << l << "," << t;
    EXPECT_NE(p.at(r + 1, bottom + 1), kBlack) << r << "," << bottom;
}

// Where a knob sits and the colour of its dial; the dial of a knob whose value text sits above
// it is moved by dialOffsetY.
struct KnobCase {
    int tag;
    Box box;
    uint32_t colour;
    double dialOffsetY = 0;
};

// A knob's centre dot sits in the middle of its dial square, below the caption band.
inline void ExpectKnobDot(const Picture& p, const KnobCase& k) {
    const double width = k.box.right - k.box.left;
    const double captionBand = (k.box.bottom - k.box.top) - width;
    const int cx = static_cast<int>(k.box.left + width / 2);
    const int cy = static_cast<int>(k.box.top + k.dialOffsetY + captionBand + width / 2);
    EXPECT_EQ(p.at(cx, cy), k.colour) << "knob " << k.tag;
    EXPECT_EQ(p.at(cx + 2, cy + 2), k.colour) << "knob " << k.tag;
}

}  // namespace test
}  // namespace quelvar
