/*
 * Each mark's row is computed once in the constructor: the mark's decibel level becomes a linear
 * gain, which is scaled against maxGain over the view's height less 10 pixels at each end. draw
 * then only fills the background and writes each label in a 10-pixel band at its stored row.
 */
#include "framework/gui/db_label.h"

#include <cmath>
#include <cstring>

namespace QuelvarEffects {

using namespace VSTGUI;

namespace {

const char* const LabelTxt[DBLabel::kMarks] = {"1", "0", "-1", "-2", "-3", "-5", "-10", "-oo"};
// "-oo" stands at -35 dB.
const float DBVal[DBLabel::kMarks] = {1, 0, -1, -2, -3, -5, -10, -35};
constexpr int VertOffset = 10;

}  // namespace

DBLabel::DBLabel(const CRect& size, const CColor& backColor, const CColor& textColor, float maxGain)
    : CControl(size, nullptr, 0, nullptr), backColor(backColor), textColor(textColor) {
    // Example: a 120-pixel view with maxGain 1 leaves height 100; -10 dB gives gain 10^-0.5 ≈
    // 0.316, k = trunc(31.6) = 31, so that mark's top is bottom - 41, while 0 dB lands at bottom -
    // 110, the view's top.
    const double height = (size.bottom - size.top) - 2.0 * VertOffset;
    const double perMaxGain = 1.0 / static_cast<double>(maxGain);
    for (int i = 0; i < kMarks; ++i) {
        const float exponent = 0.05f * DBVal[i];
        const float gain = static_cast<float>(std::pow(10.0, static_cast<double>(exponent)));
        const double k = std::trunc(height * gain * perMaxGain);
        labelY[i] = static_cast<int>(size.bottom - k - VertOffset);
    }
}

bool DBLabel::isTypeOf(const char* name) const {
    return std::strcmp(name, "DBLabel") == 0 || CControl::isTypeOf(name);
}

VSTGUI::CBaseObject* DBLabel::newCopy() const { return new DBLabel(*this); }

void DBLabel::draw(CDrawContext* context) {
    const CRect& size = getViewSize();
    context->setFrameColor(backColor);
    context->setFillColor(backColor);
    context->drawRect(size, kDrawFilledAndStroked);
    context->setFont(kNormalFontVerySmall);
    context->setFontColor(textColor);
    for (int i = 0; i < kMarks; ++i)
        context->drawString(LabelTxt[i], CRect(size.left, labelY[i], size.right, labelY[i] + 10),
                            kCenterText, true);
    setDirty(false);
}

}  // namespace QuelvarEffects
