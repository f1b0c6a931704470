/*
 * Checks that Osmalith's window, once settled and idled with nothing new, sends no X11 requests.
 */
#include "effects/osmalith/editor.h"
#include "effects/osmalith/osmalith.h"
#include "tests/window_idles/quiet_idles.h"

using namespace QuelvarEffects::Osmalith;

TEST(OsmalithWindow, IdlesWithNothingNewSendNothing) {
    window_idles::ExpectIdlesWithNothingNewSendNothing<BaseDLL, Editor>();
}
