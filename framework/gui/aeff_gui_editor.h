// The editor base every effect's Editor derives from: a toolkit frame inside the host's window,
// and the one road by which parameter changes reach that window.
//
// Threads. The host calls open, idle and close (and our own host its offscreen requests) from
// its UI thread; those calls, the mouse handling they run and their drawing are the only place
// views are touched. setParameter comes from any thread: made inside one of those calls on the
// thread making it (a control's own edit, during idle) with the window open, it reaches
// applyParameter at once; anywhere else, on any thread (a host's GUI thread between idles
// included), it is only marked, and the next idle hands applyParameter the effect's value as it
// is then (a user's edit in between is newer than the change that was marked). An Editor
// therefore touches its views only inside applyParameter, applyRedraw, open, close, idle and
// its listener callbacks, never elsewhere.
//
// Writing an Editor: derive from EffectEditor<BaseDLL> (a typed handle to the effect), set
// `rect` from image 128 in the constructor (read its size, decode nothing, open no display),
// build `frame` in open after calling AEffGUIEditor::open, release it in close after calling
// AEffGUIEditor::close, and show parameter values in applyParameter.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/gui/parameter_bridge.h"
#include "platform/gui/frame.h"
#include "platform/vst/audio_effect.h"
#include "platform/vst/editor.h"

namespace vst {

class AEffGUIEditor : public AEffEditor, public VSTGUI::VSTGUIEditorInterface {
public:
    // Host's loading thread, with every instance (a scan makes hundreds): registers with the
    // effect; opens no display and decodes no image.
    explicit AEffGUIEditor(AudioEffect* owner);
    // The effect's destructor, after the window was closed; releases a frame a close left.
    ~AEffGUIEditor() override;

    // UI thread, open or closed: `rect`; while a constructor left it empty, image 128's size.
    bool getRect(ERect** out) override;
    // UI thread: a derived open calls this first (it drops values stored while closed), then
    // builds `frame` on `parent`.
    bool open(void* parent) override;
    // UI thread: a derived close calls this first, then releases its views and the frame.
    // An edit still open (a drag under way) ends here: the host gets its endEdit.
    void close() override;
    // UI thread, 20 to 60 times a second: pending parameter values (applyParameter), a
    // requested redraw (applyRedraw), then the frame draws what changed and reads its events.
    void idle() override;
    // Any thread: see the top of this file. Editors override applyParameter instead.
    void setParameter(int32_t index, float value) final;
    // UI thread: whether the frame has a real window (false for a bogus parent).
    bool hasWindow() const override;
    // UI thread: the gesture the abandoned call was handling is cancelled, and every edit the
    // window began ends with the host.
    void callLeftByAJump() override;
    // UI thread: our own host's offscreen driving (platform/vst/offscreen_editor.h).
    intptr_t offscreenRequest(intptr_t request, void* data) override;

    // UI thread, from a control's gesture through the frame: the host's begin and end of an
    // edit of parameter `index` (audioMasterBeginEdit / audioMasterEndEdit). The host sees
    // each edit opened once and closed once: a begin of an index already open and an end of
    // one not open are not passed on.
    void beginEdit(int32_t index) override;
    void endEdit(int32_t index) override;

    // Any thread: the window redraws (applyRedraw) at the next idle.
    void requestRedraw() { bridge.requestRedraw(); }

    VSTGUI::CFrame* getFrame() const { return frame; }
    AudioEffect* getEffect() const { return effect; }

protected:
    // UI thread, window open (frame set): show the effect's new value of parameter `index`.
    virtual void applyParameter(int32_t /*index*/, float /*value*/) {}
    // UI thread, window open, after requestRedraw: by default the whole frame is redrawn.
    virtual void applyRedraw();
    // Host's loading thread, from a derived constructor (and getRect): the window takes the
    // background image's size.
    void sizeTo(const VSTGUI::CBitmap& background);

    VSTGUI::CFrame* frame = nullptr;
    ERect rect{};

private:
    QuelvarEffects::ParameterBridge bridge;
    std::vector<int32_t> openEdits;  // UI thread: indices begun and not yet ended, in order
};

}  // namespace vst

namespace QuelvarEffects {

// An editor with a typed handle to its own effect: BaseDLLEdit passes itself, which converts to
// the effect class without a cast.
template <class Effect>
class EffectEditor : public vst::AEffGUIEditor {
public:
    explicit EffectEditor(Effect* owner) : AEffGUIEditor(owner), plugin(owner) {}

protected:
    Effect* const plugin;
};

}  // namespace QuelvarEffects
