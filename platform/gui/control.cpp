#include "platform/gui/control.h"

#include "platform/gui/frame.h"

#include <algorithm>
#include <cstring>

namespace VSTGUI {

CControl::CControl(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background)
    : CView(size), tag(tag), listener(listener) {
    if (background) setBackground(background);
}

void CControl::setValue(float v) {
    if (!(v >= vmin)) v = vmin;  // NaN too
    if (v > vmax) v = vmax;
    if (v != value) {
        value = v;
        setDirty(true);
    }
}

void CControl::bounceValue() { setDirty(true); }

void CControl::valueChanged() {
    if (listener) listener->valueChanged(this);
}

void CControl::beginEdit() {
    if (std::find(editTags.begin(), editTags.end(), tag) != editTags.end()) return;
    if (editTags.empty()) editTarget = getFrame() ? getFrame()->getEditor() : nullptr;
    editTags.push_back(tag);
    if (listener) listener->controlBeginEdit(this);
    if (editTarget) editTarget->beginEdit(tag);
}

void CControl::endEdit() {
    if (editTags.empty()) return;
    // Taken first: a listener or editor may start the next gesture from in here.
    std::vector<int32_t> begun;
    begun.swap(editTags);
    VSTGUIEditorInterface* target = editTarget;
    editTarget = nullptr;
    const int32_t current = tag;
    for (int32_t t : begun) {
        tag = t;  // the listener reads which parameter ends
        if (listener) listener->controlEndEdit(this);
        if (target) target->endEdit(t);
    }
    tag = current;
}

CMouseEventResult CControl::onMouseCancel() {
    endEdit();
    return kMouseEventHandled;
}

bool CControl::isTypeOf(const char* name) const {
    return std::strcmp(name, "CControl") == 0 || CView::isTypeOf(name);
}

}  // namespace VSTGUI
