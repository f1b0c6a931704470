#include "effects/osmalith/editor.h"

#include <cstdio>

#include "effects/osmalith/graphs.h"
#include "effects/osmalith/help_text.h"
#include "effects/osmalith/osmalith.h"
#include "framework/gui/knob.h"

namespace QuelvarEffects {
namespace Osmalith {

using VSTGUI::CColor;
using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace {

constexpr AboutTitle kAboutTitle("Osmalith");

// Tags 0 to 6: the stage knobs (row 1), then the response knobs (row 2).
constexpr KnobSpec kKnobs[7] = {
    {196, 128, 128, "Home", ""},         {128, 196, 128, "Spread", "%"},
    {128, 128, 196, "Shape", ""},        {196, 196, 128, "Attk Time", "s."},
    {196, 162, 128, "Attk Level", "Db"}, {128, 196, 196, "Dcy Time", "s."},
    {196, 128, 196, "Dcy Level", "Db"},
};

// The knob's text for a value: the host's display text, with the decibel texts cut to five
// characters so they fit under the narrow response knobs ("-oo" stays whole).
void KnobText(int index, float value, char text[20]) {
    char display[32];
    kParameters[index].display(value, display);
    if (index == kAttackLevel || index == kDecayLevel) display[5] = 0;
    std::snprintf(text, 20, "%.19s", display);
}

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

Editor::Editor(BaseDLL* effect)
    : LevelEditor<BaseDLL>(effect, {kDryOut, kWetOut, kRenderLevel, kNumParams}) {}

Editor::~Editor() { close(); }

bool Editor::open(void* parentWindow) {
    if (!openFrame(parentWindow)) return false;
    const int W = static_cast<int>(background->getWidth());
    const Layout l(W);

    addRenderMenu(Corners(l.c5, 220, (l.c7 + 2 * l.c6) / 3, 236),
                  Corners((l.c3 + 2 * l.c4) / 3, 220, l.c5, 236), "Render Level:");
    addLevelSliders(Corners(12, 58, 28, 244), Corners(48, 58, 64, 244), Corners(12, 48, 27, 57),
                    Corners(48, 48, 63, 57), Corners(28, 48, 47, 243));

    for (int tag = 0; tag < 7; ++tag) {
        const bool stageRow = tag < 3;
        const int columns[7] = {76, l.c1, l.c2, l.c3, l.c4, l.c5, l.c6};
        const int left = columns[tag];
        CRect size = stageRow ? Corners(left, l.y1, left + l.a - 12, 242)
                              : Corners(left, l.y2, left + l.q - 12, 198);
        const KnobSpec& spec = kKnobs[tag];
        CColor colour(spec.r, spec.g, spec.b, 255);
        const CPoint valueOffset = stageRow ? CPoint(0, 5) : CPoint(0, 16);
        const CPoint dialOffset = stageRow ? CPoint(0, 0) : CPoint(0, -4);
        knobs[tag] = new Knob(size, this, tag, *frame, background, colour, spec.caption, spec.unit,
                              valueOffset, dialOffset);
        grouper->AddControl(knobs[tag], 0);
    }

    harmonicGraph = new HarmonicGraph(Corners(76, 48, l.c3 - 12, l.y1 - 12), plugin);
    envelopeGraph = new EnvelopeGraph(Corners(l.c3, 48, l.c7, l.y2 - 12), plugin);
    grouper->AddControl(harmonicGraph, 0);
    grouper->AddControl(envelopeGraph, 0);

    const double support = 0.4 * W;
    finishOpen(CRect(0, 0, W, 256), CRect(support, 216, W - support, 234), helptext,
               "Osmalith v1.5 HELP", kAboutTitle.text, 12, 14);
    return true;
}

void Editor::clearViews() {
    for (Knob*& knob : knobs) knob = nullptr;
    harmonicGraph = nullptr;
    envelopeGraph = nullptr;
}

void Editor::applyParameter(int32_t index, float value) {
    if (index >= 0 && index < 7) {
        Knob* knob = knobs[index];
        if (!knob) return;
        char text[20];
        KnobText(index, value, text);
        knob->setValue(value, text);
        if (opened) {
            knob->invalid();
            VSTGUI::CView* graph =
                index < 3 ? static_cast<VSTGUI::CView*>(harmonicGraph) : envelopeGraph;
            if (graph) graph->invalid();
        }
    } else {
        applyLevelParameter(index, value);
    }
}

}  // namespace Osmalith
}  // namespace QuelvarEffects
