// The functions a host reaches through the effect record. They are the only way in from the
// host, so every value a host sends is checked here before an effect sees it.
#pragma once

#include "platform/vst/aeffect.h"

namespace vst {

class AudioEffect;

// Points the record's function fields at the boundary and its object field at the effect.
void connectRecord(AEffect& record, AudioEffect* effect);

}  // namespace vst
