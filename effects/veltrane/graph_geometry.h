// The pitch-against-pan graph in numbers: where points, arrows and the pan curve go on the
// plot, which point a click hits, and what a drag sets. No drawing here, so every rule can be
// checked on its own. Plot-relative pixels have (0, 0) at the plot's top-left corner; pitch 0
// lies on row ph (the bottom edge), pitch 120 on row 0.
#pragma once

#include <array>
#include <vector>

#include "effects/veltrane/control_point.h"
#include "effects/veltrane/editor_hooks.h"

namespace QuelvarEffects {
namespace Veltrane {

constexpr int kMaxArrowHeadSize = 6;
constexpr float kMaxPitch = 120.0f;
constexpr float kMinPitch = 0.0f;
// The plot sits this far inside the view on every side; axes and labels use the margin.
constexpr int kPlotMargin = 21;

struct PlotPoint {
    int x = 0, y = 0;
    bool operator==(const PlotPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const PlotPoint& o) const { return !(*this == o); }
};

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// Blue for the slowest LFO (unit frequency 0), grey half way, red for the fastest (1).
Rgb FrequencyColour(float unitFrequency);

struct PlotScale {
    int pw, ph;  // plot width and height in pixels
    int XOfPanUnit(float u) const;
    int XOfPan(float pan) const;
    int YOfPitch(float semitones) const;
};

// What the graph shows, in plot-relative pixels.
struct GraphModel {
    int numPoints = 0;
    float interpShapeUnit = -1.0f;
    std::array<PlotPoint, 5> home{};                // by point index
    std::array<PlotPoint, 5> current{};             // ascending current pitch
    std::array<int, 5> panSwing{}, pitchSwing{};    // arrow lengths
    std::array<Rgb, 5> panColour{}, pitchColour{};  // arrow colours
    bool operator==(const GraphModel& o) const;
    bool operator!=(const GraphModel& o) const { return !(*this == o); }
};

GraphModel ModelFromSnapshot(const GraphSnapshot& snapshot, const PlotScale& scale);

// The pan curve through the current positions, sampled on about a hundred rows from the
// bottom up, in view pixels (plot + margin). With no points it is a vertical line at the
// pan centre.
void SampleCurve(const GraphModel& model, const PlotScale& scale, std::vector<PlotPoint>& out);

// One LFO arrow from a home position by (dx, dy), its tip held inside the plot, in view pixels.
struct Arrow {
    PlotPoint start, tip, arm1, arm2;
    int head;  // 0: no head
};
Arrow MakeArrow(PlotPoint home, int dx, int dy, const PlotScale& scale);

// The point whose disc holds a plot-relative position (radius just under 6 pixels, the lowest
// index where discs overlap), or -1.
int PointUnder(const GraphModel& model, double x, double y);

// Values a drag sets, from the plot-relative mouse position.
float PanOfDrag(double x, const PlotScale& scale);    // -1..1
float PitchOfDrag(double y, const PlotScale& scale);  // semitones 0..120
// Amplitude drag: the arrow tips follow the mouse pixel for pixel. Unit values 0..1.
float PanAmpOfDrag(double x, PlotPoint home, float startUnit, const PlotScale& scale);
float PitchAmpOfDrag(double y, PlotPoint home, float startUnit, const PlotScale& scale);
// Frequency drag: a whole plot width of travel (right, or up) covers 0.1 Hz to 20 Hz.
float PanFreqOfDrag(double x, PlotPoint home, float startUnit, const PlotScale& scale);
float PitchFreqOfDrag(double y, PlotPoint home, float startUnit, const PlotScale& scale);

}  // namespace Veltrane
}  // namespace QuelvarEffects
