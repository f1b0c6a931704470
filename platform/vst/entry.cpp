// The one symbol a host looks up. Also exported as `main` for hosts that still ask for that
// name (the alias is made by the linker; see cmake/plugin.cmake).
#include "platform/vst/audio_effect.h"

// Host's loading thread, once per instance. A missing callback, or a host that answers the
// version query with 0, gets no effect and nothing is constructed.
extern "C" __attribute__((visibility("default"))) vst::AEffect* VSTPluginMain(
    vst::HostCallback host) {
    if (!host) return nullptr;
    if (host(nullptr, vst::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    vst::AudioEffect* effect = createEffectInstance(host);
    return effect ? effect->getAeffect() : nullptr;
}
