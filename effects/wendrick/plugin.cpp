/*
 * Builds one Wendrick effect joined to its editor for each instance the host creates.
 */
#include "effects/wendrick/editor.h"
#include "effects/wendrick/wendrick.h"
#include "framework/base_dll_edit.h"

vst::AudioEffect* createEffectInstance(vst::HostCallback host) {
    using namespace QuelvarEffects;
    // The editor is attached inside this constructor, once the effect is fully built.
    return new BaseDLLEdit<Wendrick::BaseDLL, Wendrick::Editor>(host);
}
