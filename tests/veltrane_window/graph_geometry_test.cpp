// The graph's arithmetic on its own: unit conversions, the curve's samples, arrows, hits and
// what drags set. The window tests check the same rules again on the drawn picture.
#include <gtest/gtest.h>

#include "effects/veltrane/display_units.h"
#include "effects/veltrane/graph_geometry.h"

using namespace QuelvarEffects::Veltrane;

namespace {

const PlotScale kScale{256, 298};  // the window's plot

GraphModel Points(std::initializer_list<PlotPoint> current, float shapeUnit) {
    GraphModel m;
    m.interpShapeUnit = shapeUnit;
    for (PlotPoint p : current) {
        m.home[m.numPoints] = p;
        m.current[m.numPoints++] = p;
    }
    return m;
}

}  // namespace

TEST(VeltraneWindowUnits, FieldEndsMapToTheParameterEnds) {
    struct Case {
        int k;
        float display, unit;
    } cases[] = {{kCPPan, -1.0f, 0.0f},          {kCPPan, 1.0f, 1.0f},
                 {kCPPitch, 120.0f, 1.0f},       {kCPPanLfoFreq, 20.0f, 1.0f},
                 {kCPPitchLfoFreq, 0.1f, 0.0f},  {kCPPitchLfoAmp, 48.0f, 1.0f},
                 {kCPPanLfoPhase, 360.0f, 1.0f}, {kCPPanLfoAmp, 0.25f, 0.25f}};
    for (const Case& c : cases) {
        EXPECT_EQ(ParameterFromDisplay(c.k, c.display), c.unit)
            << "field " << c.k << " at " << c.display;
        EXPECT_FLOAT_EQ(DisplayFromParameter(c.k, c.unit), c.display) << "field " << c.k;
    }
}

TEST(VeltraneWindowGeometry, CurveSamples) {
    std::vector<PlotPoint> curve;
    // No points: one vertical line at the pan centre, top row to the row above the bottom.
    SampleCurve(GraphModel{}, kScale, curve);
    ASSERT_EQ(curve.size(), 2u);
    EXPECT_EQ(curve[0], (PlotPoint{128 + 21, 21}));
    EXPECT_EQ(curve[1], (PlotPoint{128 + 21, 21 + 297}));

    // Samples on every third row from 297 up to 0, the ends held at the outer points' x.
    SampleCurve(Points({{200, 250}, {40, 50}}, 0.5f), kScale, curve);
    ASSERT_EQ(curve.size(), 100u);
    EXPECT_EQ(curve.front(), (PlotPoint{221, 297 + 21}));
    EXPECT_EQ(curve.back(), (PlotPoint{61, 21}));
    EXPECT_EQ(curve[16].y - 21, 249);  // the first row above the lower point: saw, nearly 200
    EXPECT_EQ(curve[16].x - 21, 199);

    // Square: the lower point's x up to and including half way, the upper one's above it.
    SampleCurve(Points({{200, 150}, {40, 144}}, 5.0f / 6.0f), kScale, curve);
    for (const PlotPoint& p : curve) {
        const int y = p.y - 21;
        if (y < 150 && y > 144) {
            EXPECT_EQ(p.x - 21, y >= 147 ? 200 : 40) << "row " << y;
        }
    }

    // Two points on one row: a jump, never a division by zero.
    SampleCurve(Points({{10, 100}, {90, 100}}, 1.0f / 6.0f), kScale, curve);
    for (const PlotPoint& p : curve) EXPECT_EQ(p.x - 21, p.y - 21 >= 100 ? 10 : 90);

    // A plot under 100 rows still steps up to the top.
    SampleCurve(Points({{5, 5}}, 0.5f), PlotScale{40, 40}, curve);
    EXPECT_EQ(curve.back().y, 21);
}

TEST(VeltraneWindowGeometry, ArrowsStayInThePlotWithHeadsToSix) {
    struct Case {
        PlotPoint home;
        int dx, dy;
        PlotPoint tip;
        int head;
    } cases[] = {
        {{128, 100}, 128, 0, {256 + 21, 121}, 6},  // amplitude 1 from the centre: the right edge
        {{128, 100}, -128, 0, {21, 121}, 6},       // and the left edge
        {{0, 100}, -40, 0, {21, 121}, 0},          // already at the left edge: no shaft, no head
        {{10, 100}, 0, -5, {31, 116}, 2},          // five pixels: a head of two
        {{10, 296}, 0, 40, {31, 298 + 21}, 1},     // held at the bottom after two pixels
        {{10, 100}, 0, 12, {31, 133}, 6},
    };
    for (const Case& c : cases) {
        const Arrow a = MakeArrow(c.home, c.dx, c.dy, kScale);
        EXPECT_EQ(a.tip, c.tip) << c.dx << "," << c.dy;
        EXPECT_EQ(a.head, c.head) << c.dx << "," << c.dy;
    }
    const Arrow right = MakeArrow({100, 100}, 20, 0, kScale);  // arms at 45 degrees behind the tip
    EXPECT_EQ(right.arm1, (PlotPoint{right.tip.x - 6, right.tip.y - 6}));
    EXPECT_EQ(right.arm2, (PlotPoint{right.tip.x - 6, right.tip.y + 6}));
}

TEST(VeltraneWindowGeometry, ClicksHitTheDiscUnderThem) {
    GraphModel m = Points({{100, 100}, {104, 100}}, 0.5f);
    struct Case {
        double dx, dy;
        int point;
    } cases[] = {{5, 3, 0},    {-5, -3, 0}, {5.9, 3.9, 0}, {-6, 0, -1},
                 {-5, -4, -1}, {0, 0, 0},   {9, 0, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(PointUnder(m, 100 + c.dx, 100 + c.dy), c.point) << c.dx << "," << c.dy;
}

TEST(VeltraneWindowGeometry, FrequencyColours) {
    EXPECT_EQ(FrequencyColour(0.0f), (Rgb{0, 128, 255}));
    EXPECT_EQ(FrequencyColour(1.0f), (Rgb{255, 128, 0}));
    EXPECT_EQ(FrequencyColour(0.5f), (Rgb{127, 128, 127}));
}

TEST(VeltraneWindowGeometry, DragValues) {
    const PlotPoint home{128, 149};
    // Moves are held to the plot's ends.
    EXPECT_EQ(PanOfDrag(-30, kScale), -1.0f);
    EXPECT_EQ(PanOfDrag(400, kScale), 1.0f);
    EXPECT_EQ(PitchOfDrag(-10, kScale), 120.0f);
    EXPECT_EQ(PitchOfDrag(500, kScale), 0.0f);
    // Amplitude: the arrow tips follow the mouse pixel for pixel.
    const float pan = PanAmpOfDrag(home.x + 32, home, 0.0f, kScale);
    EXPECT_EQ(static_cast<int>(kScale.pw * 0.5f * pan), 32);
    const float pitch = PitchAmpOfDrag(home.y - 50, home, 0.0f, kScale);
    EXPECT_EQ(static_cast<int>(kScale.ph / 120.0f * 48.0f * pitch + 0.001f), 50);
    // Frequency: one plot width, to the right or upwards, covers the whole range.
    EXPECT_EQ(PanFreqOfDrag(home.x + kScale.pw, home, 0.0f, kScale), 1.0f);
    EXPECT_EQ(PitchFreqOfDrag(home.y - kScale.pw, home, 0.0f, kScale), 1.0f);
    EXPECT_LT(PitchFreqOfDrag(home.y - kScale.pw + 10, home, 0.0f, kScale), 1.0f);
    EXPECT_EQ(PanFreqOfDrag(home.x - 10, home, 0.0f, kScale), 0.0f);
}
