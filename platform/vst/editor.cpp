#include "platform/vst/editor.h"

namespace vst {

// A host that sends effEditOpen twice gets one window; a null parent or one the editor could
// not make a window in answers false and leaves nothing open behind.
bool AEffEditor::openFromHost(void* parent) {
    if (isOpen()) close();
    if (!parent) return false;
    if (open(parent) && hasWindow()) return true;
    if (isOpen()) close();
    return false;
}

void AEffEditor::closeFromHost() {
    if (isOpen()) close();
}

}  // namespace vst
