#include "effects/wendrick/editor.h"

#include "effects/wendrick/graph_view.h"
#include "effects/wendrick/help_text.h"
#include "effects/wendrick/wendrick.h"
#include "framework/gui/about_lines.h"
#include "framework/gui/live_log.h"
#include "framework/utilities.h"

namespace QuelvarEffects {
namespace Wendrick {

using VSTGUI::CColor;
using VSTGUI::CRect;

namespace {

constexpr AboutTitle kAboutTitle("Wendrick");

// Most knobs read as the host's display text.
constexpr KnobText HostText = DisplayText<kParameters>;

// Range in whole semitones, where the host shows one decimal.
void WholeSemitones(int, float value, char* text) { itoa(static_cast<int>(48.0f * value), text); }

// Row 0 the groove knobs, row 1 the smaller bias knobs under them.
constexpr KnobSpec kKnobs[] = {
    {kNumGrooves, 0, 0, CColor(196, 128, 128), "Grooves", "", HostText},
    {kRange, 0, 1, CColor(196, 128, 196), "Range", "s/ tones", WholeSemitones},
    {kSpeed, 0, 2, CColor(128, 128, 196), "Speed", "Hz", HostText},
    {kPitchBias, 1, 0, CColor(128, 196, 196), "pitch bias", "", HostText},
    {kVolumeBias, 1, 1, CColor(128, 196, 128), "vol bias", "", HostText},
    {kLoudestPitch, 1, 2, CColor(196, 196, 128), "loudest pitch", "%", HostText},
};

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

Editor::Editor(BaseDLL* effect) : LevelEditor<BaseDLL>(effect, {kDryOut, kWetOut, kRenderLevel}) {}

bool Editor::open(void* parentWindow) {
    if (!openFrame(parentWindow)) return false;
    const double W = background->getWidth();
    const Layout l(W);
    const int a = l.a, b = l.b, F = l.F, R = l.R, g = l.g;

    // No window of ours makes a log; write only when one exists.
    if (Log.log) Log << "Created Log" << LogMsg(0);

    addRenderMenu(Corners(2 * a + F, R + g / 2, 3 * a + F - 12, R + (3 * g) / 4),
                  Corners(2 * a + F, R + g / 4, 3 * a + F - 12, R + g / 2), "Render Level");

    const KnobRow rows[] = {
        {double(F), double(a), a - 12.0, 48, double(a + l.qa + 36)},
        {double(F), double(b), b - 12.0, double(R), double(R + g)},
    };
    knobs.Make(kKnobs, rows, views, this, *frame, background);

    addLevelSliders(Corners(12, 58, 28, R + g), Corners(F - 28, 58, F - 12, R + g),
                    Corners(12, 48, 27, 57), Corners(F - 28, 48, F - 13, 57),
                    Corners(28, 48, F - 29, R + g - 1));

    // The helix redraws itself at every idle: nothing here needs to reach it again.
    views.AddControl(new GraphView(Corners(3 * a + F, 47, W - 12, R + g), plugin, frame));

    const double support = W * 0.3333333333333333;
    finishOpen(new Help(CRect(0, 0, W, 284), CRect(support, 244, W - support, 262), Grouper(),
                        helptext, kAboutLines, "Wendrick v1.5 HELP", kAboutTitle.text,
                        kAboutLineCount, 14, 16, VSTGUI::kNormalFontBig));
    return true;
}

}  // namespace Wendrick
}  // namespace QuelvarEffects
