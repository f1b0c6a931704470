/*
 * Host entry point: each call creates one Osmalith effect, wrapped with its editor window.
 */
#include "effects/osmalith/editor.h"
#include "effects/osmalith/osmalith.h"
#include "framework/base_dll_edit.h"

vst::AudioEffect* createEffectInstance(vst::HostCallback host) {
    using namespace QuelvarEffects;
    return new BaseDLLEdit<Osmalith::BaseDLL, Osmalith::Editor>(host);
}
