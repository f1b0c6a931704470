// The private X server a window test starts goes with the test however the test ends: a test
// killed at its timeout or by a crash runs no exit handler, and a server left behind would hold
// a display and its memory until someone notices.
#include "tests/support/virtual_display.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// A process's parent and state from /proc/PID/stat ("pid (name) state ppid ..."); state 0 when
// the process is gone.
struct ProcessStatus {
    char state = 0;
    pid_t parent = 0;
};

ProcessStatus Status(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    const auto name_end = text.rfind(')');
    ProcessStatus status;
    if (name_end == std::string::npos || name_end + 2 >= text.size()) return status;
    status.state = text[name_end + 2];
    status.parent = static_cast<pid_t>(std::atoi(text.c_str() + name_end + 4));
    return status;
}

pid_t ChildOf(pid_t parent) {
    DIR* proc = opendir("/proc");
    if (!proc) return 0;
    pid_t found = 0;
    while (const dirent* entry = readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid > 0 && Status(pid).parent == parent) found = pid;
    }
    closedir(proc);
    return found;
}

// Gone, or a zombie its new parent has not reaped yet.
bool Ended(pid_t pid) {
    const char state = Status(pid).state;
    return state == 0 || state == 'Z' || state == 'X';
}

TEST(VirtualDisplay, ServerEndsWhenItsTestIsKilled) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t test = fork();
    ASSERT_GE(test, 0);
    if (test == 0) {
        // A test that starts its own server, then hangs until it is killed.
        close(ready[0]);
        unsetenv("DISPLAY");
        const char answer = quelvar::test::ensureDisplay() ? 'y' : 'n';
        if (write(ready[1], &answer, 1) != 1) _exit(1);
        for (;;) pause();
    }
    close(ready[1]);
    char answer = 0;
    const bool answered = read(ready[0], &answer, 1) == 1;
    close(ready[0]);
    const pid_t server = answered && answer == 'y' ? ChildOf(test) : 0;
    kill(test, SIGKILL);
    waitpid(test, nullptr, 0);
    if (answered && answer == 'n') GTEST_SKIP() << "Xvfb cannot be started";
    ASSERT_GT(server, 0) << "the test started no X server";

    // Xvfb takes about a second to shut down; half a minute covers a loaded machine and stays
    // within the test's timeout.
    for (int i = 0; i < 300 && !Ended(server); ++i) usleep(100000);
    const bool ended = Ended(server);
    if (!ended) kill(server, SIGTERM);
    EXPECT_TRUE(ended) << "the killed test's X server (pid " << server << ") still runs";
}

}  // namespace
