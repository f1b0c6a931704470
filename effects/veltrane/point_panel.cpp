/*
 * Builds one point's editing panel: seven captions and ten fields placed on a grid of fractions of
 * the panel's size. Numeric fields are value boxes and the two shape fields are wave-shape cells,
 * each tagged with the panel's tag plus its field index. Field, Box and Cell find a child by
 * sub-parameter, and SetValue and SetHighlight route through them to the right kind of child. The
 * panel and all its children join or leave a ControlGrouper together; inControlGrouper makes
 * repeated calls do nothing. draw paints only the background and the numbered badge, and the
 * children draw themselves.
 */
#include "effects/veltrane/point_panel.h"

#include <cstring>

#include "effects/veltrane/control_point.h"
#include "effects/veltrane/display_units.h"
#include "effects/veltrane/value_edit.h"
#include "framework/gui/caption.h"
#include "framework/gui/control_grouper.h"

namespace QuelvarEffects {
namespace Veltrane {

using namespace VSTGUI;

namespace {

// The first seven entries of kPlaces are captions, so field searches start after them.
constexpr int kCaptions = 7;
constexpr int kNone = -1;

// A child: its column and row (row 0 the column captions, 1 pan, 2 pitch), its caption text or
// the sub-parameter it shows.
struct ChildPlace {
    int column, row;
    const char* caption;
    int field;
};

// Drawing order, which is also the order the children join the control group.
constexpr ChildPlace kPlaces[CPParamEdit::kChildren] = {
    {0, 2, "pitch LFO", kNone},      {0, 1, "pan LFO", kNone},
    {1, 0, "home", kNone},           {2, 0, "amp", kNone},
    {3, 0, "freq", kNone},           {4, 0, "phase", kNone},
    {5, 0, "wave", kNone},           {1, 2, nullptr, kCPPitch},
    {1, 1, nullptr, kCPPan},         {3, 2, nullptr, kCPPitchLfoFreq},
    {2, 2, nullptr, kCPPitchLfoAmp}, {4, 2, nullptr, kCPPitchLfoPhase},
    {3, 1, nullptr, kCPPanLfoFreq},  {2, 1, nullptr, kCPPanLfoAmp},
    {4, 1, nullptr, kCPPanLfoPhase}, {5, 2, nullptr, kCPPitchLfoShape},
    {5, 1, nullptr, kCPPanLfoShape},
};
// These are fractions of the panel's width and height. In a 400-pixel-wide panel, column 2 starts
// 144 pixels from the left edge.
constexpr float kColumns[6] = {0.015f, 0.21f, 0.36f, 0.52f, 0.68f, 0.83f};
constexpr float kRows[3] = {0.03f, 0.33f, 0.67f};

// Returns kNone for a field that no child shows.
int ChildOfField(int k) {
    for (int i = kCaptions; i < CPParamEdit::kChildren; ++i)
        if (kPlaces[i].field == k) return i;
    return kNone;
}

}  // namespace

CPParamEdit::CPParamEdit(const CRect& size, CControlListener* listener, int32_t tag, int pointIndex,
                         CBitmap* sine, CBitmap* saw, CBitmap* square)
    : CControl(size, listener, tag, nullptr), pointIndex(pointIndex) {
    const auto w = static_cast<float>(static_cast<int>(size.right - size.left));
    const auto h = static_cast<float>(static_cast<int>(size.bottom - size.top));
    // Each cell is 15% of the panel's width and each row 25% of its height.
    const int cw = static_cast<int>(w * 0.15f), rh = static_cast<int>(h * 0.25f);
    for (int i = 0; i < kChildren; ++i) {
        const ChildPlace& place = kPlaces[i];
        const auto left = static_cast<int>(size.left + w * kColumns[place.column]);
        const auto top = static_cast<int>(size.top + h * kRows[place.row]);
        // Row captions are a little wider than the cells.
        const int width = place.caption && place.row > 0 ? 6 * cw / 5 : cw;
        const CRect at(left, top, left + width, top + rh);
        if (place.caption) {
            children[i] = MakeCaption(at, place.caption, kNormalFontVerySmall);
        } else if (place.field >= kCPPanLfoShape) {
            children[i] = new WaveShapeEdit(at, listener, tag + place.field, sine, saw, square);
            children[i]->setValue(0.0f);
        } else {
            auto* box = new MyValueEdit(at, listener, tag + place.field, nullptr, nullptr);
            // The box's limits are in display units, not the 0 to 1 unit range.
            const DisplayRange range = DisplayRangeOf(place.field);
            box->setMin(range.min);
            box->setMax(range.max);
            box->setFrameColor(kBlackCColor);
            box->setBackColor(kBlackCColor);
            box->setFontColor(kGreenCColor);
            box->setFont(kNormalFontVerySmall);
            box->setValue(0.0f);
            children[i] = box;
        }
    }
}

CPParamEdit::~CPParamEdit() {
    for (CControl*& child : children) {
        if (child) child->forget();
        child = nullptr;
    }
}

CControl* CPParamEdit::Field(int k) const {
    const int i = ChildOfField(k);
    return i == kNone ? nullptr : children[i];
}

MyValueEdit* CPParamEdit::Box(int k) const {
    // The unchecked cast relies on the constructor having made a MyValueEdit for every field below
    // kCPPanLfoShape.
    return k >= 0 && k < kCPPanLfoShape ? static_cast<MyValueEdit*>(Field(k)) : nullptr;
}

WaveShapeEdit* CPParamEdit::Cell(int k) const {
    return k == kCPPanLfoShape || k == kCPPitchLfoShape ? static_cast<WaveShapeEdit*>(Field(k))
                                                        : nullptr;
}

void CPParamEdit::SetValue(int k, float d) {
    if (MyValueEdit* box = Box(k))
        box->setValue(d);  // the box's own, so its text follows
    else if (WaveShapeEdit* cell = Cell(k))
        cell->setValue(d);
}

void CPParamEdit::SetHighlight(int k, bool on) {
    // Shape cells have no highlight, so this does nothing for them.
    if (MyValueEdit* box = Box(k)) box->SetExternalHighlight(on);
}

void CPParamEdit::AddToControlGrouper(ControlGrouper* grouper) {
    if (inControlGrouper) return;
    // The panel joins before its children, and RemoveFromControlGrouper takes them out in the
    // reverse order.
    grouper->AddControl(this, 0);
    for (CControl* child : children) grouper->AddControl(child, 0);
    inControlGrouper = true;
}

void CPParamEdit::RemoveFromControlGrouper(ControlGrouper* grouper) {
    if (!inControlGrouper) return;
    for (CControl* child : children) grouper->RemoveControl(child, 0);
    grouper->RemoveControl(this, 0);
    inControlGrouper = false;
}

bool CPParamEdit::isTypeOf(const char* name) const {
    for (const char* n : {"CPParamEdit", "CControl", "CView", "CBaseObject"})
        if (std::strcmp(name, n) == 0) return true;
    return false;
}

void CPParamEdit::draw(CDrawContext* context) {
    context->setFrameColor(kBlackCColor);
    context->setFillColor(kBlackCColor);
    context->drawRect(size, kDrawFilledAndStroked);

    const auto w = static_cast<float>(static_cast<int>(size.right - size.left));
    const auto h = static_cast<float>(static_cast<int>(size.bottom - size.top));
    // The badge sits in cell (column 0, row 0), which no child occupies, at the same fractions as
    // kColumns[0] and kRows[0]. It is one row height square.
    const double x0 = size.left + w * 0.015f, y0 = size.top + h * 0.03f;
    const double side = h * 0.25f;
    const CRect badge(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x0 + side),
                      static_cast<int>(y0 + side));
    context->setFillColor(kWhiteCColor);
    context->drawEllipse(badge, kDrawFilled);
    context->setFontColor(kBlackCColor);
    context->setFont(kNormalFontVerySmall);
    // pointIndex 0 to 4 gives the digits "1" to "5", matching the discs on the graph.
    const char digit[2] = {static_cast<char>('1' + pointIndex), 0};
    context->drawString(digit, badge, kCenterText, true);
    setDirty(false);
}

}  // namespace Veltrane
}  // namespace QuelvarEffects
