// A window's knobs as a table: one KnobSpec row per knob, naming the parameter it shows, its
// place, its looks and how its value reads. The window lays out rows of equally spaced knobs
// (KnobRow) from its background's size; a row of the table puts a knob in a column of one of
// them. Adding a knob to a window is one more KnobSpec: the table makes it, keeps it with the
// window's other views, shows the effect's values on it and releases it with the window.
#pragma once

#include <cstddef>
#include <cstdio>

#include "framework/gui/knob.h"
#include "platform/gui/vstgui.h"

namespace QuelvarEffects {

class WindowViews;

// A row of knobs of one size side by side: column i's knob spans left + i * pitch to that plus
// width, from top to bottom (a caption band over a dial square as wide as the knob).
struct KnobRow {
    double left, pitch, width, top, bottom;
    VSTGUI::CPoint valueTextOffset{0, 0};
    VSTGUI::CPoint dialOffset{0, 0};

    VSTGUI::CRect Place(int column) const;
};

// UI thread: writes the text under a knob for `value` of parameter `tag`, at most
// Knob::kTextSize - 1 characters.
using KnobText = void (*)(int tag, float value, char* text);

// The KnobText that is the host's display text, from an effect's parameter table (indexed by
// tag, each row with a display function writing at most 23 characters), cut to what a knob
// holds.
template <const auto& kTable>
void DisplayText(int tag, float value, char* text) {
    char display[32];
    kTable[tag].display(value, display);
    std::snprintf(text, Knob::kTextSize, "%.19s", display);
}

// One knob of a window: the parameter it shows and reports (its tag), the row and column it
// sits in, its colour, caption and unit, and its value text (null: none, only the unit).
struct KnobSpec {
    int tag;
    int row, column;
    VSTGUI::CColor colour;
    const char* caption;
    const char* unit;
    KnobText text;
};

class KnobTable {
public:
    static constexpr int kCapacity = 16;

    // UI thread, in open: one knob per spec, in table order, placed in `rows`, kept by `views`
    // and added to group 0. The specs must outlive the window (a static table).
    template <std::size_t N>
    void Make(const KnobSpec (&table)[N], const KnobRow* rows, WindowViews& views,
              VSTGUI::CControlListener* listener, VSTGUI::CFrame& frame, VSTGUI::CBitmap* bitmap) {
        static_assert(N <= kCapacity, "a window holds at most kCapacity knobs");
        Make(table, static_cast<int>(N), rows, views, listener, frame, bitmap);
    }

    // UI thread: the knob that shows parameter `tag`; null for none or while the window is
    // closed.
    Knob* Find(int tag) const;
    // UI thread, window open: the knob of `tag` shows `value` and its text, and is redrawn
    // when `redraw` says so. False when no knob shows `tag`.
    bool Show(int tag, float value, bool redraw) const;

private:
    void Make(const KnobSpec* table, int count, const KnobRow* rows, WindowViews& views,
              VSTGUI::CControlListener* listener, VSTGUI::CFrame& frame, VSTGUI::CBitmap* bitmap);
    int IndexOf(int tag) const;

    const KnobSpec* specs = nullptr;
    int count = 0;
    Knob* knobs[kCapacity] = {};  // cleared by the window's views when it closes
};

}  // namespace QuelvarEffects
