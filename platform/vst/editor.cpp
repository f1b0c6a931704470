#include "platform/vst/editor.h"

namespace vst {

// A host that sends effEditOpen twice gets one window; a null parent or one the editor could
// not make a window in answers false and leaves nothing open behind. The window shows its
// picture before we answer: a host may be slow to send its first idle.
bool AEffEditor::openFromHost(void* parent) {
    if (insideWindowCall()) {
        if (!parent) return false;
        deferred.close = true;
        deferred.openParent = parent;
        return true;
    }
    WindowCall call(*this);
    return openWindow(parent);
}

bool AEffEditor::openWindow(void* parent) {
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
    if (insideWindowCall()) {
        deferred = {true, nullptr};  // a close after an open asked for in the same call wins
        return;
    }
    WindowCall call(*this);
    if (isOpen()) close();
}

void AEffEditor::idleFromHost() {
    if (insideWindowCall()) return;
    WindowCall call(*this);
    idle();
}

intptr_t AEffEditor::offscreenFromHost(intptr_t request, void* data) {
    if (insideWindowCall()) return 0;
    WindowCall call(*this);
    return offscreenRequest(request, data);
}

void AEffEditor::carryOutDeferred() {
    // Counted as a window call: what the host asks for from inside this close or open (at the
    // end of an edit the close sends, say) is deferred again and taken by the next turn.
    ++windowCallDepth;
    while (deferred.close) {
        const Deferred now = deferred;
        deferred = {};
        if (isOpen()) close();
        if (now.openParent) openWindow(now.openParent);
    }
    --windowCallDepth;
}

}  // namespace vst
