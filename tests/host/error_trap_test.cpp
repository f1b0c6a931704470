// What hosts do with Xlib's one process-wide error handler around our windows: trap errors around
// one of our calls, install a handler after our window opened and keep it, put an older one
// back, unload one of our plug-ins while another's window is open. Whatever the habit, our
// window's errors reach none of the host's handlers (each case ends with our window closed after
// the host destroyed its parent, which makes some) and the host's own errors reach the host's.
// Each case runs in a host process of its own (error_trap_host.cpp), holding Xlib's own handler
// or a trap that, like it, ends the process on an error that is not the host's: a case that
// hands one of ours over fails alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "tests/support/virtual_display.h"

using namespace quelvar;

namespace {

// The host's habits, in error_trap_host's steps. "trap" installs the host's trap and keeps the
// handler it replaced, "restore" puts that back, "default" installs Xlib's own.
struct Habit {
    const char* name;
    const char* steps;
};
const Habit habits[] = {
    {"leaves Xlib's handler alone", "open A, idle A, destroy parent A, touch A, close A"},
    {"keeps a trap of its own throughout",
     "trap, open A, idle A, host error, destroy parent A, touch A, host error, close A, "
     "host error"},
    {"traps errors around the open",
     "trap, open A, host error, sync, restore, idle A, destroy parent A, touch A, close A"},
    {"traps errors around an idle",
     "open A, trap, idle A, host error, sync, restore, idle A, destroy parent A, touch A, "
     "close A"},
    {"traps errors around a close",
     "open A, idle A, trap, close A, host error, sync, restore, open A, idle A, "
     "destroy parent A, touch A, close A"},
    {"traps errors around a close after destroying the parent",
     "open A, idle A, destroy parent A, trap, close A, sync, restore, open A, idle A, "
     "destroy parent A, touch A, close A"},
    {"installs a handler after the open and keeps it",
     "open A, trap, idle A, host error, destroy parent A, touch A, close A, host error"},
    {"puts Xlib's handler back over ours after the open",
     "open A, default, idle A, destroy parent A, touch A, close A"},
    {"puts an older handler back after the open",
     "trap, trap, open A, idle A, restore, host error, idle A, destroy parent A, touch A, "
     "close A, host error"},
    {"unloads one plug-in while another's window is open",
     "trap, open A, open B, close A, unload A, host error, idle B, destroy parent B, touch B, "
     "host error, default, close B"},
};

class ErrorTrapHabits : public ::testing::TestWithParam<std::string> {};

TEST_P(ErrorTrapHabits, OurErrorsStayOursAndTheHostsReachTheHost) {
    if (!test::ensureDisplay()) GTEST_SKIP() << "no X display and no Xvfb";
    ASSERT_GE(test::builtPlugins().size(), 2u);
    const std::string first = test::pluginPath(GetParam());
    const std::string second = test::pluginPath(test::nextBuiltPlugin(GetParam()));
    for (const Habit& habit : habits) {
        const test::ProgramRun run =
            test::runProgram(ERROR_TRAP_HOST, {habit.steps, first, second});
        EXPECT_TRUE(run.succeeded())
            << "a host that " << habit.name << ": " << run.describe() << "\n"
            << run.output;
    }
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ErrorTrapHabits);
INSTANTIATE_TEST_SUITE_P(Built, ErrorTrapHabits, ::testing::ValuesIn(test::builtPlugins()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

}  // namespace
