/*
 * Runs the shared quiet-idle check on Tarnwick's effect and editor; it skips without any display.
 */
#include "effects/tarnwick/editor.h"
#include "effects/tarnwick/tarnwick.h"
#include "tests/window_idles/quiet_idles.h"

using namespace QuelvarEffects::Tarnwick;

TEST(TarnwickWindow, IdlesWithNothingNewSendNothing) {
    window_idles::ExpectIdlesWithNothingNewSendNothing<BaseDLL, Editor>();
}
