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
#include <string>
#include <vector>

#include "host/vst_host.h"
#include "tests/host/step_host.h"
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

using step_host::fail;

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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) fail("usage: server_loss_host \"STEP, ...\" PLUGIN_A [PLUGIN_B]");
    XSetIOErrorHandler(ioErrorHandler);
    std::vector<PlugIn> plugins(static_cast<size_t>(argc - 2));
    for (size_t i = 0; i < plugins.size(); ++i) {
        plugins[i].path = argv[i + 2];
        step_host::load(plugins[i]);
    }

    step_host::runSteps(argv[1], plugins, [&](const std::string& step, PlugIn* plugin) {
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
    });

    for (PlugIn& plugin : plugins) unload(plugin);
    if (hostDisplay) XCloseDisplay(hostDisplay);
    if (server) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
    }
    return 0;
}
