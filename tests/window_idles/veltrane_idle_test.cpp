/*
 * Checks that Veltrane's open editor window sends zero X requests across idles where nothing
 * changes.
 */
#include "effects/veltrane/editor.h"
#include "effects/veltrane/veltrane.h"
#include "tests/window_idles/quiet_idles.h"

using namespace QuelvarEffects::Veltrane;

TEST(VeltraneWindow, IdlesWithNothingNewSendNothing) {
    window_idles::ExpectIdlesWithNothingNewSendNothing<BaseDLL, Editor>();
}
