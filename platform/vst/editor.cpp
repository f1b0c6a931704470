#include "platform/vst/editor.h"

#include "platform/vst/audio_effect.h"

namespace vst {

AEffGUIEditor::AEffGUIEditor(AudioEffect* owner) : AEffEditor(owner) {
    owner->setEditor(this);
}

// No toolkit yet: report an empty rectangle rather than a dangling one, since some hosts read it
// whatever the answer.
bool AEffGUIEditor::getRect(ERect** out) {
    *out = &rect;
    return false;
}

bool AEffGUIEditor::open(void* /*parentWindow*/) { return false; }

}  // namespace vst
