// The toolkit's redraw cost: a Veltrane-sized window with many labels, redrawn whole (a window
// opening) and with one label changed (the common idle); a small label over a large graph,
// which a redraw of the label draws whole; and the idle with nothing to draw, both offscreen and
// in a real X11 window, where only the X traffic differs (run it with DISPLAY set, e.g. under
// xvfb-run).
#include "platform/gui/vstgui.h"

#include <benchmark/benchmark.h>

#include <cstdio>

// After the toolkit: Xlib's macros would break its names.
#include <X11/Xlib.h>

namespace {

using namespace VSTGUI;

CFrame* windowWithLabels(int count, void* parent = nullptr) {
    CFrame* frame = new CFrame(CRect(0, 0, 640, 454), parent);
    for (int i = 0; i < count; ++i) {
        double x = 10 + (i % 6) * 100, y = 10 + (i / 6) * 20;
        auto* label = new CTextLabel(CRect(x, y, x + 90, y + 16));
        char text[32];
        std::snprintf(text, sizeof text, "%d.%03d Hz", i, i * 7 % 1000);
        label->setText(text);
        label->setFont(kNormalFontVerySmall);
        label->setFontColor(kGreenCColor);
        frame->addView(label);
    }
    frame->idle();
    return frame;
}

void GuiFullRedraw(benchmark::State& state) {
    CFrame* frame = windowWithLabels(96);
    for (auto _ : state) {
        frame->invalid();
        frame->idle();
    }
    frame->forget();
}
BENCHMARK(GuiFullRedraw)->Name("Toolkit/full-redraw-96-labels");

void GuiOneLabel(benchmark::State& state) {
    CFrame* frame = windowWithLabels(96);
    auto* label = static_cast<CTextLabel*>(frame->getView(40));
    int n = 0;
    for (auto _ : state) {
        label->setText(++n % 2 ? "1.5 Hz" : "2.25 Hz");
        frame->idle();
    }
    frame->forget();
}
BENCHMARK(GuiOneLabel)->Name("Toolkit/one-label-idle");

// A plot of many lines and filled shapes, like Veltrane's graph.
struct Plot : CView {
    using CView::CView;
    void draw(CDrawContext* context) override {
        context->setFillColor(kBlackCColor);
        context->drawRect(size, kDrawFilled);
        context->setFrameColor(kGreenCColor);
        context->setFillColor(kWhiteCColor);
        for (int i = 0; i < 200; ++i) {
            const double x = size.left + (i * 37) % static_cast<int>(size.getWidth());
            const double y = size.top + (i * 53) % static_cast<int>(size.getHeight());
            context->drawLine(CPoint(x, size.top), CPoint(size.right - 1 - x / 3, y));
            if (i % 10 == 0) context->drawEllipse(CRect(x, y, x + 9, y + 9), kDrawFilled);
        }
    }
};

void GuiLabelOverPlot(benchmark::State& state) {
    CFrame* frame = new CFrame(CRect(0, 0, 640, 454), nullptr);
    frame->addView(new Plot(CRect(16, 66, 314, 408)));
    auto* label = new CTextLabel(CRect(200, 80, 290, 96));
    label->setFont(kNormalFontVerySmall);
    frame->addView(label);
    frame->idle();
    int n = 0;
    for (auto _ : state) {
        label->setText(++n % 2 ? "1.5 Hz" : "2.25 Hz");
        frame->idle();
    }
    frame->forget();
}
BENCHMARK(GuiLabelOverPlot)->Name("Toolkit/label-over-plot-idle");

void GuiIdleNothingDirty(benchmark::State& state) {
    CFrame* frame = windowWithLabels(96);
    for (auto _ : state) frame->idle();
    frame->forget();
}
BENCHMARK(GuiIdleNothingDirty)->Name("Toolkit/idle-nothing-dirty");

// A host's idle timer on an open window that shows nothing new: what it costs the host's UI
// thread on top of the offscreen idle.
void GuiWindowIdleNothingDirty(benchmark::State& state) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("no X display");
        return;
    }
    ::Window parent =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 640, 454, 0, 0, 0);
    XMapWindow(display, parent);
    XSync(display, False);
    CFrame* frame = windowWithLabels(96, reinterpret_cast<void*>(parent));
    if (!frame->isWindowOpen()) state.SkipWithError("the window did not open");
    for (auto _ : state) frame->idle();
    frame->forget();
    XDestroyWindow(display, parent);
    XCloseDisplay(display);
}
BENCHMARK(GuiWindowIdleNothingDirty)->Name("Toolkit/window-idle-nothing-dirty");

}  // namespace
