// The two display-only views of the Osmalith window. Both draw from what the effect holds at
// the moment they are drawn, on the user-interface thread: the effect's values are atomics, so
// a draw racing a host thread's change sees either the old value or the new one.
#pragma once

#include "platform/gui/vstgui.h"

namespace QuelvarEffects {
namespace Osmalith {

class BaseDLL;

// The sixteen stage levels as bars numbered 1 to 16.
class HarmonicGraph : public VSTGUI::CControl {
public:
    HarmonicGraph(const VSTGUI::CRect& size, BaseDLL* effect);

    // UI thread: the toolkit's type test and copy.
    bool isTypeOf(const char* name) const override;
    VSTGUI::CBaseObject* newCopy() const override;
    // UI thread, from the frame's redraw.
    void draw(VSTGUI::CDrawContext* context) override;

private:
    BaseDLL* effect;
};

// The response: an attack line up to the sustain level, a dashed sustain, and the decay
// halving every Decay Time over two seconds.
class EnvelopeGraph : public VSTGUI::CControl {
public:
    EnvelopeGraph(const VSTGUI::CRect& size, BaseDLL* effect);

    // UI thread: the toolkit's type test and copy.
    bool isTypeOf(const char* name) const override;
    VSTGUI::CBaseObject* newCopy() const override;
    // UI thread, from the frame's redraw.
    void draw(VSTGUI::CDrawContext* context) override;

private:
    BaseDLL* effect;
};

}  // namespace Osmalith
}  // namespace QuelvarEffects
