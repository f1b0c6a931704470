// The editor base of all five windows: the frame on background image 128, the views the window
// makes (kept and released together, see window_views.h), its knobs (a table, see
// knob_table.h) and the help and about panel over its controls.
//
// Where a new control goes:
// - a knob: one KnobSpec row in the window's knob table (tag, row, column, colour, caption,
//   unit, value text); its place comes from the window's KnobRow list, which the window lays
//   out from the background's size. Nothing else: the base makes it, shows the effect's values
//   on it, reports the user's turns to the effect and releases it.
// - any other view: made in the window's open between openFrame and finishOpen, through
//   views.AddControl (shown with the controls, hidden by the help panel) or views.Own (kept but
//   placed by the window), with the window's pointer as the slot that the release clears. The
//   window shows its values in applyParameter; close releases it with the rest.
//
// A window's open: openFrame(parent), its controls and views, knobs.Make(...), then
// finishOpen(new Help(...)), which shows every parameter's value and marks the window open.
#pragma once

#include "framework/gui/aeff_gui_editor.h"
#include "framework/gui/help.h"
#include "framework/gui/knob_table.h"
#include "framework/gui/window_views.h"
#include "platform/gui/vstgui.h"

namespace QuelvarEffects {

template <class Effect>
class WindowEditor : public EffectEditor<Effect>, public VSTGUI::CControlListener {
public:
    // UI thread (effEditClose, or an open that finds a window): every view and image the window
    // made is released, and the frame with them.
    void close() override { releaseWindow(); }

    // UI thread, from a control the user moved: the value goes to the parameter of its tag.
    void valueChanged(VSTGUI::CControl* control) override {
        const int32_t tag = control->getTag();
        if (tag >= 0 && tag < this->plugin->getNumParams())
            this->plugin->setParameterAutomated(tag, control->getValue());
    }

    // UI thread, for tests and pictures: null while the window is closed.
    Knob* KnobFor(int tag) const { return knobs.Find(tag); }
    Help* HelpPanel() const { return views.HelpPanel(); }
    ControlGrouper* Grouper() const { return views.Grouper(); }

protected:
    static constexpr int kBackgroundId = 128;

    // Host's loading thread, with every instance: reads the background's size; opens no
    // display.
    explicit WindowEditor(Effect* effect)
        : EffectEditor<Effect>(effect),
          background(new VSTGUI::CBitmap(VSTGUI::CResourceDescription(kBackgroundId))) {
        this->sizeTo(*background);
    }

    // The effect's destructor, after the window was closed: a window still open is released
    // without a derived close, which may read the effect.
    ~WindowEditor() override {
        if (this->frame) {
            opened = false;
            vst::AEffGUIEditor::close();
            views.Release(WindowViews::kLeaveSlots);  // a derived window's pointers are gone
            this->frame = nullptr;
        }
        background->forget();
    }

    // UI thread, first in open: the frame on the background, with an empty grouper. False
    // (nothing left open) when the background cannot give a layout (no image or an empty one),
    // or a parent was given but no window could be made in it.
    bool openFrame(void* parentWindow) {
        if (this->frame) close();  // a host that opens twice gets one window
        const double W = background->getWidth();
        const double H = background->getHeight();
        if (W <= 0 || H <= 0) return false;
        if (!vst::AEffGUIEditor::open(parentWindow)) return false;
        this->frame = new VSTGUI::CFrame(VSTGUI::CRect(0, 0, W, H), parentWindow, this);
        views.Begin(this->frame);
        if (parentWindow && !this->frame->hasWindow()) {
            close();
            return false;
        }
        this->frame->setBackground(background);
        return true;
    }

    // UI thread, last in open: the help panel over the window, every parameter's value on its
    // control, and the window marked open.
    void finishOpen(Help* helpPanel) {
        views.AddHelpAndShow(helpPanel);
        for (int32_t index = 0; index < this->plugin->getNumParams(); ++index)
            this->applyParameter(index, this->plugin->getParameter(index));
        opened = true;
    }

    // UI thread, window open: the knob of `index`, if any, shows `value`. A window with other
    // controls overrides this and shows their values where showKnob answers false.
    void applyParameter(int32_t index, float value) override { showKnob(index, value); }
    // UI thread: true when a knob showed the value; once the window is open the knob and what
    // redrawFor names are redrawn.
    bool showKnob(int32_t index, float value) {
        if (!knobs.Show(index, value, opened)) return false;
        if (opened) redrawFor(index);
        return true;
    }
    // UI thread, window open, after a knob took a new value of parameter `tag`: a window
    // redraws here the views it draws from that parameter (its graphs).
    virtual void redrawFor(int32_t /*tag*/) {}

    // False while open builds the window and after close: views are then not redrawn.
    bool opened = false;
    VSTGUI::CBitmap* background;
    KnobTable knobs;
    WindowViews views;

private:
    void releaseWindow() {
        opened = false;
        vst::AEffGUIEditor::close();
        views.Release();
        this->frame = nullptr;
    }
};

}  // namespace QuelvarEffects
