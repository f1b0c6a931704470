/*
 * Builds and serves a window's knobs from a static KnobSpec table. Make creates them into the
 * fixed knobs array, and Find and Show look them up by parameter tag through a linear search of
 * the specs.
 */
#include "framework/gui/knob_table.h"

#include "framework/gui/window_views.h"

namespace QuelvarEffects {

// normalize swaps reversed edges, so a row with its bottom above its top, or with a negative
// width, still gives a proper rectangle. With left 10, pitch 50 and width 40, column 2 spans 110
// to 150.
VSTGUI::CRect KnobRow::Place(int column) const {
    const double x = left + column * pitch;
    VSTGUI::CRect r(x, top, x + width, bottom);
    r.normalize();
    return r;
}

void KnobTable::Make(const KnobSpec* table, int n, const KnobRow* rows, WindowViews& views,
                     VSTGUI::CControlListener* listener, VSTGUI::CFrame& frame,
                     VSTGUI::CBitmap* bitmap) {
    specs = table;
    count = n;
    // knobs[i] pairs with specs[i], which is what lets the spec index from IndexOf reach the knob.
    for (int i = 0; i < count; ++i) {
        const KnobSpec& spec = specs[i];
        const KnobRow& row = rows[spec.row];
        views.AddControl(knobs[i], new Knob(row.Place(spec.column), listener, spec.tag, frame,
                                            bitmap, spec.colour, spec.caption, spec.unit,
                                            row.valueTextOffset, row.dialOffset));
    }
}

int KnobTable::IndexOf(int tag) const {
    // For a duplicated tag the first match wins; before Make, count is 0 and every tag gives -1.
    for (int i = 0; i < count; ++i)
        if (specs[i].tag == tag) return i;
    return -1;
}

Knob* KnobTable::Find(int tag) const {
    const int i = IndexOf(tag);
    return i < 0 ? nullptr : knobs[i];
}

bool KnobTable::Show(int tag, float value, bool redraw) const {
    const int i = IndexOf(tag);
    if (i < 0 || !knobs[i]) return false;
    // The buffer is zero-filled, so a spec without a text function gives the knob an empty value
    // text and only the unit shows.
    char text[Knob::kTextSize] = {};
    if (specs[i].text) specs[i].text(tag, value, text);
    knobs[i]->setValue(value, text);
    if (redraw) knobs[i]->invalid();
    return true;
}

}  // namespace QuelvarEffects
