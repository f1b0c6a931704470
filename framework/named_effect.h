// What every effect of the family tells a host about itself: its own name ("Brasquel v1.5")
// as effect name and product string, and "Quelvar" as vendor.
#pragma once

#include <cstdint>

#include "platform/vst/audio_effect.h"

namespace QuelvarEffects {

class NamedEffect : public vst::AudioEffectX {
public:
    NamedEffect(vst::HostCallback host, int32_t numPrograms, int32_t numParams, const char* name)
        : AudioEffectX(host, numPrograms, numParams), effectName(name) {}

    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;  // the effect name again

private:
    const char* effectName;
};

}  // namespace QuelvarEffects
