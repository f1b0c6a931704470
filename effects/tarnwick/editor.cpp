#include "effects/tarnwick/editor.h"

#include <cmath>

#include "effects/tarnwick/level_meter.h"
#include "framework/gui/about_lines.h"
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

const char* const kMeterCaptions[3][2] = {
    {"INPUT", "SIGNAL"}, {"TRANSIENT", "OUTPUT"}, {"STABLE", "OUTPUT"}};

// The knob texts: levels in decibels, the transition in seconds and as a bias; the pans show
// none.
void DecibelText(int, float value, char* text) {
    if (2 * value > 0)
        ftoa(static_cast<float>(20 * std::log10(static_cast<double>(2 * value))), text);
    else
        std::strcpy(text, "  -oo   ");
}
void LengthText(int, float value, char* text) { ftoa((1 - value) * (1 - value) * 0.5f, text); }
void BiasText(int, float value, char* text) { ftoa(2 * value - 1, text); }

// Row 0 the upper knobs, row 1 the lower; column 0 the transition, 1 the transient part, 2 the
// stable part. In the order the window creates them.
constexpr KnobSpec kKnobs[] = {
    {kTransitionLength, 0, 0, CColor(196, 128, 128), "Transition Length", "sec", LengthText},
    {kTransitionBias, 1, 0, CColor(196, 128, 128), "Transition Bias", "", BiasText},
    {kTransientPan, 0, 1, CColor(196, 196, 128), "Transient Pan", "", nullptr},
    {kTransientLevel, 1, 1, CColor(128, 128, 196), "Transient Level", "Db", DecibelText},
    {kStablePan, 0, 2, CColor(196, 196, 128), "Stable Pan", "", nullptr},
    {kStableLevel, 1, 2, CColor(128, 128, 196), "Stable Level", "Db", DecibelText},
};

}  // namespace

Editor::Editor(BaseDLL* effect) : WindowEditor<BaseDLL>(effect) {}

bool Editor::open(void* parent) {
    if (!openFrame(parent)) return false;
    const double W = background->getWidth();
    const int b = static_cast<int>((W - 64) * (1.0 / 3));

    // Columns b wide, 16 apart; each knob a 16-pixel caption band over its dial.
    const KnobRow rows[] = {
        {16, b + 16.0, double(b), 341.0 - 2 * b, 357.0 - b},
        {16, b + 16.0, double(b), 373.0 - b, 389},
    };
    knobs.Make(kKnobs, rows, views, this, *frame, background);
    // Each meter stands centred over its knob column.
    for (int m = 0; m < 3; ++m) {
        const int left = ((8 * m + 1) * b) / 8 + 16 * (m + 1);
        views.AddControl(
            meters[m], new LevelMeter(CRect(left, 48, left + (3 * b) / 4, 325 - 2 * b), this, frame,
                                      kMeterCaptions[m][0], kMeterCaptions[m][1]));
    }

    finishOpen(new Help(CRect(0, 0, W, 420), CRect(0.2 * W, 260, W - 0.2 * W, 278), Grouper(),
                        helptext, kSplitAboutLines, "Tarnwick v1.5 HELP", kAboutTitle.text,
                        kSplitAboutLineCount, 23, 16, kNormalFontBig));

    // Frames and suspends from before this window existed do not concern its new meters.
    PartLevels stale;
    while (plugin->Meters().Pop(stale)) {}
    plugin->Meters().TakeSuspend();
    plugin->Meters().SetWanted(true);
    return true;
}

void Editor::close() {
    plugin->Meters().SetWanted(false);
    WindowEditor<BaseDLL>::close();
}

void Editor::idle() {
    if (frame) FeedMeters();
    if (metersActive && std::time(nullptr) >= lastMeterTime + 2) {
        if (opened) SuspendMeters();
        metersActive = false;
    }
    AEffGUIEditor::idle();
    plugin->Meters().SetWanted(opened && HelpPanel() && !HelpPanel()->isOpen());
}

// Every queued frame in order, so the meters fall and glow frame by frame as they would fed
// from the audio thread. While the help panel covers them they take nothing.
void Editor::FeedMeters() {
    LevelMeterFeed& feed = plugin->Meters();
    const bool shown = opened && !HelpPanel()->isOpen();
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

}  // namespace Tarnwick
}  // namespace QuelvarEffects
