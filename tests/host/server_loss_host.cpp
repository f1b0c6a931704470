// A host built to survive the loss of its X server, on a server of its own that it kills: its
// I/O error handler returns, and the exit handler of its own connection lets the host close that
// connection and go on. The test runs it once per case, so that a plug-in ending the process
// (Xlib's exit on the loss of a connection of ours) fails that case alone.
//
//     server_loss_host "STEP, STEP, ..." PLUGIN_A [PLUGIN_B]
//
// PLUGIN_B may name the same file as PLUGIN_A: two instances of one library, whose windows share
// one connection of ours.
//
// Steps (X is A or B, the plug-in given first or second):
//   start server              a new Xvfb (its own display number), and the host's connection to it
//   kill server               the server killed; the host sees its own connection fail and
//                             closes it
//   open X                    effEditOpen in a new top-level window of the host's; fails unless
//                             the window opens and ours appears in the host's
//   idle X, close X           effEditIdle, effEditClose
//   unload X                  effClose (the window may still be open) and the library unloaded
//
// Every step is written to stderr before it runs. Exit status 0: every step went as a host
// expects; 2: a step failed (the output says which); 1: Xlib's exit on a lost connection; 77: no
// Xvfb to start.
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/vst_host.h"
#include "tests/support/virtual_display.h"

using namespace quelvar;

namespace {

pid_t server = 0;
Display* hostDisplay = nullptr;
bool hostLost = false;

// Xlib calls it with any connection that fails, the plug-ins' too; the host's own connection's
// exit handler tells the host of its own loss.
int ioErrorHandler(Display*) { return 0; }

void hostConnectionLost(Display*, void*) { hostLost = true; }

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    std::exit(2);
}

struct PlugIn {
    std::string path;
    std::unique_ptr<host::PluginLibrary> library;
    std::unique_ptr<host::Instance> instance;
};

void startServer() {
    if (server) fail("a server is running already");
    server = test::startVirtualDisplay();
    if (!server) {
        std::fprintf(stderr, "Xvfb did not start\n");
        std::exit(77);
    }
    hostDisplay = XOpenDisplay(nullptr);
    if (!hostDisplay) fail("no connection to the new server");
    hostLost = false;
    XSetIOErrorExitHandler(hostDisplay, hostConnectionLost, nullptr);
}

void killServer() {
    if (!server) fail("no server running");
    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
    server = 0;
    XSync(hostDisplay, False);
    if (!hostLost) fail("the host did not see its connection fail");
    XCloseDisplay(hostDisplay);
    hostDisplay = nullptr;
}

bool hasChild(Window parent) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(hostDisplay, parent, &root, &up, &children, &count)) return false;
    if (children) XFree(children);
    return count > 0;
}

void open(PlugIn& plugin) {
    if (!hostDisplay) fail("no server to open a window on");
    const Window parent =
        XCreateSimpleWindow(hostDisplay, DefaultRootWindow(hostDisplay), 0, 0, 600, 500, 0, 0, 0);
    XMapWindow(hostDisplay, parent);
    XSync(hostDisplay, False);
    if (plugin.instance->dispatch(vst::effEditOpen, 0, 0, reinterpret_cast<void*>(parent)) != 1)
        fail("the window did not open");
    if (!hasChild(parent)) fail("the window is not in the host's");
}

void unload(PlugIn& plugin) {
    plugin.instance.reset();
    plugin.library.reset();
}

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) fail("usage: server_loss_host \"STEP, ...\" PLUGIN_A [PLUGIN_B]");
    XSetIOErrorHandler(ioErrorHandler);
    std::vector<PlugIn> plugins(static_cast<size_t>(argc - 2));
    for (size_t i = 0; i < plugins.size(); ++i) {
        PlugIn& plugin = plugins[i];
        plugin.path = argv[i + 2];
        std::string error;
        plugin.library = host::PluginLibrary::open(plugin.path, error);
        if (!plugin.library) fail(error);
        plugin.instance = host::Instance::create(*plugin.library);
        if (!plugin.instance) fail("the plug-in declined: " + plugin.path);
        plugin.instance->start(44100.0f, 512);
    }

    std::istringstream steps(argv[1]);
    for (std::string step; std::getline(steps, step, ',');) {
        step = trimmed(step);
        std::fprintf(stderr, "%s\n", step.c_str());
        PlugIn* plugin = nullptr;
        const size_t space = step.rfind(' ');
        if (space != std::string::npos && step.size() == space + 2 &&
            (step.back() == 'A' || step.back() == 'B')) {
            const size_t index = static_cast<size_t>(step.back() - 'A');
            if (index >= plugins.size()) fail("no plug-in " + step.substr(space + 1));
            plugin = &plugins[index];
            step.resize(space);
            if (!plugin->instance) fail("unloaded already");
        }
        if (step == "start server")
            startServer();
        else if (step == "kill server")
            killServer();
        else if (step == "open" && plugin)
            open(*plugin);
        else if (step == "idle" && plugin)
            plugin->instance->dispatch(vst::effEditIdle);
        else if (step == "close" && plugin)
            plugin->instance->dispatch(vst::effEditClose);
        else if (step == "unload" && plugin)
            unload(*plugin);
        else
            fail("unknown step: " + step);
    }

    for (PlugIn& plugin : plugins) unload(plugin);
    if (hostDisplay) XCloseDisplay(hostDisplay);
    if (server) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
    }
    return 0;
}
