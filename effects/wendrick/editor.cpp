#include "effects/wendrick/editor.h"

#include "effects/wendrick/graph_view.h"
#include "effects/wendrick/help_text.h"
#include "effects/wendrick/wendrick.h"
#include "framework/gui/about_lines.h"
#include "framework/gui/control_grouper.h"
#include "framework/gui/db_label.h"
#include "framework/gui/help.h"
#include "framework/gui/knob.h"
#include "framework/gui/label.h"
#include "framework/gui/live_log.h"
#include "framework/gui/level_controls.h"
#include "framework/utilities.h"

namespace QuelvarEffects {
namespace Wendrick {

using VSTGUI::CColor;
using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace {

constexpr AboutTitle kAboutTitle("Wendrick");

constexpr int kBackgroundId = 128;
constexpr int kSliderBackId = 129;
constexpr int kSliderHandleId = 130;

struct KnobSpec {
    unsigned char r, g, b;
    const char* caption;
    const char* unit;
};

// Tags 1 to 6.
constexpr KnobSpec kKnobs[6] = {
    {196, 128, 128, "Grooves", ""},    {196, 128, 196, "Range", "s/ tones"},
    {128, 128, 196, "Speed", "Hz"},    {128, 196, 196, "pitch bias", ""},
    {128, 196, 128, "vol bias", ""},   {196, 196, 128, "loudest pitch", "%"},
};

// The knob's text for a value: the host's display text, except that Range shows whole
// semitones where the host shows one decimal.
void KnobText(int index, float v, char text[20]) {
    switch (index) {
    case kNumGrooves:
        itoa(GrooveCountOf(v), text);
        break;
    case kRange:
        itoa(static_cast<int>(48.0f * v), text);
        break;
    case kSpeed:
        ftoa((v >= 0.5f ? 1.0f : -1.0f) * SpeedHz(v), text);
        break;
    case kPitchBias:
    case kVolumeBias:
        ftoa(2.0f * v - 1.0f, text);
        break;
    case kLoudestPitch:
        itoa(static_cast<int>(80.0f * v + 10.0f), text);
        break;
    default:
        text[0] = 0;
    }
}

// Where everything sits for a background W pixels wide.
struct Layout {
    explicit Layout(double width);

    int a, b;      // pitch of the top and bottom knob rows
    int qa, qb;    // a quarter of each
    int F;         // left edge of the knob area, right of the sliders and their scale
    int R;         // top of the bottom knob row
    int g;         // height of the bottom knob row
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
    : EffectEditor<BaseDLL>(effect),
      background(new VSTGUI::CBitmap(VSTGUI::CResourceDescription(kBackgroundId))) {
    rect.top = 0;
    rect.left = 0;
    rect.bottom = static_cast<int16_t>(background->getHeight());
    rect.right = static_cast<int16_t>(background->getWidth());
}

Editor::~Editor() {
    close();
    background->forget();
}

bool Editor::open(void* parentWindow) {
    if (frame) close();  // a host that opens twice gets one window
    // An empty background gives no layout: every column would be negative.
    const double W = background->getWidth();
    const double H = background->getHeight();
    if (W <= 0 || H <= 0) return false;
    if (!AEffGUIEditor::open(parentWindow)) return false;
    const Layout l(W);
    const int a = l.a, b = l.b, F = l.F, R = l.R, g = l.g;

    if (!sliderBack) sliderBack = new VSTGUI::CBitmap(VSTGUI::CResourceDescription(kSliderBackId));
    if (!sliderHandle) sliderHandle = new VSTGUI::CBitmap(VSTGUI::CResourceDescription(kSliderHandleId));
    frame = new VSTGUI::CFrame(CRect(0, 0, W, H), parentWindow, this);
    frame->setBackground(background);
    delete grouper;
    grouper = new ControlGrouper(frame);

    // No window of ours makes a log; write only when one exists.
    if (Log.log) Log << "Created Log" << LogMsg(0);

    renderMenu = MakeRenderLevelMenu(Corners(2 * a + F, R + g / 2, 3 * a + F - 12, R + (3 * g) / 4), this,
                                     kRenderLevel, plugin->getParameter(kRenderLevel));
    grouper->AddControl(renderMenu, 0);
    renderLabel = MakeCaption(Corners(2 * a + F, R + g / 4, 3 * a + F - 12, R + g / 2), "Render Level",
                            VSTGUI::kNormalFontSmall);
    grouper->AddControl(renderLabel, 0);

    const CRect knobRects[6] = {
        Corners(F, 48, F + a - 12, a + l.qa + 36),         Corners(F + a, 48, F + 2 * a - 12, a + l.qa + 36),
        Corners(F + 2 * a, 48, F + 3 * a - 12, a + l.qa + 36), Corners(F, R, F + b - 12, R + g),
        Corners(F + b, R, F + 2 * b - 12, R + g),          Corners(F + 2 * b, R, F + 3 * b - 12, R + g),
    };
    for (int k = 0; k < 6; ++k) {
        const KnobSpec& spec = kKnobs[k];
        CRect size = knobRects[k];
        CColor colour(spec.r, spec.g, spec.b, 255);
        knobs[k] = new Knob(size, this, k + 1, *frame, background, colour, spec.caption, spec.unit,
                            CPoint(0, 0), CPoint(0, 0));
        grouper->AddControl(knobs[k], 0);
    }

    drySlider = MakeLevelSlider(Corners(12, 58, 28, R + g), this, kDryOut, sliderHandle, sliderBack);
    wetSlider = MakeLevelSlider(Corners(F - 28, 58, F - 12, R + g), this, kWetOut, sliderHandle, sliderBack);
    grouper->AddControl(drySlider, 0);
    grouper->AddControl(wetSlider, 0);
    dryLabel = MakeCaption(Corners(12, 48, 27, 57), "dry", VSTGUI::kNormalFontVerySmall);
    wetLabel = MakeCaption(Corners(F - 28, 48, F - 13, 57), "wet", VSTGUI::kNormalFontVerySmall);
    grouper->AddControl(dryLabel, 0);
    grouper->AddControl(wetLabel, 0);
    CRect scale = Corners(28, 48, F - 29, R + g - 1);
    dbScale = new DBLabel(scale, VSTGUI::kBlackCColor, VSTGUI::kGreyCColor, 1.2f);
    grouper->AddControl(dbScale, 0);

    graphView = new GraphView(Corners(3 * a + F, 47, W - 12, R + g), plugin, frame);
    grouper->AddControl(graphView, 0);

    const double support = W * 0.3333333333333333;
    helpPanel = new Help(CRect(0, 0, W, 284), CRect(support, 244, W - support, 262), grouper, helptext,
                         kAboutLines, "Wendrick v1.5 HELP", kAboutTitle.text, kAboutLineCount, 14, 16,
                         VSTGUI::kNormalFontBig);
    frame->addView(helpPanel);
    grouper->AddGroupToFrame(0, false);

    for (int index = 1; index < 9; ++index) applyParameter(index, plugin->getParameter(index));
    opened = true;
    return true;
}

void Editor::close() {
    opened = false;
    AEffGUIEditor::close();
    if (frame) {
        // While the help panel is open the controls are out of the frame: put them back so
        // that releasing the frame releases them too.
        if (grouper) grouper->AddGroupToFrame(0, false);
        frame->forget();
        frame = nullptr;
    }
    // The grouper points at the released controls; nothing may reach them through it.
    delete grouper;
    grouper = nullptr;
    clearViews();
    if (sliderBack) sliderBack->forget();
    if (sliderHandle) sliderHandle->forget();
    sliderBack = sliderHandle = nullptr;
}

void Editor::clearViews() {
    helpPanel = nullptr;
    renderMenu = nullptr;
    renderLabel = nullptr;
    for (Knob*& knob : knobs) knob = nullptr;
    drySlider = wetSlider = nullptr;
    dryLabel = wetLabel = nullptr;
    dbScale = nullptr;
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
    } else if (index == kDryOut || index == kWetOut) {
        VSTGUI::CVerticalSlider* slider = index == kDryOut ? drySlider : wetSlider;
        if (slider) {
            slider->setValue(value);
            if (opened) slider->invalid();
        }
    } else if (index == kRenderLevel) {
        if (renderMenu) {
            renderMenu->setCurrent(RenderLevelEntry(value));
            if (opened) renderMenu->invalid();
        }
    }
}

void Editor::valueChanged(VSTGUI::CControl* control) {
    const int tag = control->getTag();
    if (tag == kRenderLevel) {
        if (control->isTypeOf("COptionMenu")) {
            const int entry = static_cast<VSTGUI::COptionMenu*>(control)->getCurrentIndex();
            plugin->setParameterAutomated(tag, RenderLevelValue(entry));
        }
    } else if (tag > kRenderLevel && tag < kNumParams) {
        plugin->setParameterAutomated(tag, control->getValue());
    }
}

}  // namespace Wendrick
}  // namespace QuelvarEffects
