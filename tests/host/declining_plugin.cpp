// A loadable plug-in file whose entry point never gives an effect, as a plug-in does that
// refuses the host (or fails to start).
#include "platform/vst/aeffect.h"

extern "C" __attribute__((visibility("default"))) vst::AEffect* VSTPluginMain(vst::HostCallback) {
    return nullptr;
}
