// An X display for tests that open real windows: the one in DISPLAY when set, otherwise a
// private Xvfb started on first use and stopped when the test program ends.
#pragma once

namespace quelvar {
namespace test {

// False when there is no display and Xvfb cannot be started (the caller skips). Called from the
// thread that runs the tests: a server it starts lives as long as that thread.
bool ensureDisplay();

}  // namespace test
}  // namespace quelvar
