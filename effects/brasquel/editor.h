#pragma once

#include "framework/gui/placeholder_editor.h"

namespace QuelvarEffects {
namespace Brasquel {

// Until its own window lands: a plain window of the background, which carries the name.
class Editor : public PlaceholderEditor {
public:
    explicit Editor(vst::AudioEffect* effect) : PlaceholderEditor(effect) {}
};

}  // namespace Brasquel
}  // namespace QuelvarEffects
