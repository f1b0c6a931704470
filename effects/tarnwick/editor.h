// Tarnwick's window: six knobs in three columns (transition, transient part, stable part) under
// three stereo level meters (input, transient output, stable output), and the help panel.
#pragma once

#include <ctime>
#include <memory>

#include "effects/tarnwick/tarnwick.h"
#include "framework/gui/aeff_gui_editor.h"
#include "platform/gui/vstgui.h"

namespace QuelvarEffects {

class ControlGrouper;
class Help;
class Knob;

namespace Tarnwick {

class LevelMeter;

class Editor : public EffectEditor<BaseDLL>, public VSTGUI::CControlListener {
public:
    // Host's loading thread, with every instance: reads image 128's size, nothing more.
    explicit Editor(BaseDLL* effect);
    ~Editor() override;

    // UI thread (effEditOpen): builds the window, every knob showing the effect's value.
    bool open(void* parent) override;
    // UI thread (effEditClose): releases every view the window made.
    void close() override;
    // UI thread, 20 to 60 times a second: feeds the meters the frames queued since the last
    // idle, clears them after 2 seconds without any, then lets the window catch up.
    void idle() override;
    // UI thread: a knob the user turned.
    void valueChanged(VSTGUI::CControl* control) override;

    // UI thread, for tests and pictures: the views while the window is open.
    Knob* KnobFor(int index) const;
    LevelMeter* Meter(int which) const { return meters[which]; }
    Help* HelpPanel() const { return helpPanel; }

protected:
    // UI thread, window open: the knob of `index` shows `value` and its text.
    void applyParameter(int32_t index, float value) override;

private:
    void ReleaseViews();
    void FeedMeters();
    void SuspendMeters();

    bool opened = false;
    bool metersActive = false;
    std::time_t lastMeterTime = 0;
    std::unique_ptr<ControlGrouper> grouper;
    Help* helpPanel = nullptr;
    Knob* knobs[kNumParams] = {};  // by parameter index
    LevelMeter* meters[3] = {};    // input, transient, stable
    VSTGUI::CBitmap* background;
};

}  // namespace Tarnwick
}  // namespace QuelvarEffects
