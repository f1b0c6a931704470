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

// A knob's centre dot sits in the middle of its dial square, below the caption band, moved
// down by the knob's dial offset.
inline void ExpectKnobDot(const Picture& p, int tag, const Box& box, uint32_t colour, double dialOffsetY = 0) {
    const double width = box.right - box.left;
    const double captionBand = (box.bottom - box.top) - width;
    const int cx = static_cast<int>(box.left + width / 2);
    const int cy = static_cast<int>(box.top + dialOffsetY + captionBand + width / 2);
    EXPECT_EQ(p.at(cx, cy), colour) << "knob " << tag;
    EXPECT_EQ(p.at(cx + 2, cy + 2), colour) << "knob " << tag;
}

}  // namespace test
}  // namespace quelvar
