#pragma once

#include "framework/gui/placeholder_editor.h"

namespace QuelvarEffects {
namespace Wendrick {

// Until its own window lands: a plain window of the background, which carries the name.
class Editor : public PlaceholderEditor {
public:
    explicit Editor(vst::AudioEffect* effect) : PlaceholderEditor(effect) {}
};

}  // namespace Wendrick
}  // namespace QuelvarEffects
