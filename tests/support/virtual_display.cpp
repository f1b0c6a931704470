#include "tests/support/virtual_display.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace quelvar {
namespace test {
namespace {

pid_t server = 0;

void stopServer() {
    if (server > 0) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        server = 0;
    }
}

bool startServer() {
    server = startVirtualDisplay();
    if (!server) return false;
    std::atexit(stopServer);
    return true;
}

}  // namespace

// Xvfb picks a free display number itself and writes it to the pipe once it accepts clients.
// -noreset: without it the server resets whenever its last client leaves, and a connection made
// during the reset fails. The kernel stops the server when the test dies without stopping it (a
// crash, or the kill that ends a test past its timeout); a parent gone before the request took
// hold is caught by the parent check.
pid_t startVirtualDisplay() {
    int ready[2];
    if (pipe(ready) != 0) return 0;
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) return 0;
    if (child == 0) {
        if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != parent) _exit(127);
        close(ready[0]);
        const std::string fd = std::to_string(ready[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    char number[32] = {};
    ssize_t got = 0;
    for (ssize_t n; got < static_cast<ssize_t>(sizeof number) - 1 &&
                    (n = read(ready[0], number + got, sizeof number - 1 - got)) > 0;) {
        got += n;
        if (number[got - 1] == '\n') break;
    }
    close(ready[0]);
    if (got <= 0) {
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        return 0;
    }
    setenv("DISPLAY", (":" + std::to_string(std::atoi(number))).c_str(), 1);
    return child;
}

bool ensureDisplay() {
    static const bool available = [] {
        const char* display = std::getenv("DISPLAY");
        if (display && *display) return true;
        return startServer();
    }();
    return available;
}

}  // namespace test
}  // namespace quelvar
