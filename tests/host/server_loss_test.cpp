// The X server goes away with our windows open, under a host built to survive that (its I/O
// error handler returns, or jumps back out of our call; its own connection's exit handler lets
// it go on): the loss of our connection must not end the host either. Our windows then do
// nothing on idle and close, an edit the user was making ends with the host at once, the
// plug-in closes, and a window opened later, on a new server, really opens there and takes a
// drag. A host that jumps out of our calls, or out of its own handling of one of our calls to
// it, must find the window working at its next call. Each case runs in a host process of its
// own, on servers of its own (server_loss_host.cpp): Xlib's exit on a lost connection ends that
// case alone, with status 1.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <iterator>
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
    // Closed windows leave nothing of theirs for the loss to free again.
    {"a window closed and opened again before the loss", false,
     "start server, open A, idle A, close A, open A, idle A, kill server, idle A, idle A, "
     "close A, start server, open A, idle A, close A"},
    // The other window's idle finds the loss first; this one, told of a change, draws nothing
    // of the connection that is gone, nor anything on the new one.
    {"a window of the lost connection told of a change after the other reopened", true,
     "start server, open A, open B, idle A, idle B, kill server, idle A, close A, start server, "
     "open A, idle A, touch B, idle B, touch B, close B, drag A, close A"},
    // The user holds a control when the server goes: the edit ends at the next idle, and the
    // close sends nothing more.
    {"a drag held while the server goes", false,
     "start server, open A, press A, kill server, idle A, idle A, edits ended A, close A, "
     "edits ended A, start server, open A, drag A, close A"},
};

// The same under a host whose I/O error handler jumps back out of our call (--jumps), and hosts
// that jump out of their own handling of our begin edit: the call left half-way holds up
// nothing, and a gesture it was in the middle of ends.
const Loss jumps[] = {
    {"an idle left by a jump, then the close", false,
     "start server, open A, idle A, kill server, idle A, close A, start server, open A, drag A, "
     "close A, edits ended A"},
    {"a close left by a jump", false,
     "start server, open A, idle A, kill server, close A, start server, open A, drag A, close A, "
     "edits ended A"},
    {"a drag held while the server goes, its idle left by a jump", false,
     "start server, open A, press A, kill server, idle A, idle A, edits ended A, close A, "
     "edits ended A, start server, open A, drag A, close A"},
    {"two windows of one library, one reopened before the other closes", true,
     "start server, open A, open B, idle A, idle B, kill server, idle A, close A, start server, "
     "open A, idle A, idle B, close B, drag A, close A, open B, drag B, close B"},
    {"windows of two libraries", false,
     "start server, open A, open B, idle A, idle B, kill server, idle B, close A, close B, "
     "start server, open A, open B, drag A, drag B, close A, close B"},
    // No server lost: the host's own handling of the begin edit jumps out past our frames.
    {"a jump out of the host's begin edit, then a reopen", false,
     "start server, open A, jump in begin edit A, drag A, open A, drag A, close A, "
     "edits ended A"},
    {"a jump out of the host's begin edit, then the next drag", false,
     "start server, open A, jump in begin edit A, drag A, idle A, edits ended A, drag A, "
     "close A, edits ended A"},
};

void runCases(const std::string& product, const std::vector<std::string>& options,
              const Loss* cases, size_t count) {
    const std::string path = test::pluginPath(product);
    const std::string next = test::pluginPath(test::nextBuiltPlugin(product));
    for (const Loss* loss = cases; loss != cases + count; ++loss) {
        std::vector<std::string> arguments = options;
        arguments.insert(arguments.end(), {loss->steps, path, loss->sameLibrary ? path : next});
        const test::ProgramRun run = test::runProgram(SERVER_LOSS_HOST, arguments);
        if (WIFEXITED(run.status) && WEXITSTATUS(run.status) == 77) GTEST_SKIP() << "no Xvfb";
        EXPECT_TRUE(run.succeeded()) << loss->name << ": " << run.describe() << "\n" << run.output;
    }
}

class ServerLoss : public ::testing::TestWithParam<std::string> {};

TEST_P(ServerLoss, TheHostLivesOnAndWindowsOpenOnTheNextServer) {
    runCases(GetParam(), {}, losses, std::size(losses));
}

TEST_P(ServerLoss, AHostThatJumpsOutOfOurCallsFindsTheWindowWorking) {
    runCases(GetParam(), {"--jumps"}, jumps, std::size(jumps));
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ServerLoss);
INSTANTIATE_TEST_SUITE_P(Built, ServerLoss, ::testing::ValuesIn(test::builtPlugins()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

}  // namespace
