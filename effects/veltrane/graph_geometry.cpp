/*
 * Turns a copy of the effect's points into pixel geometry for the graph, and turns mouse positions
 * back into parameter units. ModelFromSnapshot scales each point's home and current position, LFO
 * swings and arrow colours into a GraphModel. SampleCurve walks the current points from the bottom
 * row up to trace the interpolated curve, and MakeArrow shapes the LFO arrows. PointUnder and the
 * drag functions map mouse coordinates to clamped units. Plot rows count down from the top: pitch
 * 0 is row ph and 120 semitones is row 0. kPlotMargin is added to the curve and arrow coordinates.
 */
#include "effects/veltrane/graph_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace QuelvarEffects {
namespace Veltrane {
namespace {

constexpr float kPi = 3.1415927f;

// Upper bound first, then lower, so a value that is not a number ends at the lower bound.
float Limit(float v, float low, float high) { return std::max(std::min(v, high), low); }
int LimitInt(int v, int low, int high) { return std::max(std::min(v, high), low); }

// Maps a cosine in -1..1 to 0..255: c = 1 gives 256, which is capped at 255, and c = -1 gives 0.
int ColourChannel(float c) { return std::min(255, static_cast<int>((c + 1.0f) * 128.0f)); }

}  // namespace

// f = 0 gives red 0 and blue 255. f = 1 gives red 255 and blue 0. f = 0.5 puts both near 128.
Rgb FrequencyColour(float f) {
    return {ColourChannel(std::cos((1.0f - f) * kPi)), 128, ColourChannel(std::cos(f * kPi))};
}

int PlotScale::XOfPanUnit(float u) const { return static_cast<int>(u * static_cast<float>(pw)); }

int PlotScale::XOfPan(float pan) const {
    return static_cast<int>(((1.0f + pan) * 0.5f) * static_cast<float>(pw));
}

int PlotScale::YOfPitch(float semitones) const {
    // The rows above the bottom are truncated; with ph = 120, 60.7 semitones gives 60 rows, so y =
    // 60.
    const float fromBottom = std::trunc(semitones * static_cast<float>(ph) / 120.0f);
    return static_cast<int>(static_cast<float>(ph) - fromBottom);
}

// Only the first numPoints slots are compared, so leftover slots past the count never make two
// models differ.
bool GraphModel::operator==(const GraphModel& o) const {
    if (numPoints != o.numPoints || !(interpShapeUnit == o.interpShapeUnit)) return false;
    for (int i = 0; i < numPoints; ++i)
        if (home[i] != o.home[i] || current[i] != o.current[i] || panSwing[i] != o.panSwing[i] ||
            pitchSwing[i] != o.pitchSwing[i] || !(panColour[i] == o.panColour[i]) ||
            !(pitchColour[i] == o.pitchColour[i]))
            return false;
    return true;
}

GraphModel ModelFromSnapshot(const GraphSnapshot& s, const PlotScale& scale) {
    GraphModel m;
    // Clamped to the five slots the arrays hold.
    m.numPoints = std::max(0, std::min(s.numPoints, 5));
    m.interpShapeUnit = s.interpShapeUnit;
    const float pw = static_cast<float>(scale.pw);
    const float semitonePixels = static_cast<float>(scale.ph) / 120.0f;
    for (int i = 0; i < m.numPoints; ++i) {
        const GraphSnapshot::Point& p = s.points[i];
        m.home[i] = {scale.XOfPanUnit(p.panUnit), scale.YOfPitch(120.0f * p.pitchUnit)};
        m.current[i] = {scale.XOfPan(s.currentPan[i]), scale.YOfPitch(s.currentPitch[i])};
        // Pan spans -1..1 over the plot width, so a full amplitude of 1 swings half the width.
        m.panSwing[i] = static_cast<int>(pw * 0.5f * p.panLfoAmpUnit);
        m.pitchSwing[i] = static_cast<int>(semitonePixels * 48.0f * p.pitchLfoAmpUnit);
        m.panColour[i] = FrequencyColour(p.panLfoFreqUnit);
        m.pitchColour[i] = FrequencyColour(p.pitchLfoFreqUnit);
    }
    return m;
}

void SampleCurve(const GraphModel& m, const PlotScale& scale, std::vector<PlotPoint>& out) {
    out.clear();
    const int n = m.numPoints;
    if (n == 0) {
        const int x = static_cast<int>(0.5f * static_cast<float>(scale.pw)) + kPlotMargin;
        out.push_back({x, kPlotMargin});
        out.push_back({x, kPlotMargin + scale.ph - 1});
        return;
    }
    const WaveShapeEnum shape = UnitVal2WaveShape(m.interpShapeUnit);
    const float step = 0.01f * static_cast<float>(scale.ph);
    int j = 0;
    // Rows run from ph - 1 upward. j counts the points at or below the row, which needs current
    // ordered by falling y. j == 0 means the row lies below every point, and j == n means it lies
    // at or above the highest one.
    for (int y = scale.ph - 1; y >= 0;) {
        while (j < n && m.current[j].y >= y) ++j;
        int x;
        if (j == 0) {
            x = m.current[0].x;
        } else if (j == n) {
            x = m.current[n - 1].x;
        } else if (m.current[j].x == m.current[j - 1].x) {
            x = m.current[j].x;  // no blend: rounding would nudge a straight line by a pixel
        } else {
            // Points strictly above and at-or-below the row, so the heights differ.
            const PlotPoint up = m.current[j], down = m.current[j - 1];
            // t is 0 at the point above and 1 at the row of the point below. Sine eases between
            // them with a half cosine, and square switches at the midpoint.
            const float t = static_cast<float>(y - up.y) / static_cast<float>(down.y - up.y);
            const float ux = static_cast<float>(up.x), dx = static_cast<float>(down.x);
            switch (shape) {
            case kSaw: x = static_cast<int>((1.0f - t) * ux + t * dx); break;
            case kSquare: x = t < 0.5f ? up.x : down.x; break;
            default: {
                const float w = (1.0f - std::cos(kPi * t)) * 0.5f;
                x = static_cast<int>((1.0f - w) * ux + w * dx);
            }
            }
        }
        out.push_back({x + kPlotMargin, y + kPlotMargin});
        // Plots under 100 rows high still step by at least one row.
        const int next = static_cast<int>(static_cast<float>(y) - step);
        y = std::min(next, y - 1);
    }
}

Arrow MakeArrow(PlotPoint home, int dx, int dy, const PlotScale& scale) {
    Arrow a;
    a.start = {home.x + kPlotMargin, home.y + kPlotMargin};
    a.tip = {LimitInt(a.start.x + dx, kPlotMargin, scale.pw + kPlotMargin),
             LimitInt(a.start.y + dy, kPlotMargin, scale.ph + kPlotMargin)};
    // The head is half the arrow's longer side, capped at kMaxArrowHeadSize, so a zero-length
    // arrow has no head.
    const int extent = std::max(std::abs(a.tip.x - a.start.x), std::abs(a.tip.y - a.start.y));
    a.head = std::min(extent / 2, kMaxArrowHeadSize);
    // hx and hy carry the head along the signs of dx and dy. For dx = 10, dy = 0 and head 5, the
    // arms end at tip + (-5, -5) and tip + (-5, 5).
    const int hx = a.head * dx / std::max(std::abs(dx), 1);
    const int hy = a.head * dy / std::max(std::abs(dy), 1);
    a.arm1 = {a.tip.x - hx + hy, a.tip.y - hy - hx};
    a.arm2 = {a.tip.x - hx - hy, a.tip.y - hy + hx};
    return a;
}

int PointUnder(const GraphModel& m, double x, double y) {
    for (int i = 0; i < m.numPoints; ++i) {
        const int dx = static_cast<int>(x - m.home[i].x);
        const int dy = static_cast<int>(y - m.home[i].y);
        // A hit lies within about 5.9 pixels of a home position; the lowest slot wins when several
        // qualify.
        if (dx * dx + dy * dy <= 35) return i;
    }
    return -1;
}

float PanOfDrag(double x, const PlotScale& scale) {
    // x = 0 gives pan -1 and x = pw gives +1.
    const float u = Limit(static_cast<float>(x) / static_cast<float>(scale.pw), 0.0f, 1.0f);
    return 2.0f * u - 1.0f;
}

float PitchOfDrag(double y, const PlotScale& scale) {
    // With ph = 120, y = 30.7 gives 120 - 30 = 90 rows, which is 90 semitones before the limits
    // apply.
    const float rows = static_cast<float>(scale.ph) - std::trunc(static_cast<float>(y));
    const auto q = static_cast<float>(static_cast<double>(rows * 120.0f) / scale.ph);
    return Limit(q, kMinPitch, kMaxPitch);
}

float PanAmpOfDrag(double x, PlotPoint home, float startUnit, const PlotScale& scale) {
    const float moved = static_cast<float>(x - home.x);
    // A drag of half the plot width to the right adds 1 to the starting amplitude.
    return Limit(moved * 2.0f / static_cast<float>(scale.pw) + startUnit, 0.0f, 1.0f);
}

float PitchAmpOfDrag(double y, PlotPoint home, float startUnit, const PlotScale& scale) {
    const float ph = static_cast<float>(scale.ph);
    // Rows above the home position, negative below.
    const float above = ph - std::trunc(ph - static_cast<float>(home.y) + static_cast<float>(y));
    const auto semitones = static_cast<float>(static_cast<double>(above * 120.0f) / scale.ph);
    return Limit(semitones / 48.0f + startUnit, 0.0f, 1.0f);
}

float PanFreqOfDrag(double x, PlotPoint home, float startUnit, const PlotScale& scale) {
    // A full plot width of travel to the right adds 1, and the same travel to the left subtracts
    // 1.
    const float r =
        std::fabs(std::trunc(static_cast<float>(x - home.x)) / static_cast<float>(scale.pw));
    return Limit(x >= home.x ? startUnit + r : startUnit - r, 0.0f, 1.0f);
}

float PitchFreqOfDrag(double y, PlotPoint home, float startUnit, const PlotScale& scale) {
    // Divided by the plot width too, so both axes cover the range over the same travel.
    const float r =
        std::fabs(std::trunc(static_cast<float>(y - home.y)) / static_cast<float>(scale.pw));
    // Moving up raises the frequency, and moving down lowers it.
    return Limit(y <= home.y ? startUnit + r : startUnit - r, 0.0f, 1.0f);
}

}  // namespace Veltrane
}  // namespace QuelvarEffects
