/*
 * Entry point the host calls for one instance: the effect wrapped together with its editor.
 */
#include "effects/veltrane/editor.h"
#include "effects/veltrane/veltrane.h"
#include "framework/base_dll_edit.h"

vst::AudioEffect* createEffectInstance(vst::HostCallback host) {
    using namespace QuelvarEffects;
    return new BaseDLLEdit<Veltrane::BaseDLL, Veltrane::Editor>(host);
}
