/*
 * Shows image 128 as a fixed window. The constructor reads the image's size into rect, open builds
 * a frame of that size on the host's parent with the image as its background, and close calls
 * forget on both.
 */
#include "framework/gui/placeholder_editor.h"

#include "platform/gui/bitmap.h"
#include "platform/gui/frame.h"

namespace QuelvarEffects {

PlaceholderEditor::PlaceholderEditor(vst::AudioEffect* effect) : AEffGUIEditor(effect) {
    // A local bitmap, destroyed when the constructor returns, read only for its size.
    VSTGUI::CBitmap size(VSTGUI::CResourceDescription(128));
    rect.right = static_cast<int16_t>(size.getWidth());
    rect.bottom = static_cast<int16_t>(size.getHeight());
}

PlaceholderEditor::~PlaceholderEditor() = default;

bool PlaceholderEditor::open(void* parent) {
    AEffGUIEditor::open(parent);
    background = new VSTGUI::CBitmap(VSTGUI::CResourceDescription(128));
    frame = new VSTGUI::CFrame(VSTGUI::CRect(0, 0, rect.right, rect.bottom), parent, this);
    frame->setBackground(background);
    return true;
}

void PlaceholderEditor::close() {
    AEffGUIEditor::close();
    if (frame) frame->forget();
    // Nulled so a second close releases nothing twice.
    frame = nullptr;
    if (background) background->forget();
    background = nullptr;
}

}  // namespace QuelvarEffects
