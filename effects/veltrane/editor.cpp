#include "effects/veltrane/editor.h"

#include "effects/veltrane/display_units.h"
#include "effects/veltrane/graph_view.h"
#include "effects/veltrane/point_panel.h"
#include "effects/veltrane/value_edit.h"
#include "framework/gui/about_lines.h"
#include "framework/gui/caption.h"

namespace QuelvarEffects {
namespace Veltrane {

using namespace VSTGUI;

namespace {

enum ImageId { kBackgroundImage = 128, kSquareImage = 129, kSineImage = 130, kSawImage = 131 };

const char* const kHelpText[] = {
    "",
    "WHAT IS VELTRANE?",
    "",
    "Veltrane gives the different pitches of the input different pan positions.",
    "Control points set how pitch affects pan, and the pan position and pitch of",
    "every control point can move with its own LFO.  This adds depth and motion",
    "to the stereo image.  Veltrane works best with sounds that hold a broad",
    "range of frequencies.",
    "",
    "The graph on the left side of the window shows how pitch affects pan:",
    "pitch runs up the side, pan from left to right.",
    "",
    "How to control it:",
    "",
    "The shape of the graph is determined by control points.  Left click the",
    "graph to create/move them, right click to delete them.",
    "",
    "Control points are static when created.  Raise their LFO amplitudes above",
    "zero in the panels on the right to give them LFOs on pan and pitch.  The",
    "LFO frequency, initial phase (position and direction) and motion (sine,",
    "saw or square) can be changed there too.",
    "",
    "LFOs are shown as arrows protruding from control points.  Arrow length",
    "represents amplitude (the control points range of movement).  Arrow colour",
    "represents frequency, from blue (slowest) through purple to red (fastest).",
    "",
    "Other things you can change:",
    "",
    "INTERPOLATION SHAPE: the way in which control points are connected",
    "together.  Sine gives the smoothest result, saw a more subtle effect and",
    "square a less subtle one.",
    "",
    "Shortcuts:",
    "",
    "LFO amplitude adjust: press CTRL key, click and drag control point.",
    "LFO frequency adjust: press SHIFT key, click and drag control point.",
    "EOF",
};

constexpr AboutTitle kAboutTitle("Veltrane");

int PanelOf(int32_t index) { return (index - kFirstPointParameter) / kCPNumParams; }
int FieldOf(int32_t index) { return (index - kFirstPointParameter) % kCPNumParams; }

}  // namespace

Editor::Editor(BaseDLL* effect) : WindowEditor<BaseDLL>(effect) { effect->AttachEditorHooks(this); }

bool Editor::open(void* parent) {
    if (!openFrame(parent)) return false;
    const double W = background->getWidth();
    CBitmap *sine, *saw, *square;
    views.Own(sine = new CBitmap(CResourceDescription(kSineImage)));
    views.Own(saw = new CBitmap(CResourceDescription(kSawImage)));
    views.Own(square = new CBitmap(CResourceDescription(kSquareImage)));

    // Every panel gets its point's values now, so one that enters later shows them at once.
    // Panels join the window's controls as their points come (ShowPointCount).
    for (int i = 0; i < kPanels; ++i) {
        const int top = 67 + 470 * i / 6;
        const CRect at(0.5125 * W, top, 0.975 * W, top + 63);
        views.Own(pointPanels[i], new CPParamEdit(at, this, kFirstPointParameter + kCPNumParams * i,
                                                  i, sine, saw, square));
        LoadPanel(i);
    }
    ShowPointCount();

    views.AddControl(graphView, new GraphView(CRect(0.025 * W, 68, 0.4875 * W + 1, 408), this,
                                              kFirstPointParameter, plugin, pointPanels, frame));
    graphView->Update();

    views.AddControl(shapeSelector, new WaveShapeEdit(CRect(0.25 * W, 419, 0.4875 * W, 442), this,
                                                      kInterpShape, sine, saw, square));
    shapeSelector->setValue(plugin->getParameter(kInterpShape));
    views.AddControl(MakeCaption(CRect(0.025 * W, 419, 0.25 * W, 442),
                                 "Interpolation Shape:", kNormalFontSmall, kRightText));

    finishOpen(new Help(CRect(0, 0, W, 454), CRect(W / 3, 254, W - W / 3, 272), Grouper(),
                        kHelpText, kPublisherAboutLines, "Veltrane v1.5 HELP", kAboutTitle.text,
                        kPublisherAboutLineCount, 24, 16, kNormalFontBig));
    return true;
}

void Editor::LoadPanel(int i) {
    for (int k = 0; k < kCPNumParams; ++k) {
        const float u = plugin->getParameter(kFirstPointParameter + kCPNumParams * i + k);
        pointPanels[i]->SetValue(k, DisplayFromParameter(k, u));
    }
}

// The panels in the window follow the point count; one that enters shows its point's values.
void Editor::ShowPointCount() {
    const int n = PointCount(plugin->getParameter(kNumControlPoints));
    for (int i = 0; i < kPanels; ++i) {
        CPParamEdit* panel = pointPanels[i];
        if (n > i) {
            if (!panel->InControlGrouper()) {
                LoadPanel(i);
                panel->AddToControlGrouper(Grouper());
            }
        } else {
            panel->RemoveFromControlGrouper(Grouper());
        }
    }
}

// While open builds the window this does nothing: open loads every value itself.
void Editor::applyParameter(int32_t index, float) {
    if (!opened) return;
    if (index == kNumControlPoints) {
        ShowPointCount();
    } else if (index == kInterpShape) {
        shapeSelector->setValue(plugin->getParameter(kInterpShape));
    } else if (index >= kFirstPointParameter && index < kNumParams) {
        const int k = FieldOf(index);
        pointPanels[PanelOf(index)]->SetValue(k,
                                              DisplayFromParameter(k, plugin->getParameter(index)));
    }
}

void Editor::applyRedraw() {
    if (opened) graphView->Update();
}

// Only marked, whatever the thread: copying the graph's state takes the point lock, and a
// change reaching the effect never waits for it.
void Editor::RedrawGraphView() { requestRedraw(); }

void Editor::SetGraphViewDirty() { RedrawGraphView(); }

// The graph follows the window's own edit at once, so its next mouse move compares against the
// new position.
void Editor::valueChanged(CControl* control) {
    const int32_t tag = control->getTag();
    const float d = control->getValue();
    if (tag == kInterpShape)
        plugin->setParameterAutomated(kInterpShape, d);
    else if (tag >= kFirstPointParameter && tag < kNumParams)
        plugin->setParameterAutomated(tag, UnitValueOf(tag, d));
    else
        return;
    if (opened) graphView->Update();
}

// A field reporting the very number it shows for the effect's value (a click without movement)
// sends that value back unchanged, not its round trip through the display units.
float Editor::UnitValueOf(int32_t tag, float display) {
    const int k = FieldOf(tag);
    const float current = plugin->getParameter(tag);
    return display == DisplayFromParameter(k, current) ? current : ParameterFromDisplay(k, display);
}

}  // namespace Veltrane
}  // namespace QuelvarEffects
