/*
 * Builds Brasquel's window. Editor::open sizes the knob row and the graph from the background's
 * width, then adds both knobs, the Graph and the help panel. Graph::draw reads Width and Depth
 * from the effect each time it draws, and redrawFor invalidates it on any knob change, so the
 * picture holds no state of its own.
 */
#include "effects/brasquel/editor.h"

#include <cmath>
#include <cstring>

#include "framework/gui/about_lines.h"
#include "framework/utilities.h"

namespace QuelvarEffects {
namespace Brasquel {

using namespace VSTGUI;

namespace {

const char* const helptext[] = {
    "WHAT IS BRASQUEL?",
    "",
    "Brasquel applies a convolution",
    "matrix to the spectrum of the",
    "input.  This bends the sound",
    "along the continuum between",
    "pure sine tones and pure noise.",
    "",
    "It works best with sounds that",
    "are not already at an extreme",
    "of that continuum.",
    "",
    "How to control it:",
    "",
    "DEPTH",
    "Positive matrix depths increase",
    "the 'noise' element.  Negative",
    "depths decrease noise.",
    "",
    "WIDTH",
    "The width of the matrix controls",
    "the range of frequencies that are",
    "affected by each other.",
    "",
    "",
    "",
    "EOF",
};

constexpr AboutTitle kAboutTitle("Brasquel");

// The texts of the effect's own display, in single precision: Depth as its mix factor in
// percent, Width as the number of bins averaged.
void DepthText(int, float value, char* text) {
    // Same formula as DepthFactor in brasquel.cpp, so the knob and the host show the same text:
    // 0.25 gives -50.
    itoa(static_cast<int>((2.0f * value - 1.0f) * 100.0f), text);
}
void WidthText(int, float value, char* text) {
    // Same formula as SmoothingBins: 0.5 gives 0.0625 * 1022 = 63.875, truncated to 63, plus 2 =
    // 65.
    itoa(static_cast<int>((value * value) * (value * value) * 1022.0f) + 2, text);
}

constexpr KnobSpec kKnobs[] = {
    {kDepth, 0, 0, CColor(128, 128, 196), "Depth", "%", DepthText},
    {kWidth, 0, 1, CColor(196, 128, 128), "Width", "bands", WidthText},
};

}  // namespace

Graph::Graph(const CRect& size, BaseDLL* effect)
    : CControl(size, nullptr, 0, nullptr), effect(effect) {}

bool Graph::isTypeOf(const char* name) const {
    return std::strcmp(name, "Graph") == 0 || CControl::isTypeOf(name);
}

CBaseObject* Graph::newCopy() const { return new Graph(*this); }

void Graph::draw(CDrawContext* context) {
    const CRect& size = getViewSize();
    const double L = size.left, T = size.top, R = size.right, B = size.bottom;
    context->setFillColor(kBlackCColor);
    context->setFrameColor(kBlackCColor);
    context->drawRect(size, kDrawFilledAndStroked);

    context->setFillColor(kGreenCColor);
    context->setFontColor(kGreenCColor);
    context->setFont(kNormalFontVerySmall);
    context->drawString("Spectral convolution matrix", CRect(L, T, R, T + 10), kLeftText, true);

    const int wd = static_cast<int>(R - L);
    const int hh = static_cast<int>(B - T - 10) / 2;
    const double y0 = T + 10 + hh;
    const float width = effect->getParameter(kWidth);
    const float depth = effect->getParameter(kDepth);
    // Half-width in pixels, linear in Width's unit value rather than in the bin count: a graph 200
    // pixels wide at Width 0.5 gives k = 50.
    const int k = static_cast<int>(static_cast<float>(wd / 2) * width);
    // Negative is upward on screen: with hh = 60, Depth 0.75 gives a = -30, a bump 30 pixels high;
    // Depth below 0.5 dips below the centre line.
    const int a = -static_cast<int>(static_cast<float>(hh) * (2 * depth - 1));

    context->moveTo(CPoint(L, y0));
    context->setFrameColor(kGreenCColor);
    for (int x = 0; x < wd; ++x) {
        const int d = x - wd / 2;
        int dy = 0;
        // At k == 0 the cosine term would divide by zero, so only the centre column takes height
        // a; otherwise the raised cosine falls from a at d = 0 to 0 at d = k.
        if (ABS(d) > k)
            dy = 0;
        else if (k == 0)
            dy = a;
        else
            dy = static_cast<int>(
                (std::cos(static_cast<float>(ABS(d)) * (1.0f / k) * 3.1415927f) + 1.0f) * 0.5f *
                static_cast<float>(a));
        context->lineTo(CPoint(L + x, y0 + dy));
    }
    setDirty(false);
}

Editor::Editor(BaseDLL* effect) : WindowEditor<BaseDLL>(effect) {}

bool Editor::open(void* parent) {
    if (!openFrame(parent)) return false;
    const double W = background->getWidth();
    // The graph's bottom is 172 - c: W = 148 gives c = 50 and a graph from 40 to 122.
    const int c = static_cast<int>((W - 48) * 0.5);

    const KnobRow rows[] = {{16, c + 16.0, double(c), 188.0 - c, 204}};
    knobs.Make(kKnobs, rows, views, this, *frame, background);
    views.AddControl(graph, new Graph(CRect(16, 40, W - 16, 172 - c), plugin));

    finishOpen(new Help(CRect(0, 0, W, 240), CRect(0.2 * W, 210, W - 0.2 * W, 228), Grouper(),
                        helptext, kSplitAboutLines, "Brasquel v1.5 HELP", kAboutTitle.text,
                        kSplitAboutLineCount, 12, 12, kNormalFontSmall));
    return true;
}

void Editor::redrawFor(int32_t) {
    // Both knobs shape the graph, so the tag is ignored; graph stays null until open has added it.
    if (graph) graph->invalid();
}

}  // namespace Brasquel
}  // namespace QuelvarEffects
