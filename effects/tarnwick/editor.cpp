#include "effects/tarnwick/editor.h"

#include <cmath>

#include "effects/tarnwick/level_meter.h"
#include "framework/gui/about_lines.h"
#include "framework/gui/control_grouper.h"
#include "framework/gui/help.h"
#include "framework/gui/knob.h"
#include "framework/utilities.h"

namespace QuelvarEffects {
namespace Tarnwick {

using namespace VSTGUI;

namespace {

const char* const helptext[] = {
    "WHAT IS TARNWICK?",
    "",
    "Tarnwick bisects the input according to",
    "the lengths of its component frequencies:",
    "short sounds become the 'transient' part",
    "and long sounds become the 'stable' part.",
    "",
    "Either part can be isolated (the other one",
    "removed), or the two parts can be given",
    "different pan positions for stereo movement.",
    "",
    "It works best with sounds that contain a",
    "mixture of static and transient elements.",
    "",
    "How to control it:",
    "",
    "TRANSIENT PAN / STABLE PAN",
    "Set different pan positions for transient",
    "and stable parts of the sound.",
    "",
    "TRANSIENT LEVEL / STABLE LEVEL",
    "Use these dials to make transient and stable",
    "parts louder or quieter.",
    "",
    "TRANSITION LENGTH",
    "Length of time over which a new attack fades",
    "from transient to stable.  Use this to adjust",
    "the dividing line between transient and stable.",
    "",
    "TRANSITION BIAS",
    "A numerically blunter way of adjusting the",
    "dividing line between transient and stable.",
    "",
    "The meters show the input and both parts.",
    "",
    "",
    "EOF",
};

constexpr AboutTitle kAboutTitle("Tarnwick");

struct KnobPlace {
    int tag;
    int column;  // 0 transition, 1 transient, 2 stable
    bool topRow;
    CColor colour;
    const char* caption;
    const char* unit;
};

// In the order the window creates them.
const KnobPlace kKnobs[] = {
    {kTransitionLength, 0, true, CColor(196, 128, 128), "Transition Length", "sec"},
    {kTransitionBias, 0, false, CColor(196, 128, 128), "Transition Bias", ""},
    {kTransientPan, 1, true, CColor(196, 196, 128), "Transient Pan", ""},
    {kTransientLevel, 1, false, CColor(128, 128, 196), "Transient Level", "Db"},
    {kStablePan, 2, true, CColor(196, 196, 128), "Stable Pan", ""},
    {kStableLevel, 2, false, CColor(128, 128, 196), "Stable Level", "Db"},
};

const char* const kMeterCaptions[3][2] = {
    {"INPUT", "SIGNAL"}, {"TRANSIENT", "OUTPUT"}, {"STABLE", "OUTPUT"}};

// The knob texts: levels in decibels, pans without text.
void KnobText(int index, float value, char text[]) {
    text[0] = '\0';
    switch (index) {
    case kTransientLevel:
    case kStableLevel:
        if (2 * value > 0)
            ftoa(static_cast<float>(20 * std::log10(static_cast<double>(2 * value))), text);
        else
            std::strcpy(text, "  -oo   ");
        break;
    case kTransitionLength: ftoa((1 - value) * (1 - value) * 0.5f, text); break;
    case kTransitionBias: ftoa(2 * value - 1, text); break;
    default: break;
    }
}

}  // namespace

Editor::Editor(BaseDLL* effect)
    : EffectEditor<BaseDLL>(effect), background(new CBitmap(CResourceDescription(128))) {
    sizeTo(*background);
}

// The effect's own members are gone by now (the effect deletes its editor last): only the
// views are released.
Editor::~Editor() {
    if (frame) ReleaseViews();
    background->forget();
}

bool Editor::open(void* parent) {
    if (frame) close();  // our own host may open an offscreen window again without closing
    AEffGUIEditor::open(parent);
    const double W = background->getWidth();
    const int b = static_cast<int>((W - 64) * (1.0 / 3));
    frame = new CFrame(CRect(0, 0, W, background->getHeight()), parent, this);
    frame->setBackground(background);
    grouper = std::make_unique<ControlGrouper>(frame);

    for (const KnobPlace& place : kKnobs) {
        const int left = 16 + place.column * (b + 16);
        const CRect size = place.topRow ? CRect(left, 341 - 2 * b, left + b, 357 - b)
                                        : CRect(left, 373 - b, left + b, 389);
        Knob* knob = new Knob(size, this, place.tag, *frame, background, place.colour,
                              place.caption, place.unit, CPoint(0, 0), CPoint(0, 0));
        knobs[place.tag] = knob;
        grouper->AddControl(knob, 0);
    }
    for (int m = 0; m < 3; ++m) {
        const int left = ((8 * m + 1) * b) / 8 + 16 * (m + 1);
        meters[m] = new LevelMeter(CRect(left, 48, left + (3 * b) / 4, 325 - 2 * b), this, frame,
                                   kMeterCaptions[m][0], kMeterCaptions[m][1]);
        grouper->AddControl(meters[m], 0);
    }

    helpPanel = new Help(CRect(0, 0, W, 420), CRect(0.2 * W, 260, W - 0.2 * W, 278), grouper.get(),
                         helptext, kSplitAboutLines, "Tarnwick v1.5 HELP", kAboutTitle.text,
                         kSplitAboutLineCount, 23, 16, kNormalFontBig);
    frame->addView(helpPanel);
    grouper->AddGroupToFrame(0, false);

    for (int index = 0; index < kNumParams; ++index)
        applyParameter(index, plugin->getParameter(index));

    // Frames and suspends from before this window existed do not concern its new meters.
    PartLevels stale;
    while (plugin->Meters().Pop(stale)) {}
    plugin->Meters().TakeSuspend();
    opened = true;
    plugin->Meters().SetWanted(true);
    return true;
}

void Editor::close() {
    plugin->Meters().SetWanted(false);
    AEffGUIEditor::close();
    ReleaseViews();
}

void Editor::ReleaseViews() {
    opened = false;
    if (grouper) {
        // Out of the frame whether the help panel has them or not, so the views are released
        // here once, by us.
        grouper->RemoveGroupFromFrame(0);
        grouper->RemoveGroupFromFrame(1);
    }
    for (Knob*& knob : knobs) {
        if (knob) knob->forget();
        knob = nullptr;
    }
    for (LevelMeter*& meter : meters) {
        if (meter) meter->forget();
        meter = nullptr;
    }
    grouper.reset();
    helpPanel = nullptr;
    if (frame) frame->forget();
    frame = nullptr;
}

void Editor::idle() {
    if (frame) FeedMeters();
    if (metersActive && std::time(nullptr) >= lastMeterTime + 2) {
        if (opened) SuspendMeters();
        metersActive = false;
    }
    AEffGUIEditor::idle();
    plugin->Meters().SetWanted(opened && helpPanel && !helpPanel->isOpen());
}

// Every queued frame in order, so the meters fall and glow frame by frame as they would fed
// from the audio thread. While the help panel covers them they take nothing.
void Editor::FeedMeters() {
    LevelMeterFeed& feed = plugin->Meters();
    const bool shown = opened && !helpPanel->isOpen();
    PartLevels levels;
    while (feed.Pop(levels)) {
        if (!shown) continue;
        meters[0]->setValue(levels.input[0], levels.input[1]);
        meters[1]->setValue(levels.transient[0], levels.transient[1]);
        meters[2]->setValue(levels.stable[0], levels.stable[1]);
        lastMeterTime = std::time(nullptr);
        metersActive = true;
    }
    if (feed.TakeSuspend()) {
        if (opened) SuspendMeters();
        metersActive = false;
    }
}

void Editor::SuspendMeters() {
    for (LevelMeter* meter : meters)
        if (meter) meter->suspend();
}

void Editor::applyParameter(int32_t index, float value) {
    if (!frame || index < 0 || index >= kNumParams || !knobs[index]) return;
    char text[Knob::kTextSize];
    KnobText(index, value, text);
    knobs[index]->setValue(value, text);
    if (opened) knobs[index]->invalid();
}

void Editor::valueChanged(CControl* control) {
    const int32_t tag = control->getTag();
    if (tag >= 0 && tag < kNumParams) plugin->setParameterAutomated(tag, control->getValue());
}

Knob* Editor::KnobFor(int index) const {
    return index >= 0 && index < kNumParams ? knobs[index] : nullptr;
}

}  // namespace Tarnwick
}  // namespace QuelvarEffects
