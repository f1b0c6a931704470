// A Veltrane instance built in the test, driven as a host drives it: through the dispatcher,
// with the window open offscreen and the user's mouse fed through our own host's requests. The
// test thread is the window's UI thread. The window's own objects are reachable for checks.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "effects/veltrane/editor.h"
#include "effects/veltrane/graph_view.h"
#include "effects/veltrane/point_panel.h"
#include "effects/veltrane/value_edit.h"
#include "host/editor_view.h"
#include "host/vst_host.h"
#include "platform/vst/offscreen_editor.h"

namespace veltrane_window {

using QuelvarEffects::Veltrane::BaseDLL;
using QuelvarEffects::Veltrane::Editor;

// Window geometry of the 640 x 454 background.
constexpr double kPlotLeft = 37, kPlotTop = 89;  // the plot's (0, 0)
constexpr int kPw = 255, kPh = 298;
inline double PanelTop(int i) { return 67 + 470 * i / 6; }
// The centre of field k's box in panel i (k 0..9).
struct Spot {
    double x, y;
};
Spot FieldCentre(int panel, int k);

constexpr int32_t kLeft = vst::kMouseLeft, kRight = vst::kMouseRight;
constexpr int32_t kShiftKey = vst::kMouseShift, kControlKey = vst::kMouseControl;

class Window {
public:
    explicit Window(int program = 0, bool open = true);
    ~Window();

    BaseDLL& effect() { return *plugin; }
    Editor& editor() { return *static_cast<Editor*>(plugin->getEditor()); }
    quelvar::host::Instance& host() { return *instance; }
    quelvar::host::OffscreenEditor& mouse() { return *view; }

    void idle(int times = 1) { view->idle(times); }
    // A click through the same request as mouse(), with no idle after it: as when a host's
    // event loop takes two of the user's clicks before its next idle, so the second meets
    // the window as the first left it rather than as an idle brought it up to date.
    void ClickWithoutIdle(double x, double y, int32_t buttons);
    bool PanelShown(int i);
    std::string BoxText(int panel, int k);
    // The picture after the last idle; pixel as 0xRRGGBB.
    uint32_t Pixel(int x, int y);
    void Snap();
    void SavePng(const std::string& path);
    // Host events since the last call.
    quelvar::host::HostEvents TakeEvents();

    quelvar::host::Picture picture;

private:
    BaseDLL* plugin;
    std::unique_ptr<quelvar::host::Instance> instance;
    std::unique_ptr<quelvar::host::OffscreenEditor> view;
    size_t seenCalls = 0;
};

constexpr uint32_t kGreen = 0x00FF00, kWhite = 0xFFFFFF, kBlack = 0x000000;

}  // namespace veltrane_window
