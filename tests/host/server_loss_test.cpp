// The X server goes away with our windows open, under a host built to survive that (its I/O
// error handler returns; its own connection's exit handler lets it go on): the loss of our
// connection must not end the host either. Our windows then do nothing on idle and close, the
// plug-in closes, and a window opened later, on a new server, really opens there. Each case runs
// in a host process of its own, on servers of its own (server_loss_host.cpp): Xlib's exit on a
// lost connection ends that case alone, with status 1.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"

using namespace quelvar;

namespace {

// In server_loss_host's steps; B is a second instance of the same plug-in, or of the next one
// built, as the case says.
struct Loss {
    const char* name;
    bool sameLibrary;
    const char* steps;
};
const Loss losses[] = {
    {"the window idled, closed and opened again on a new server", false,
     "start server, open A, idle A, kill server, idle A, idle A, close A, start server, open A, "
     "idle A, close A, unload A"},
    {"the window closed with no idle after the loss", false,
     "start server, open A, idle A, kill server, close A, start server, open A, idle A, close A, "
     "unload A"},
    {"the plug-in closed with its window still open", false,
     "start server, open A, idle A, kill server, idle A, unload A, start server, open B, idle B, "
     "close B"},
    // One connection for both windows: the one reopened on the new server gets a new
    // connection, which the other window's late idle and close must leave alone.
    {"two windows of one library, one reopened before the other closes", true,
     "start server, open A, open B, idle A, idle B, kill server, idle A, close A, start server, "
     "open A, idle A, idle B, close B, idle A, close A, open B, idle B, close B"},
    // The open is the first to find the shared connection lost, and must not fail for it.
    {"a window opened on the new server before the open one noticed the loss", true,
     "start server, open A, idle A, kill server, start server, open B, idle B, idle A, close A, "
     "idle B, close B"},
    {"windows of two libraries", false,
     "start server, open A, open B, idle A, idle B, kill server, idle B, close A, close B, "
     "start server, open A, open B, idle A, idle B, close A, close B"},
};

class ServerLoss : public ::testing::TestWithParam<std::string> {};

TEST_P(ServerLoss, TheHostLivesOnAndWindowsOpenOnTheNextServer) {
    const std::string path = test::pluginPath(GetParam());
    const std::string next = test::pluginPath(test::nextBuiltPlugin(GetParam()));
    for (const Loss& loss : losses) {
        const test::ProgramRun run =
            test::runProgram(SERVER_LOSS_HOST, {loss.steps, path, loss.sameLibrary ? path : next});
        if (WIFEXITED(run.status) && WEXITSTATUS(run.status) == 77) GTEST_SKIP() << "no Xvfb";
        EXPECT_TRUE(run.succeeded()) << loss.name << ": " << run.describe() << "\n" << run.output;
    }
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ServerLoss);
INSTANTIATE_TEST_SUITE_P(Built, ServerLoss, ::testing::ValuesIn(test::builtPlugins()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

}  // namespace
