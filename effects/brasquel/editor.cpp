#include "effects/brasquel/editor.h"

#include <cmath>
#include <cstring>

#include "framework/gui/about_lines.h"
#include "framework/gui/control_grouper.h"
#include "framework/gui/help.h"
#include "framework/gui/knob.h"
#include "framework/utilities.h"

namespace QuelvarEffects {
namespace Brasquel {

using namespace VSTGUI;

namespace {

const char* const helptext[] = {
    "WHAT IS BRASQUEL?",
    "",
    "Brasquel applies a convolution",
    "matrix to the spectrum of the",
    "input.  This bends the sound",
    "along the continuum between",
    "pure sine tones and pure noise.",
    "",
    "It works best with sounds that",
    "are not already at an extreme",
    "of that continuum.",
    "",
    "How to control it:",
    "",
    "DEPTH",
    "Positive matrix depths increase",
    "the 'noise' element.  Negative",
    "depths decrease noise.",
    "",
    "WIDTH",
    "The width of the matrix controls",
    "the range of frequencies that are",
    "affected by each other.",
    "",
    "",
    "",
    "EOF",
};

constexpr AboutTitle kAboutTitle("Brasquel");

}  // namespace

Graph::Graph(const CRect& size, BaseDLL* effect)
    : CControl(size, nullptr, 0, nullptr), effect(effect) {}

bool Graph::isTypeOf(const char* name) const {
    return std::strcmp(name, "Graph") == 0 || CControl::isTypeOf(name);
}

CBaseObject* Graph::newCopy() const { return new Graph(*this); }

void Graph::draw(CDrawContext* context) {
    const CRect& size = getViewSize();
    const double L = size.left, T = size.top, R = size.right, B = size.bottom;
    context->setFillColor(kBlackCColor);
    context->setFrameColor(kBlackCColor);
    context->drawRect(size, kDrawFilledAndStroked);

    context->setFillColor(kGreenCColor);
    context->setFontColor(kGreenCColor);
    context->setFont(kNormalFontVerySmall);
    context->drawString("Spectral convolution matrix", CRect(L, T, R, T + 10), kLeftText, true);

    const int wd = static_cast<int>(R - L);
    const int hh = static_cast<int>(B - T - 10) / 2;
    const double y0 = T + 10 + hh;
    const float width = effect->getParameter(kWidth);
    const float depth = effect->getParameter(kDepth);
    const int k = static_cast<int>(static_cast<float>(wd / 2) * width);
    const int a = -static_cast<int>(static_cast<float>(hh) * (2 * depth - 1));

    context->moveTo(CPoint(L, y0));
    context->setFrameColor(kGreenCColor);
    for (int x = 0; x < wd; ++x) {
        const int d = x - wd / 2;
        int dy = 0;
        if (ABS(d) > k)
            dy = 0;
        else if (k == 0)
            dy = a;
        else
            dy = static_cast<int>(
                (std::cos(static_cast<float>(ABS(d)) * (1.0f / k) * 3.1415927f) + 1.0f) * 0.5f *
                static_cast<float>(a));
        context->lineTo(CPoint(L + x, y0 + dy));
    }
    setDirty(false);
}

Editor::Editor(BaseDLL* effect)
    : EffectEditor<BaseDLL>(effect), background(new CBitmap(CResourceDescription(128))) {
    sizeTo(*background);
}

Editor::~Editor() {
    if (frame) close();
    background->forget();
}

bool Editor::open(void* parent) {
    if (frame) close();  // our own host may open an offscreen window again without closing
    AEffGUIEditor::open(parent);
    const double W = background->getWidth();
    const int c = static_cast<int>((W - 48) * 0.5);
    frame = new CFrame(CRect(0, 0, W, background->getHeight()), parent, this);
    frame->setBackground(background);
    grouper = std::make_unique<ControlGrouper>(frame);

    depthKnob = new Knob(CRect(16, 188 - c, 16 + c, 204), this, kDepth, *frame, background,
                         CColor(128, 128, 196), "Depth", "%", CPoint(0, 0), CPoint(0, 0));
    grouper->AddControl(depthKnob, 0);
    widthKnob = new Knob(CRect(32 + c, 188 - c, 32 + 2 * c, 204), this, kWidth, *frame, background,
                         CColor(196, 128, 128), "Width", "bands", CPoint(0, 0), CPoint(0, 0));
    grouper->AddControl(widthKnob, 0);
    graph = new Graph(CRect(16, 40, W - 16, 172 - c), plugin);
    grouper->AddControl(graph, 0);

    helpPanel = new Help(CRect(0, 0, W, 240), CRect(0.2 * W, 210, W - 0.2 * W, 228), grouper.get(),
                         helptext, kSplitAboutLines, "Brasquel v1.5 HELP", kAboutTitle.text,
                         kSplitAboutLineCount, 12, 12, kNormalFontSmall);
    frame->addView(helpPanel);
    grouper->AddGroupToFrame(0, false);

    applyParameter(kWidth, plugin->getParameter(kWidth));
    applyParameter(kDepth, plugin->getParameter(kDepth));
    opened = true;
    return true;
}

void Editor::close() {
    opened = false;
    AEffGUIEditor::close();
    if (grouper) {
        // Out of the frame whether the help panel has them or not, so the views are released
        // here once, by us.
        grouper->RemoveGroupFromFrame(0);
        grouper->RemoveGroupFromFrame(1);
    }
    if (depthKnob) depthKnob->forget();
    if (widthKnob) widthKnob->forget();
    if (graph) graph->forget();
    depthKnob = widthKnob = nullptr;
    graph = nullptr;
    grouper.reset();
    helpPanel = nullptr;
    if (frame) frame->forget();
    frame = nullptr;
}

void Editor::applyParameter(int32_t index, float value) {
    if (!frame) return;
    Knob* knob = nullptr;
    char text[Knob::kTextSize];
    if (index == kDepth) {
        knob = depthKnob;
        itoa(static_cast<int>((2.0f * value - 1.0f) * 100.0f), text);
    } else if (index == kWidth) {
        knob = widthKnob;
        itoa(static_cast<int>((value * value) * (value * value) * 1022.0f) + 2, text);
    }
    if (!knob) return;
    knob->setValue(value, text);
    if (opened) {
        knob->invalid();
        graph->invalid();
    }
}

void Editor::valueChanged(CControl* control) {
    const int32_t tag = control->getTag();
    if (tag == kDepth || tag == kWidth) plugin->setParameterAutomated(tag, control->getValue());
}

}  // namespace Brasquel
}  // namespace QuelvarEffects
