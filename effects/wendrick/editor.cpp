#include "effects/wendrick/editor.h"

#include <cstdio>

#include "effects/wendrick/graph_view.h"
#include "effects/wendrick/help_text.h"
#include "effects/wendrick/wendrick.h"
#include "framework/gui/knob.h"
#include "framework/gui/live_log.h"
#include "framework/utilities.h"

namespace QuelvarEffects {
namespace Wendrick {

using VSTGUI::CColor;
using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace {

constexpr AboutTitle kAboutTitle("Wendrick");

// Tags 1 to 6.
constexpr KnobSpec kKnobs[6] = {
    {196, 128, 128, "Grooves", ""},  {196, 128, 196, "Range", "s/ tones"},
    {128, 128, 196, "Speed", "Hz"},  {128, 196, 196, "pitch bias", ""},
    {128, 196, 128, "vol bias", ""}, {196, 196, 128, "loudest pitch", "%"},
};

// The knob's text for a value: the host's display text, except that Range shows whole
// semitones where the host shows one decimal.
void KnobText(int index, float v, char text[20]) {
    if (index == kRange) {
        itoa(static_cast<int>(48.0f * v), text);
        return;
    }
    char display[32];
    kParameters[index].display(v, display);
    std::snprintf(text, 20, "%.19s", display);
}

// Where everything sits for a background W pixels wide.
struct Layout {
    explicit Layout(double width);

    int a, b;    // pitch of the top and bottom knob rows
    int qa, qb;  // a quarter of each
    int F;       // left edge of the knob area, right of the sliders and their scale
    int R;       // top of the bottom knob row
    int g;       // height of the bottom knob row
};

}  // namespace

Layout::Layout(double width) {
    a = static_cast<int>(width * 0.2222222222222222);
    b = (2 * a) / 3;
    qa = a / 4;
    qb = b / 4;
    F = static_cast<int>(width * 0.15000000000000002);
    R = a + qa + 48;
    g = b + qb - 12;
}

Editor::Editor(BaseDLL* effect)
    : LevelEditor<BaseDLL>(effect, {kDryOut, kWetOut, kRenderLevel, kNumParams}) {}

Editor::~Editor() { close(); }

bool Editor::open(void* parentWindow) {
    if (!openFrame(parentWindow)) return false;
    const double W = background->getWidth();
    const Layout l(W);
    const int a = l.a, b = l.b, F = l.F, R = l.R, g = l.g;

    // No window of ours makes a log; write only when one exists.
    if (Log.log) Log << "Created Log" << LogMsg(0);

    addRenderMenu(Corners(2 * a + F, R + g / 2, 3 * a + F - 12, R + (3 * g) / 4),
                  Corners(2 * a + F, R + g / 4, 3 * a + F - 12, R + g / 2), "Render Level");

    const CRect knobRects[6] = {
        Corners(F, 48, F + a - 12, a + l.qa + 36),
        Corners(F + a, 48, F + 2 * a - 12, a + l.qa + 36),
        Corners(F + 2 * a, 48, F + 3 * a - 12, a + l.qa + 36),
        Corners(F, R, F + b - 12, R + g),
        Corners(F + b, R, F + 2 * b - 12, R + g),
        Corners(F + 2 * b, R, F + 3 * b - 12, R + g),
    };
    for (int k = 0; k < 6; ++k) {
        const KnobSpec& spec = kKnobs[k];
        CRect size = knobRects[k];
        CColor colour(spec.r, spec.g, spec.b, 255);
        knobs[k] = new Knob(size, this, k + 1, *frame, background, colour, spec.caption, spec.unit,
                            CPoint(0, 0), CPoint(0, 0));
        grouper->AddControl(knobs[k], 0);
    }

    addLevelSliders(Corners(12, 58, 28, R + g), Corners(F - 28, 58, F - 12, R + g),
                    Corners(12, 48, 27, 57), Corners(F - 28, 48, F - 13, 57),
                    Corners(28, 48, F - 29, R + g - 1));

    graphView = new GraphView(Corners(3 * a + F, 47, W - 12, R + g), plugin, frame);
    grouper->AddControl(graphView, 0);

    const double support = W * 0.3333333333333333;
    finishOpen(CRect(0, 0, W, 284), CRect(support, 244, W - support, 262), helptext,
               "Wendrick v1.5 HELP", kAboutTitle.text, 14, 16);
    return true;
}

void Editor::clearViews() {
    for (Knob*& knob : knobs) knob = nullptr;
    graphView = nullptr;
}

void Editor::applyParameter(int32_t index, float value) {
    if (index >= kNumGrooves && index <= kLoudestPitch) {
        Knob* knob = knobs[index - 1];
        if (!knob) return;
        char text[20];
        KnobText(index, value, text);
        knob->setValue(value, text);
        if (opened) knob->invalid();
    } else {
        applyLevelParameter(index, value);
    }
}

}  // namespace Wendrick
}  // namespace QuelvarEffects
