// The Wendrick groove graph: the grooves drawn as a double helix whose radius follows their
// fade, whose twist follows their positions and which turns as they move.
#pragma once

#include <cstdint>

#include "platform/gui/vstgui.h"

namespace QuelvarEffects {
namespace Wendrick {

class BaseDLL;

// A point of the helix in model space: x across, y up, z into the screen.
struct p3 {
    float x, y, z;
};

class GraphView : public VSTGUI::CControl {
public:
    static constexpr int kPoints = 50;

    // UI thread. The drawing surface is made here; when it cannot be made the view draws
    // straight into the window.
    GraphView(const VSTGUI::CRect& size, BaseDLL* effect, VSTGUI::CFrame* frame);
    ~GraphView() override;

    // UI thread: the toolkit's type test and copy.
    bool isTypeOf(const char* name) const override;
    VSTGUI::CBaseObject* newCopy() const override;
    // UI thread, from the frame's redraw. Reads the groove movement through the effect's
    // atomics, never the audio thread's own state.
    void draw(VSTGUI::CDrawContext* context) override;
    // UI thread, at every idle of the frame: the helix is drawn again when what it shows has
    // changed (the grooves moved, or a parameter it shows), so an idle with nothing new sends
    // nothing to the window.
    void onIdle() override;

    // The screen position of a model point within the view, origin at the view's corner.
    void WorldToScreen(VSTGUI::CPoint& result, const p3& point) const;

private:
    // What the helix is drawn from. Compared bit for bit: a value that is not a number equals
    // itself, and the view does not redraw for it at every idle.
    struct Shown {
        float range, volumeBias, loudestPitch, pitchBias, groovePhase;
        int32_t grooveCount;
        bool operator==(const Shown& other) const;
    };
    Shown Current() const;

    GraphView(const GraphView& other);
    void DrawHelix(VSTGUI::CDrawContext* context, const VSTGUI::CPoint& origin);

    BaseDLL* effect;
    VSTGUI::COffscreenContext* offscreen = nullptr;
    VSTGUI::CRect plotRect;
    p3 strand[kPoints] = {};
    p3 mirrorStrand[kPoints] = {};
    VSTGUI::CPoint strandScreen[kPoints];
    VSTGUI::CPoint mirrorScreen[kPoints];
    Shown drawn = {};
    bool everDrawn = false;
};

}  // namespace Wendrick
}  // namespace QuelvarEffects
