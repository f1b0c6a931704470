#include "platform/vst/editor.h"

namespace vst {

// A host that sends effEditOpen twice gets one window; a null parent or one the editor could
// not make a window in answers false and leaves nothing open behind. The window shows its
// picture before we answer: a host may be slow to send its first idle.
bool AEffEditor::openFromHost(void* parent) {
    WindowCall call(*this);
    if (isOpen()) close();
    if (!parent) return false;
    if (open(parent) && hasWindow()) {
        idle();
        return true;
    }
    if (isOpen()) close();
    return false;
}

void AEffEditor::closeFromHost() {
    WindowCall call(*this);
    if (isOpen()) close();
}

void AEffEditor::idleFromHost() {
    WindowCall call(*this);
    idle();
}

intptr_t AEffEditor::offscreenFromHost(intptr_t request, void* data) {
    WindowCall call(*this);
    return offscreenRequest(request, data);
}

}  // namespace vst
