/*
 * Draws Osmalith's two display graphs. Each starts from ClearPage's black field and green pen,
 * then reads the effect directly: HarmonicGraph asks CalcVolScaleFactor for each stage's level and
 * draws it as a numbered bar, while EnvelopeGraph turns the four response parameters into an
 * attack line, a dashed sustain and a decay curve. Neither keeps values between draws.
 */
#include "effects/osmalith/graphs.h"

#include <cmath>
#include <cstring>

#include "effects/osmalith/osmalith.h"
#include "framework/gui/drawing.h"
#include "framework/utilities.h"

namespace QuelvarEffects {
namespace Osmalith {

using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace {

// Answers for the view's own name and a fixed list of base names, without asking CControl's own
// test.
bool IsOneOf(const char* name, const char* own) {
    return std::strcmp(name, own) == 0 || std::strcmp(name, "CControl") == 0 ||
           std::strcmp(name, "CView") == 0 || std::strcmp(name, "CBaseObject") == 0;
}

// Both graphs start from a black page.
void ClearPage(VSTGUI::CDrawContext* context, const CRect& size) {
    context->setFillColor(VSTGUI::kBlackCColor);
    context->setFrameColor(VSTGUI::kBlackCColor);
    context->drawRect(size, VSTGUI::kDrawFilledAndStroked);
    context->setFillColor(VSTGUI::kGreenCColor);
    context->setFontColor(VSTGUI::kGreenCColor);
    context->setFont(VSTGUI::kNormalFontVerySmall);
}

}  // namespace

HarmonicGraph::HarmonicGraph(const CRect& size, BaseDLL* effect)
    : CControl(size, nullptr, 0, nullptr), effect(effect) {}

bool HarmonicGraph::isTypeOf(const char* name) const { return IsOneOf(name, "HarmonicGraph"); }

VSTGUI::CBaseObject* HarmonicGraph::newCopy() const { return new HarmonicGraph(*this); }

void HarmonicGraph::draw(VSTGUI::CDrawContext* context) {
    const CRect size = getViewSize();
    const double L = size.left, T = size.top, R = size.right, B = size.bottom;
    ClearPage(context, size);

    // Each stage's slot is a sixteenth of the width less 14 pixels; a bar runs from 8 pixels into
    // its slot to 4 pixels into the next, so it is w - 4 pixels wide.
    const double w = (R - L - 14) * 0.0625;
    context->setFont(VSTGUI::kNormalFontSmall, VSTGUI::kNormalFontVerySmall->getSize());
    for (int i = 0; i < kNumStages; ++i) {
        const double left = L + 8 + i * w;
        const double right = L + 4 + (i + 1) * w;
        // The level the audio thread uses at its next frame: it derives the sixteen levels from
        // the same three values at every frame.
        const float level = effect->CalcVolScaleFactor(i);
        // Level 1 fills the height less 24 pixels above the 12-pixel number strip: with B - T =
        // 124, level 0.5 puts the top 50 pixels above B - 12. A level that rounds to no height
        // draws no bar.
        const double top = B - static_cast<int>(static_cast<float>(B - T - 24) * level) - 12;
        const double bottom = B - 12;
        if (bottom - top > 0)
            context->drawRect(CRect(left, top, right, bottom), VSTGUI::kDrawFilled);
        // The number is centred under its bar across the whole stage slot, in the narrow face
        // at the graph's text size: the bar alone is too narrow for two digits.
        char number[12];
        itoa(i + 1, number);
        const double middle = (left + right) / 2;
        const CRect slot(middle - w / 2, B - 12, middle + w / 2, B);
        context->drawString(number, slot, VSTGUI::kCenterText, true);
    }

    context->setFont(VSTGUI::kNormalFontVerySmall);
    const CPoint origin(L + 7, B - 12);
    DrawArrow(context, origin, static_cast<int>(R - 12 - L), 0, VSTGUI::kGreenCColor, 4);
    // Negative dy points up: the y axis runs from B - 12 to T + 8, the x axis to R - 12.
    DrawArrow(context, origin, 0, static_cast<int>(20 - (B - T)), VSTGUI::kGreenCColor, 4);
    context->drawString("Harmonic additive levels", CRect(L + 10, T + 2, R, T + 12),
                        VSTGUI::kLeftText, true);
    setDirty(false);
}

EnvelopeGraph::EnvelopeGraph(const CRect& size, BaseDLL* effect)
    : CControl(size, nullptr, 0, nullptr), effect(effect) {}

bool EnvelopeGraph::isTypeOf(const char* name) const { return IsOneOf(name, "EnvelopeGraph"); }

VSTGUI::CBaseObject* EnvelopeGraph::newCopy() const { return new EnvelopeGraph(*this); }

void EnvelopeGraph::draw(VSTGUI::CDrawContext* context) {
    const CRect size = getViewSize();
    const double L = size.left, T = size.top, R = size.right, B = size.bottom;
    const int Wd = static_cast<int>(R - L - 16);
    // Attack and sustain take the left three fifths of the inner width, decay the rest; H, the
    // height of full level, is kept to whole pixels.
    const int split = (3 * Wd) / 5 + 8;
    const float H = static_cast<float>(static_cast<int>(B - T - 22));
    const VSTGUI::CColor green = VSTGUI::kGreenCColor;
    ClearPage(context, size);

    const CPoint axes(L + 6, B - 5);
    DrawArrow(context, axes, static_cast<int>(R - 12 - L), 0, green, 4);
    DrawArrow(context, axes, 0, static_cast<int>(18 - (B - T)), green, 4);

    // Attack: from the attack level up to full level over the attack time.
    const float attackLevel = effect->getParameter(kAttackLevel);
    const float attackTime = effect->getParameter(kAttackTime);
    // Heights use the parameters' unit values, not their decibels; Attack Time 1 ends the attack 2
    // * Wd / 5 pixels to the right.
    const CPoint p0(L + 8, B - static_cast<int>(attackLevel * H) - 8);
    const CPoint p1(p0.x + static_cast<int>(static_cast<float>((2 * Wd) / 5) * attackTime), T + 14);
    // Attack Time 0 draws no line.
    if (p0.x < p1.x) DrawThickLine(context, p0, p1, 1, green);

    // Sustain: dashes at full level up to the decay section.
    const double sustainY = T + 14;
    const int sustainEnd = static_cast<int>(L + split);
    // Dashes 6 pixels long every 9, the last one cut at the split; there are none when the attack
    // already reaches past it.
    for (int x = static_cast<int>(p1.x); x < L + split; x += 9)
        DrawThickLine(context, CPoint(x, sustainY), CPoint(MIN(x + 6, sustainEnd), sustainY), 1,
                      green);

    // Decay: two seconds across, halving every T10 seconds from the decay level.
    const double decayTime = effect->getParameter(kDecayTime);
    // Decay Time 0.5 gives 10 * 0.0625 = 0.625 seconds per halving.
    const float t10 = static_cast<float>(10.0 * std::pow(decayTime, 4.0));
    const float decayLevel = effect->getParameter(kDecayLevel);
    const int n = Wd - split;
    const int half = n / 2;
    CPoint q(L + split, sustainY);
    CPoint labelAt = q;
    // Each step j stands for 2j/n seconds, so with t10 = 0.625 the curve ends near 2^-3.2, about
    // 0.11 of the decay level; the last point stops short of n when n is not a multiple of 8, and
    // n <= 0 draws nothing.
    for (int j = 0; n > 0 && j <= n; j += 8) {
        int y = 0;
        // At Decay Time 0, 1/t10 would be infinite, so the curve is laid flat on the bottom
        // instead.
        if (t10 > 0) {
            const float fall = static_cast<float>(std::pow(2.0, -(j * (2.0 / n)) * (1.0 / t10)));
            y = static_cast<int>(fall * decayLevel * H);
        }
        const CPoint p(L + split + j, B - y - 8);
        // The first segment drops straight from full level at the split to the decay level.
        DrawThickLine(context, q, p, 1, green);
        q = p;
        // The decay label goes at the last point before half-way.
        if (j < half) labelAt = p;
    }

    const CPoint attackLabel((p0.x + p1.x) / 2, (p0.y + p1.y) / 2);
    context->drawString("attack",
                        CRect(attackLabel.x, attackLabel.y, attackLabel.x + 64, attackLabel.y + 12),
                        VSTGUI::kLeftText, true);
    context->drawString("decay", CRect(labelAt.x + 2, labelAt.y - 12, labelAt.x + 66, labelAt.y),
                        VSTGUI::kLeftText, true);
    context->drawString("Response envelope", CRect(L + 12, T + 2, R, T + 14), VSTGUI::kLeftText,
                        true);
    setDirty(false);
}

}  // namespace Osmalith
}  // namespace QuelvarEffects
