// An X display for tests that open real windows: the one in DISPLAY when set, otherwise a
// private Xvfb started on first use and stopped when the test program ends.
#pragma once

#include <sys/types.h>

namespace quelvar {
namespace test {

// False when there is no display and Xvfb cannot be started (the caller skips). Called from the
// thread that runs the tests: a server it starts lives as long as that thread.
bool ensureDisplay();

// A server of the caller's own, for a test that stops it on purpose: starts an Xvfb and points
// DISPLAY at it. Its process id, or 0 when it cannot be started; the caller stops it (kill and
// waitpid).
pid_t startVirtualDisplay();

}  // namespace test
}  // namespace quelvar
