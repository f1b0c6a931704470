// Tarnwick's window: six knobs in three columns (transition, transient part, stable part) under
// three stereo level meters (input, transient output, stable output), and the help panel. A new
// knob is a row of kKnobs in editor.cpp (see window_editor.h).
#pragma once

#include <ctime>

#include "effects/tarnwick/tarnwick.h"
#include "framework/gui/window_editor.h"
#include "platform/gui/vstgui.h"

namespace QuelvarEffects {
namespace Tarnwick {

class LevelMeter;

class Editor : public WindowEditor<BaseDLL> {
public:
    // Host's loading thread, with every instance: reads image 128's size, nothing more.
    explicit Editor(BaseDLL* effect);

    // UI thread (effEditOpen): builds the window, every knob showing the effect's value.
    bool open(void* parent) override;
    // UI thread (effEditClose): the effect stops measuring; every view the window made is
    // released.
    void close() override;
    // UI thread, 20 to 60 times a second: feeds the meters the frames queued since the last
    // idle, clears them after 2 seconds without any, then lets the window catch up.
    void idle() override;

    // UI thread, for tests and pictures: the meters while the window is open.
    LevelMeter* Meter(int which) const { return meters[which]; }

private:
    void FeedMeters();
    void SuspendMeters();

    bool metersActive = false;
    std::time_t lastMeterTime = 0;
    LevelMeter* meters[3] = {};  // input, transient, stable
};

}  // namespace Tarnwick
}  // namespace QuelvarEffects
