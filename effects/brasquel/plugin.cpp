/*
 * Each instance the host creates is Brasquel's effect joined to its editor through BaseDLLEdit.
 */
#include "effects/brasquel/brasquel.h"
#include "effects/brasquel/editor.h"
#include "framework/base_dll_edit.h"

vst::AudioEffect* createEffectInstance(vst::HostCallback host) {
    using namespace QuelvarEffects;
    return new BaseDLLEdit<Brasquel::BaseDLL, Brasquel::Editor>(host);
}
