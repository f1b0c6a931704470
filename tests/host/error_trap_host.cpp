// A host that does with Xlib's process-wide error handler what real hosts do, one habit per run:
// the test runs it once per case, so that a handler that ends the process (Xlib's own, or the
// host's trap on an error of ours) ends this run only and shows as a failed case.
//
//     error_trap_host "STEP, STEP, ..." PLUGIN_A [PLUGIN_B]
//
// Steps (X is A or B, the plug-in given first or second):
//   open X, idle X, close X   the editor calls, the window in a top-level window of the host's
//   touch X                   a parameter change, then idles: the window draws, and reads the
//                             answers to what it drew
//   destroy parent X          the host destroys the window our window lives in (ours with it)
//   unload X                  the instance closed and the library unloaded
//   trap / restore            XSetErrorHandler(the host's trap), keeping the handler it replaced
//                             / putting the last kept one back
//   default                   XSetErrorHandler(NULL): Xlib's own, which ends the process
//   sync                      XSync on the host's connection
//   host error                a failing call on the host's connection, which must reach the trap
//
// Every step is written to stderr before it runs. Exit status 0: every step went as a host
// expects. Otherwise the output says what went wrong (Xlib's own handler prints the error and
// exits with 1; the trap, given an error that is not the host's, says so and exits with 3).
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/vst_host.h"
#include "tests/host/step_host.h"

using namespace quelvar;

namespace {

Display* hostDisplay = nullptr;
int hostErrors = 0;

// The host's trap: it expects errors of its own connection only.
int hostTrap(Display* display, XErrorEvent* error) {
    if (display == hostDisplay) {
        ++hostErrors;
        return 0;
    }
    std::fprintf(stderr,
                 "the host's handler got an X error of another connection (error %d, request "
                 "%d, serial %lu)\n",
                 error->error_code, error->request_code, error->serial);
    std::_Exit(3);
}

using step_host::fail;

struct PlugIn {
    std::string path;
    std::unique_ptr<host::PluginLibrary> library;
    std::unique_ptr<host::Instance> instance;
    Window parent = 0;
    bool editorOpen = false;
    float value = 0.25f;
};

bool mapped(const std::string& path) {
    const std::string name = path.substr(path.rfind('/') + 1);
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.size() > name.size() &&
            line.compare(line.size() - name.size(), name.size(), name) == 0 &&
            line[line.size() - name.size() - 1] == '/')
            return true;
    return false;
}

void open(PlugIn& plugin) {
    if (!plugin.parent) {
        plugin.parent = XCreateSimpleWindow(hostDisplay, DefaultRootWindow(hostDisplay), 0, 0, 600,
                                            500, 0, 0, 0);
        XMapWindow(hostDisplay, plugin.parent);
        XSync(hostDisplay, False);
    }
    plugin.editorOpen = plugin.instance->dispatch(vst::effEditOpen, 0, 0,
                                                  reinterpret_cast<void*>(plugin.parent)) == 1;
    if (!plugin.editorOpen) fail("the window did not open");
}

void idle(PlugIn& plugin) { plugin.instance->dispatch(vst::effEditIdle); }

void close(PlugIn& plugin) {
    plugin.instance->dispatch(vst::effEditClose);
    plugin.editorOpen = false;
}

void touch(PlugIn& plugin) {
    plugin.value = 1.0f - plugin.value;
    plugin.instance->setParameter(0, plugin.value);
    for (int i = 0; i < 3; ++i) {
        idle(plugin);
        XSync(hostDisplay, False);  // the host's event loop between idles
    }
}

void destroyParent(PlugIn& plugin) {
    XDestroyWindow(hostDisplay, plugin.parent);
    XSync(hostDisplay, False);
    plugin.parent = 0;
}

void unload(PlugIn& plugin) {
    plugin.instance.reset();
    plugin.library.reset();
    if (mapped(plugin.path)) fail("the library stayed loaded: " + plugin.path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) fail("usage: error_trap_host \"STEP, ...\" PLUGIN_A [PLUGIN_B]");
    hostDisplay = XOpenDisplay(nullptr);
    if (!hostDisplay) fail("no X display");
    const XErrorHandler xlibDefault = XSetErrorHandler(nullptr);
    XErrorHandler installed = xlibDefault;
    std::vector<XErrorHandler> kept;

    std::vector<PlugIn> plugins(static_cast<size_t>(argc - 2));
    for (size_t i = 0; i < plugins.size(); ++i) {
        plugins[i].path = argv[i + 2];
        step_host::load(plugins[i]);
    }
    // A window of the host's that is gone: mapping it fails.
    const Window gone =
        XCreateSimpleWindow(hostDisplay, DefaultRootWindow(hostDisplay), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(hostDisplay, gone);
    XSync(hostDisplay, False);

    step_host::runSteps(argv[1], plugins, [&](const std::string& step, PlugIn* plugin) {
        if (step == "open" && plugin)
            open(*plugin);
        else if (step == "idle" && plugin)
            idle(*plugin);
        else if (step == "close" && plugin)
            close(*plugin);
        else if (step == "touch" && plugin)
            touch(*plugin);
        else if (step == "destroy parent" && plugin)
            destroyParent(*plugin);
        else if (step == "unload" && plugin)
            unload(*plugin);
        else if (step == "trap") {
            kept.push_back(XSetErrorHandler(hostTrap));
            installed = hostTrap;
        } else if (step == "restore" && !kept.empty()) {
            XSetErrorHandler(installed = kept.back());
            kept.pop_back();
        } else if (step == "default") {
            XSetErrorHandler(nullptr);
            installed = xlibDefault;
        } else if (step == "sync") {
            XSync(hostDisplay, False);
        } else if (step == "host error") {
            const int before = hostErrors;
            XMapWindow(hostDisplay, gone);
            XSync(hostDisplay, False);
            if (hostErrors != before + 1) fail("the host's error did not reach the host's handler");
        } else {
            fail("unknown step: " + step);
        }
    });

    for (PlugIn& plugin : plugins) {
        if (plugin.instance && plugin.editorOpen) close(plugin);
        plugin.instance.reset();
        plugin.library.reset();
    }
    XSync(hostDisplay, False);
    if (XSetErrorHandler(installed) != installed) fail("the host's handler is not the host's");
    XCloseDisplay(hostDisplay);
    return 0;
}
