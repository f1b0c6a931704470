#include "framework/gui/drawing.h"

#include <functional>

#include "tests/widgets/widget_fixture.h"

namespace {

using namespace VSTGUI;
using quelvar::test::Near;

// A view that draws what the test asks, over the whole frame.
class Canvas : public CView {
public:
    explicit Canvas(std::function<void(CDrawContext*)> paint)
        : CView(CRect(0, 0, 208, 240)), paint(std::move(paint)) {}
    void draw(CDrawContext* context) override {
        context->setFillColor(kBlackCColor);
        context->drawRect(getViewSize(), kDrawFilled);
        paint(context);
    }

private:
    std::function<void(CDrawContext*)> paint;
};

using DrawingTest = quelvar::test::FrameFixture;

TEST_F(DrawingTest, ThickLineAndArrowCorners) {
    frame->addView(new Canvas([](CDrawContext* context) {
        // A horizontal line of thickness 1: a band one pixel either side of it.
        QuelvarEffects::DrawThickLine(context, CPoint(20, 20), CPoint(30, 20), 1, kRedCColor);
        // Both ends the same: the offsets are (1, 1), a short diagonal stroke.
        QuelvarEffects::DrawThickLine(context, CPoint(60, 20), CPoint(60, 20), 1, kGreenCColor);
        // Down from (100, 10) by 20 with arms of 5: the arms end at (105, 25) and (95, 25).
        QuelvarEffects::DrawArrow(context, CPoint(100, 10), 0, 20, kWhiteCColor, 5);
        // A diagonal arrow's head has one arm along each axis, each 2 x size long.
        QuelvarEffects::DrawArrow(context, CPoint(140, 10), 20, 20, kWhiteCColor, 3);
    }));
    frame->idle();
    for (int y : {19, 20, 21}) EXPECT_TRUE(Near(pixel(25, y), kRedCColor)) << y;
    EXPECT_TRUE(Near(pixel(25, 23), kBlackCColor));
    EXPECT_TRUE(Near(pixel(35, 20), kBlackCColor));
    EXPECT_TRUE(Near(pixel(61, 21), kGreenCColor));
    EXPECT_TRUE(Near(pixel(58, 18), kBlackCColor));

    for (auto [x, y] : {std::pair{100, 10}, {100, 30}, {105, 25}, {95, 25}, {102, 28}})
        EXPECT_TRUE(Near(pixel(x, y), kWhiteCColor)) << x << "," << y;
    EXPECT_TRUE(Near(pixel(106, 24), kBlackCColor));
    // Tip (160, 30); arms to (154, 30) and (160, 24).
    for (auto [x, y] : {std::pair{160, 30}, {154, 30}, {160, 24}, {157, 30}})
        EXPECT_TRUE(Near(pixel(x, y), kWhiteCColor)) << x << "," << y;
}

}  // namespace
