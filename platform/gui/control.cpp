#include "platform/gui/control.h"

#include "platform/gui/frame.h"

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
    ++editing;
    if (listener) listener->controlBeginEdit(this);
    if (CFrame* f = getFrame())
        if (VSTGUIEditorInterface* editor = f->getEditor()) editor->beginEdit(tag);
}

void CControl::endEdit() {
    if (editing > 0) --editing;
    if (listener) listener->controlEndEdit(this);
    if (CFrame* f = getFrame())
        if (VSTGUIEditorInterface* editor = f->getEditor()) editor->endEdit(tag);
}

bool CControl::isTypeOf(const char* name) const {
    return std::strcmp(name, "CControl") == 0 || CView::isTypeOf(name);
}

}  // namespace VSTGUI
