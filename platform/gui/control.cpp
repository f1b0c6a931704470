#include "platform/gui/control.h"

#include "platform/gui/frame.h"

#include <algorithm>
#include <cstring>
#include <utility>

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
    if (editTags.empty() && ending.empty()) return;
    // Taken first: a listener or editor may start the next gesture from in here. What is being
    // ended waits in a member, not on the stack, so that a host that jumps out of its end of an
    // edit leaves nothing behind: the next end takes the rest.
    ending.insert(ending.end(), editTags.begin(), editTags.end());
    editTags.clear();
    VSTGUIEditorInterface* target = std::exchange(editTarget, nullptr);
    const int32_t current = tag;
    while (!ending.empty()) {
        const int32_t ended = ending.front();
        ending.erase(ending.begin());
        tag = ended;  // the listener reads which parameter ends
        if (listener) listener->controlEndEdit(this);
        if (target) target->endEdit(ended);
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
