#include "framework/gui/aeff_gui_editor.h"

#include <algorithm>
#include <cstring>

#include "platform/gui/bitmap.h"
#include "platform/vst/offscreen_editor.h"

namespace vst {
namespace {

VSTGUI::CButtonState buttonsFrom(int32_t bits) {
    int32_t state = 0;
    if (bits & kMouseLeft) state |= VSTGUI::kLButton;
    if (bits & kMouseMiddle) state |= VSTGUI::kMButton;
    if (bits & kMouseRight) state |= VSTGUI::kRButton;
    if (bits & kMouseShift) state |= VSTGUI::kShift;
    if (bits & kMouseControl) state |= VSTGUI::kControl;
    if (bits & kMouseAlt) state |= VSTGUI::kAlt;
    return state;
}

}  // namespace

AEffGUIEditor::AEffGUIEditor(AudioEffect* owner)
    : AEffEditor(owner), bridge(owner->getNumParams()) {
    owner->setEditor(this);
}

AEffGUIEditor::~AEffGUIEditor() {
    if (frame) frame->forget();
}

// Hosts size their window from this before opening, and some read it whatever the answer: it
// is never left 0 x 0 while the plug-in has its background image.
bool AEffGUIEditor::getRect(ERect** out) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        sizeTo(VSTGUI::CBitmap(VSTGUI::CResourceDescription(128)));
    }
    *out = &rect;
    return rect.right > rect.left && rect.bottom > rect.top;
}

void AEffGUIEditor::sizeTo(const VSTGUI::CBitmap& background) {
    rect = {0, 0, static_cast<int16_t>(background.getHeight()),
            static_cast<int16_t>(background.getWidth())};
}

bool AEffGUIEditor::open(void* parent) {
    bridge.forgetPending();
    AEffEditor::open(parent);
    return true;
}

void AEffGUIEditor::close() {
    // Ended before the views go: a host in touch mode would otherwise keep the parameter
    // touched, and go on recording, after the window is gone.
    while (!openEdits.empty()) endEdit(openEdits.front());
    AEffEditor::close();
}

void AEffGUIEditor::idle() {
    if (!frame) return;
    // A stored change shows the effect's value now, not the value stored: the user's own edit
    // may have come after the host's change it stands for, within this very idle.
    bridge.drain([this](int32_t index, float) {
        if (frame) applyParameter(index, effect->getParameter(index));
    });
    if (frame && bridge.takeRedraw()) applyRedraw();
    if (frame) frame->idle();
}

// Which thread calls is no guide: a host may open on its GUI thread, idle from a timer thread
// and send changes from the GUI thread between idles, while the idle draws.
void AEffGUIEditor::setParameter(int32_t index, float value) {
    if (!inWindowCall())
        bridge.store(index, value);
    else if (frame)
        applyParameter(index, value);
}

bool AEffGUIEditor::hasWindow() const { return frame && frame->hasWindow(); }

// The views' state is what the jump left: a control may be half-way into a press, the frame
// may never have learned which view holds the mouse. Cancelling ends it all; an edit begun
// that no view ends any more is ended here.
void AEffGUIEditor::callLeftByAJump() {
    if (frame) frame->cancelMouse();
    while (!openEdits.empty()) endEdit(openEdits.front());
}

void AEffGUIEditor::beginEdit(int32_t index) {
    if (std::find(openEdits.begin(), openEdits.end(), index) != openEdits.end()) return;
    openEdits.push_back(index);
    effect->callHost(audioMasterBeginEdit, index);
}

void AEffGUIEditor::endEdit(int32_t index) {
    auto open = std::find(openEdits.begin(), openEdits.end(), index);
    if (open == openEdits.end()) return;
    openEdits.erase(open);
    effect->callHost(audioMasterEndEdit, index);
}

void AEffGUIEditor::applyRedraw() { frame->invalid(); }

intptr_t AEffGUIEditor::offscreenRequest(intptr_t request, void* data) {
    if (request == kOffscreenOpen) {
        if (isOpen()) close();
        open(nullptr);
        if (frame && frame->isOffscreen()) return 1;
        if (isOpen()) close();
        return 0;
    }
    if (!frame || !frame->isOffscreen() || !data) return 0;

    if (request == kOffscreenMouse) {
        const auto& mouse = *static_cast<const OffscreenMouse*>(data);
        const VSTGUI::CPoint where(mouse.x, mouse.y);
        const VSTGUI::CButtonState buttons = buttonsFrom(mouse.buttons);
        frame->setCurrentButtons(buttons);
        switch (mouse.kind) {
        case kMouseDown: frame->pressMouse(where, buttons); return 1;
        case kMouseMove: frame->moveMouse(where, buttons); return 1;
        case kMouseUp: frame->releaseMouse(where, buttons); return 1;
        case kMouseLeave: frame->leaveWindow(); return 1;
        default: return 0;
        }
    }

    if (request == kOffscreenPicture) {
        auto& picture = *static_cast<OffscreenPicture*>(data);
        const VSTGUI::CFrame::Pixels pixels = frame->getPixels();
        if (!pixels.data) return 0;
        if (!picture.pixels) {
            picture.width = pixels.width;
            picture.height = pixels.height;
            return 1;
        }
        if (picture.width != pixels.width || picture.height != pixels.height) return 0;
        for (int y = 0; y < pixels.height; ++y)
            std::memcpy(picture.pixels + static_cast<size_t>(y) * pixels.width,
                        pixels.data + static_cast<size_t>(y) * pixels.stride,
                        static_cast<size_t>(pixels.width) * 4);
        return 1;
    }
    return 0;
}

}  // namespace vst
