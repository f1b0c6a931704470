#pragma once
// A view with a value. The value is kept within min..max (default 0..1) by setValue, which
// marks the control dirty only when the value changes. The `value` field itself is what
// getValue returns, unclamped: a control may store a value outside its range there on purpose.
#include "platform/gui/view.h"

#include <cstdint>
#include <vector>

namespace VSTGUI {

class CControl;
class VSTGUIEditorInterface;

// Receives the changes a user makes to a control.
class CControlListener {
public:
    virtual ~CControlListener() = default;
    // Called on the UI thread after the user changed the control's value.
    virtual void valueChanged(CControl* control) = 0;
    // Called on the UI thread when a user gesture on the control begins and ends.
    virtual void controlBeginEdit(CControl*) {}
    virtual void controlEndEdit(CControl*) {}
};

class CControl : public CView {
public:
    CControl(const CRect& size, CControlListener* listener = nullptr, int32_t tag = 0,
             CBitmap* background = nullptr);
    CControl(const CControl&) = default;

    // UI thread (editors apply other threads' values at idle): stores the value within
    // min..max and sets the dirty mark when it changed.
    virtual void setValue(float v);
    virtual float getValue() const { return value; }
    virtual void setMin(float v) { vmin = v; }
    virtual float getMin() const { return vmin; }
    virtual void setMax(float v) { vmax = v; }
    virtual float getMax() const { return vmax; }
    // Any thread: marks the control dirty.
    virtual void bounceValue();

    void setTag(int32_t t) { tag = t; }
    int32_t getTag() const { return tag; }
    void setListener(CControlListener* l) { listener = l; }
    CControlListener* getListener() const { return listener; }

    // UI thread, from the control's own mouse handling: tell the listener, and for a gesture
    // the frame's editor (beginEdit/endEdit with the tag), that the user is editing.
    // One gesture is one edit per parameter: beginEdit for a tag already begun sends nothing
    // again, and endEdit ends every tag the gesture began (a control that edits several
    // parameters sets its tag before each) and sends nothing when none was begun. The end goes
    // to the editor the begin went to, also when the control has left the frame meanwhile.
    virtual void valueChanged();
    virtual void beginEdit();
    virtual void endEdit();
    bool isEditing() const { return !editTags.empty(); }

    // UI thread: a gesture cut short (the control left the frame holding the mouse) ends its
    // edit. Controls with drag state of their own clear it too.
    CMouseEventResult onMouseCancel() override;

    bool isTypeOf(const char* name) const override;
    CBaseObject* newCopy() const override { return new CControl(*this); }

protected:
    float value = 0;
    float vmin = 0;
    float vmax = 1;
    int32_t tag;
    CControlListener* listener;

private:
    std::vector<int32_t> editTags;  // begun in this gesture, in order
    std::vector<int32_t> ending;    // taken from editTags by endEdit, not yet ended
    VSTGUIEditorInterface* editTarget = nullptr;
};

}  // namespace VSTGUI

using VSTGUI::CControlListener;
