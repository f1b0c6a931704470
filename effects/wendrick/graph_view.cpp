/*
 * Draws the groove helix in the editor and redraws it only when what it shows has changed. At each
 * idle, onIdle builds a Shown snapshot of the effect's parameters and groove motion and compares
 * it with the one taken at the last draw. On a difference it invalidates the view. draw then
 * records the new snapshot and draws the helix, onto the offscreen surface when one was made, else
 * straight into the window's context. Each draw works out all helix points afresh from the
 * effect's pitch-to-phase and pitch-to-amplitude functions.
 */
#include "effects/wendrick/graph_view.h"

#include <cmath>
#include <cstring>

#include "effects/wendrick/wendrick.h"

namespace QuelvarEffects {
namespace Wendrick {

using VSTGUI::CPoint;
using VSTGUI::CRect;

GraphView::GraphView(const CRect& size, BaseDLL* effect, VSTGUI::CFrame* frame)
    : CControl(size, nullptr, 0, nullptr),
      effect(effect),
      plotRect(0, 0, size.getWidth(), size.getHeight()) {
    // Without idle calls onIdle never runs, and the helix would only redraw when the frame itself
    // asked for it.
    setWantsIdle(true);
    // A null result is allowed: draw then falls back to drawing into the window directly.
    offscreen = VSTGUI::COffscreenContext::create(frame, size.getWidth(), size.getHeight());
}

// A copy draws on a surface of its own.
GraphView::GraphView(const GraphView& other)
    : CControl(other), effect(other.effect), plotRect(other.plotRect) {
    offscreen =
        VSTGUI::COffscreenContext::create(getFrame(), plotRect.getWidth(), plotRect.getHeight());
}

GraphView::~GraphView() {
    // forget drops the reference that create handed out; with no surface there is nothing to
    // release.
    if (offscreen) offscreen->forget();
}

bool GraphView::isTypeOf(const char* name) const {
    return std::strcmp(name, "GraphView") == 0 || std::strcmp(name, "CControl") == 0 ||
           std::strcmp(name, "CView") == 0 || std::strcmp(name, "CBaseObject") == 0;
}

VSTGUI::CBaseObject* GraphView::newCopy() const { return new GraphView(*this); }

bool GraphView::Shown::operator==(const Shown& other) const {
    // memcmp also compares padding bytes, so the layout must be exactly five floats and an int.
    static_assert(sizeof(Shown) == 5 * sizeof(float) + sizeof(int32_t), "no padding to compare");
    return std::memcmp(this, &other, sizeof(Shown)) == 0;
}

GraphView::Shown GraphView::Current() const {
    return {effect->getParameter(kRange),        effect->getParameter(kVolumeBias),
            effect->getParameter(kLoudestPitch), effect->getParameter(kPitchBias),
            effect->ShownGroovePhase(),          effect->ShownGrooveCount()};
}

void GraphView::onIdle() {
    // The first idle always invalidates, because the zeroed drawn value could match a real state.
    if (!everDrawn || !(Current() == drawn)) invalid();
}

void GraphView::WorldToScreen(CPoint& result, const p3& p) const {
    const float w = static_cast<float>(plotRect.getWidth());
    const float h = static_cast<float>(plotRect.getHeight());
    // Truncation to int comes before the half-width shift. For example, w = 200 and p.x = 1.6 give
    // 80 + 100 = 180.
    result.x = static_cast<int>(p.x * 0.25f * w) + 0.5 * w;
    // An eighth of the depth is added to the height, tilting the view so the near and far sides of
    // a turn separate. Screen y grows downward, hence the subtraction.
    result.y = 0.5 * h - static_cast<int>((0.125f * p.z + p.y) * h * 0.25f);
}

// What is noted as drawn is read before drawing: a value changed while the helix is drawn shows
// at the next idle.
void GraphView::draw(VSTGUI::CDrawContext* context) {
    drawn = Current();
    everDrawn = true;
    const CRect size = getViewSize();
    // The offscreen image is drawn at its own origin and then copied into the view's rectangle in
    // the window.
    if (offscreen) {
        offscreen->beginDraw();
        DrawHelix(offscreen, CPoint(0, 0));
        offscreen->endDraw();
        offscreen->copyFrom(context, size, CPoint(0, 0));
    } else {
        // Direct drawing is shifted by the view's corner because the context covers the whole
        // window.
        DrawHelix(context, CPoint(size.left, size.top));
    }
    setDirty(false);
}

void GraphView::DrawHelix(VSTGUI::CDrawContext* context, const CPoint& origin) {
    CRect page = plotRect;
    page.offset(origin.x, origin.y);
    context->setFillColor(VSTGUI::kBlackCColor);
    context->setFrameColor(VSTGUI::kBlackCColor);
    context->drawRect(page, VSTGUI::kDrawFilledAndStroked);

    // Height grows with the square root of Range; the fade is drawn wider than the audio's.
    const float hs = static_cast<float>(std::sqrt(effect->getParameter(kRange)) * 3.6);
    const float fadeBias = 0.5f + effect->getParameter(kVolumeBias);
    for (int i = 0; i < kPoints; ++i) {
        // With kPoints = 50, this step makes u run from 0 at i = 0 to 1 at i = 49.
        const float u = static_cast<float>(i) * 0.020408163f;
        const float angle = effect->GetPhaseFromUnitPitch(u);
        const float r =
            (i == 0 || i == kPoints - 1) ? 0.0f : effect->GetAmpFromUnitPitch(u, fadeBias);
        strand[i] = {1.6f * std::cos(angle) * r, (u - 0.5f) * hs, 1.6f * std::sin(angle) * r};
        // The mirror strand is the first one turned half a revolution about the vertical axis.
        mirrorStrand[i] = {-strand[i].x, strand[i].y, -strand[i].z};
        WorldToScreen(strandScreen[i], strand[i]);
        WorldToScreen(mirrorScreen[i], mirrorStrand[i]);
        strandScreen[i].offset(origin.x, origin.y);
        mirrorScreen[i].offset(origin.x, origin.y);
    }

    const double w = plotRect.getWidth();
    const double h = plotRect.getHeight();
    context->setFrameColor(VSTGUI::kGreenCColor);
    context->setLineStyle(VSTGUI::kLineSolid);
    // With Range 1, hs is 3.6 and u = 0 gives y = -1.8, so strandScreen[0] sits at 0.5h + 0.45h =
    // 0.95h, just above the bottom edge this line starts from.
    context->drawLine(CPoint(origin.x + w / 2, origin.y + h), strandScreen[0]);
    for (int i = 1; i < kPoints; ++i) context->drawLine(strandScreen[i - 1], strandScreen[i]);
    for (int i = 1; i < kPoints; ++i) context->drawLine(mirrorScreen[i - 1], mirrorScreen[i]);
    context->drawLine(mirrorScreen[kPoints - 1], CPoint(origin.x + w / 2, origin.y));
    // Rungs join each point to its mirror at the same height.
    for (int i = 0; i < kPoints; ++i) context->drawLine(strandScreen[i], mirrorScreen[i]);
}

}  // namespace Wendrick
}  // namespace QuelvarEffects
