// A plain window of the plug-in's background image (which carries the product's name), for an
// effect whose own window is not built yet: the host gets a real window of the right size.
#pragma once

#include "framework/gui/aeff_gui_editor.h"

namespace VSTGUI {
class CBitmap;
}

namespace QuelvarEffects {

class PlaceholderEditor : public vst::AEffGUIEditor {
public:
    // Host's loading thread: reads image 128's size from its header, nothing more.
    explicit PlaceholderEditor(vst::AudioEffect* effect);
    ~PlaceholderEditor() override;

    // UI thread (effEditOpen): the frame on the host's window, image 128 as its background.
    bool open(void* parent) override;
    // UI thread (effEditClose): releases the frame and the image.
    void close() override;

private:
    VSTGUI::CBitmap* background = nullptr;
};

}  // namespace QuelvarEffects
