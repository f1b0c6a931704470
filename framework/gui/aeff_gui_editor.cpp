#include "framework/gui/aeff_gui_editor.h"

namespace vst {

AEffGUIEditor::AEffGUIEditor(AudioEffect* owner)
    : AEffEditor(owner), bridge(owner->getNumParams()) {
    owner->setEditor(this);
}

AEffGUIEditor::~AEffGUIEditor() = default;

bool AEffGUIEditor::getRect(ERect** out) {
    *out = &rect;
    return rect.right > rect.left && rect.bottom > rect.top;
}

bool AEffGUIEditor::open(void* parent) {
    uiThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    bridge.forgetPending();
    systemWindow = parent;
    return true;
}

void AEffGUIEditor::close() { systemWindow = nullptr; }

void AEffGUIEditor::idle() {
    uiThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    if (!frame) return;
    bridge.drain([this](int32_t index, float value) { applyParameter(index, value); });
    if (bridge.takeRedraw()) applyRedraw();
}

void AEffGUIEditor::setParameter(int32_t index, float value) {
    if (!onUiThread())
        bridge.store(index, value);
    else if (frame)
        applyParameter(index, value);
}

bool AEffGUIEditor::onUiThread() const {
    return uiThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

bool AEffGUIEditor::hasWindow() const { return false; }

intptr_t AEffGUIEditor::offscreenRequest(intptr_t, void*) { return 0; }

bool AEffGUIEditor::beginEdit(int32_t index) {
    return effect->callHost(audioMasterBeginEdit, index) != 0;
}

bool AEffGUIEditor::endEdit(int32_t index) {
    return effect->callHost(audioMasterEndEdit, index) != 0;
}

void AEffGUIEditor::applyRedraw() {}

}  // namespace vst
