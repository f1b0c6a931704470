#include "framework/named_effect.h"

#include <cstring>

namespace QuelvarEffects {

// Host threads. The boundary gives a scratch far larger than these names and cuts the copy to
// the host's buffer.
bool NamedEffect::getEffectName(char* name) {
    std::strcpy(name, effectName);
    return true;
}

bool NamedEffect::getVendorString(char* text) {
    std::strcpy(text, "Quelvar");
    return true;
}

bool NamedEffect::getProductString(char* text) { return getEffectName(text); }

}  // namespace QuelvarEffects
