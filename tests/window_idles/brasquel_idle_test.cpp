/*
 * Checks that Brasquel's open window, idled while nothing changes, sends the X server no requests.
 */
#include "effects/brasquel/brasquel.h"
#include "effects/brasquel/editor.h"
#include "tests/window_idles/quiet_idles.h"

using namespace QuelvarEffects::Brasquel;

TEST(BrasquelWindow, IdlesWithNothingNewSendNothing) {
    window_idles::ExpectIdlesWithNothingNewSendNothing<BaseDLL, Editor>();
}
