#include "effects/osmalith/editor.h"

#include "effects/osmalith/graphs.h"
#include "effects/osmalith/help_text.h"
#include "effects/osmalith/osmalith.h"
#include "framework/gui/about_lines.h"

namespace QuelvarEffects {
namespace Osmalith {

using VSTGUI::CColor;
using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace {

constexpr AboutTitle kAboutTitle("Osmalith");

// Most knobs read as the host's display text.
constexpr KnobText HostText = DisplayText<kParameters>;

// The decibel texts cut to five characters, so they fit under the narrow response knobs
// ("-oo" stays whole).
void ShortDecibels(int tag, float value, char* text) {
    HostText(tag, value, text);
    text[5] = 0;
}

// Row 0 the stage knobs under the stage-level graph, row 1 the response knobs under the
// envelope.
constexpr KnobSpec kKnobs[] = {
    {kHome, 0, 0, CColor(196, 128, 128), "Home", "", HostText},
    {kSpread, 0, 1, CColor(128, 196, 128), "Spread", "%", HostText},
    {kShape, 0, 2, CColor(128, 128, 196), "Shape", "", HostText},
    {kAttackTime, 1, 0, CColor(196, 196, 128), "Attk Time", "s.", HostText},
    {kAttackLevel, 1, 1, CColor(196, 162, 128), "Attk Level", "Db", ShortDecibels},
    {kDecayTime, 1, 2, CColor(128, 196, 196), "Dcy Time", "s.", HostText},
    {kDecayLevel, 1, 3, CColor(196, 128, 196), "Dcy Level", "Db", ShortDecibels},
};

// Where everything sits for a background W pixels wide: the columns and rows every control
// rectangle is built from.
struct Layout {
    explicit Layout(int width);

    int a, q;                        // stage-knob pitch, response-knob pitch
    int c1, c2, c3, c4, c5, c6, c7;  // column edges
    int y1, y2;                      // tops of the stage and response knob rows
};

}  // namespace

Layout::Layout(int width) {
    a = static_cast<int>((width - 76) * (1.0 / 6.0));
    q = (3 * a) / 4;
    c1 = a + 76;
    c2 = 2 * a + 76;
    c3 = 3 * a + 76;
    c4 = c3 + q;
    c5 = c4 + q;
    c6 = c5 + q;
    c7 = c6 + q - 12;
    y1 = 242 - (a - 12 + a / 4);
    y2 = 198 - (q - 5 + a / 4);
}

Editor::Editor(BaseDLL* effect) : LevelEditor<BaseDLL>(effect, {kDryOut, kWetOut, kRenderLevel}) {}

bool Editor::open(void* parentWindow) {
    if (!openFrame(parentWindow)) return false;
    const int W = static_cast<int>(background->getWidth());
    const Layout l(W);

    addRenderMenu(Corners(l.c5, 220, (l.c7 + 2 * l.c6) / 3, 236),
                  Corners((l.c3 + 2 * l.c4) / 3, 220, l.c5, 236), "Render Level:");
    addLevelSliders(Corners(12, 58, 28, 244), Corners(48, 58, 64, 244), Corners(12, 48, 27, 57),
                    Corners(48, 48, 63, 57), Corners(28, 48, 47, 243));

    // The response knobs' dials sit higher and their texts lower than the stage knobs'.
    const KnobRow rows[] = {
        {76, double(l.a), l.a - 12.0, double(l.y1), 242, CPoint(0, 5)},
        {double(l.c3), double(l.q), l.q - 12.0, double(l.y2), 198, CPoint(0, 16), CPoint(0, -4)},
    };
    knobs.Make(kKnobs, rows, views, this, *frame, background);

    views.AddControl(harmonicGraph,
                     new HarmonicGraph(Corners(76, 48, l.c3 - 12, l.y1 - 12), plugin));
    views.AddControl(envelopeGraph, new EnvelopeGraph(Corners(l.c3, 48, l.c7, l.y2 - 12), plugin));

    const double support = 0.4 * W;
    finishOpen(new Help(CRect(0, 0, W, 256), CRect(support, 216, W - support, 234), Grouper(),
                        helptext, kAboutLines, "Osmalith v1.5 HELP", kAboutTitle.text,
                        kAboutLineCount, 12, 14, VSTGUI::kNormalFontBig));
    return true;
}

void Editor::redrawFor(int32_t tag) {
    VSTGUI::CView* graph =
        tag <= kShape ? static_cast<VSTGUI::CView*>(harmonicGraph) : envelopeGraph;
    if (graph) graph->invalid();
}

}  // namespace Osmalith
}  // namespace QuelvarEffects
