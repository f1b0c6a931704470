#include "effects/veltrane/editor.h"

#include "effects/veltrane/display_units.h"
#include "effects/veltrane/graph_view.h"
#include "effects/veltrane/point_panel.h"
#include "effects/veltrane/value_edit.h"
#include "framework/gui/about_lines.h"
#include "framework/gui/control_grouper.h"
#include "framework/gui/help.h"
#include "framework/gui/label.h"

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

template <class T>
void Forget(T*& object) {
    if (object) object->forget();
    object = nullptr;
}

int PanelOf(int32_t index) { return (index - kFirstPointParameter) / kCPNumParams; }
int FieldOf(int32_t index) { return (index - kFirstPointParameter) % kCPNumParams; }

}  // namespace

Editor::Editor(BaseDLL* effect) : EffectEditor<BaseDLL>(effect) {
    effect->AttachEditorHooks(this);
    backgroundBitmap = new CBitmap(CResourceDescription(kBackgroundImage));
    sizeTo(*backgroundBitmap);
}

Editor::~Editor() {
    // The effect closes an open window before it goes; this only guards a direct deletion.
    if (frame) close();
    Forget(backgroundBitmap);
}

bool Editor::open(void* parent) {
    if (frame) close();
    AEffGUIEditor::open(parent);
    const double W = backgroundBitmap->getWidth(), H = backgroundBitmap->getHeight();
    frame = new CFrame(CRect(0, 0, W, H), parent, this);
    if (parent && !frame->hasWindow()) {
        close();
        return false;
    }
    frame->setBackground(backgroundBitmap);
    controlGrouper = new ControlGrouper(frame);
    sineBitmap = new CBitmap(CResourceDescription(kSineImage));
    sawBitmap = new CBitmap(CResourceDescription(kSawImage));
    squareBitmap = new CBitmap(CResourceDescription(kSquareImage));

    // Every panel gets its point's values now, so one that enters later shows them at once.
    for (int i = 0; i < kPanels; ++i) {
        const int top = 67 + 470 * i / 6;
        const CRect at(0.5125 * W, top, 0.975 * W, top + 63);
        pointPanels[i] = new CPParamEdit(at, this, kFirstPointParameter + kCPNumParams * i, i,
                                         sineBitmap, sawBitmap, squareBitmap);
        LoadPanel(i);
    }
    ShowPointCount();

    graphView = new GraphView(CRect(0.025 * W, 68, 0.4875 * W + 1, 408), this, kFirstPointParameter,
                              plugin, pointPanels, frame);
    controlGrouper->AddControl(graphView, 0);
    graphView->Update();

    shapeSelector = new WaveShapeEdit(CRect(0.25 * W, 419, 0.4875 * W, 442), this, kInterpShape,
                                      sineBitmap, sawBitmap, squareBitmap);
    controlGrouper->AddControl(shapeSelector, 0);
    shapeSelector->setValue(plugin->getParameter(kInterpShape));

    shapeCaption = new Label(CRect(0.025 * W, 419, 0.25 * W, 442), kRightText);
    shapeCaption->setFont(kNormalFontSmall);
    shapeCaption->setFontColor(kGreyCColor);
    shapeCaption->setBackColor(kBlackCColor);
    shapeCaption->setFrameColor(kBlackCColor);
    shapeCaption->SetText("Interpolation Shape:");
    controlGrouper->AddControl(shapeCaption, 0);

    helpPanel = new Help(CRect(0, 0, W, 454), CRect(W / 3, 254, W - W / 3, 272), controlGrouper,
                         kHelpText, kPublisherAboutLines, "Veltrane v1.5 HELP", kAboutTitle.text,
                         kPublisherAboutLineCount, 24, 16, kNormalFontBig);
    frame->addView(helpPanel);
    helpPanel->remember();  // kept until close takes it out of the frame
    controlGrouper->AddGroupToFrame(0, false);
    built = true;
    return true;
}

void Editor::close() {
    // Reported closed first: from here on no change is applied to the views below.
    built = false;
    AEffGUIEditor::close();
    if (!frame) return;
    if (controlGrouper) {
        controlGrouper->RemoveGroupFromFrame(0);
        controlGrouper->RemoveGroupFromFrame(1);
    }
    if (helpPanel) frame->removeView(helpPanel, true);
    ReleaseViews();
    Forget(frame);
}

// Every view but the frame belongs to the editor here: the groups are out of the frame.
void Editor::ReleaseViews() {
    Forget(helpPanel);
    Forget(shapeSelector);
    Forget(shapeCaption);
    for (CPParamEdit*& panel : pointPanels) Forget(panel);
    Forget(graphView);
    delete controlGrouper;
    controlGrouper = nullptr;
    Forget(sineBitmap);
    Forget(sawBitmap);
    Forget(squareBitmap);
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
                panel->AddToControlGrouper(controlGrouper);
            }
        } else {
            panel->RemoveFromControlGrouper(controlGrouper);
        }
    }
}

void Editor::applyParameter(int32_t index, float) {
    if (!built) return;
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
    if (built) graphView->Update();
}

void Editor::RedrawGraphView() {
    if (onUiThread() && built)
        graphView->Update();
    else
        requestRedraw();
}

void Editor::SetGraphViewDirty() { RedrawGraphView(); }

void Editor::valueChanged(CControl* control) {
    const int32_t tag = control->getTag();
    const float d = control->getValue();
    if (tag == kInterpShape)
        plugin->setParameterAutomated(kInterpShape, d);
    else if (tag >= kFirstPointParameter && tag < kNumParams)
        plugin->setParameterAutomated(tag, UnitValueOf(tag, d));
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
