/*
 * Creates the effect object: Tarnwick's processing class joined with its editor by the framework
 * wrapper.
 */
#include "effects/tarnwick/editor.h"
#include "effects/tarnwick/tarnwick.h"
#include "framework/base_dll_edit.h"

vst::AudioEffect* createEffectInstance(vst::HostCallback host) {
    using namespace QuelvarEffects;
    return new BaseDLLEdit<Tarnwick::BaseDLL, Tarnwick::Editor>(host);
}
