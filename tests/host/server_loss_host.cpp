// A host built to survive the loss of its X server, on a server of its own that it kills: its
// I/O error handler returns, and the exit handler of its own connection lets the host close that
// connection and go on. The test runs it once per case, so that a plug-in ending the process
// (Xlib's exit on the loss of a connection of ours) fails that case alone.
//
//     server_loss_host [--jumps] "STEP, STEP, ..." PLUGIN_A [PLUGIN_B]
//
// With --jumps the I/O error handler, given a plug-in's connection, jumps back (siglongjmp) to
// the step that was running, as a host with a libX11 older than 1.7 must to survive and some
// others do: the plug-in's call is left half-way, none of its code runs to the call's end, and
// the host goes on with the next step.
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
//   idle X                    effEditIdle
//   close X                   effEditClose; on the server the window opened on, fails unless
//                             ours is gone from the host's window
//   touch X                   a host's change of a parameter, then an idle: the window shows it
//   unload X                  effClose (the window may still be open) and the library unloaded
//   drag X                    a user's left drag on a control of X's window (X events sent to
//                             it, an idle after each); fails unless the host heard one edit
//                             begin, changes, and every edit begun end
//   press X                   the user presses on that control and moves, and holds the button
//   edits ended X             fails unless every edit X began has ended
//   jump in begin edit X      the host's handling of X's next begin edit jumps back to the
//                             step that is running, past the plug-in's frames
//
// Every step is written to stderr before it runs. Exit status 0: every step went as a host
// expects; 2: a step failed (the output says which); 1: Xlib's exit on a lost connection; 77: no
// Xvfb to start.
#include <X11/Xlib.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "host/vst_host.h"
#include "tests/host/step_host.h"
#include "tests/support/user_mouse.h"
#include "tests/support/virtual_display.h"

using namespace quelvar;

namespace {

pid_t server = 0;
Display* hostDisplay = nullptr;
bool hostLost = false;

// Where a jump goes back to: the step running, while `jumpArmed` is set.
bool jumps = false;
sigjmp_buf stepStart;
bool jumpArmed = false;

[[noreturn]] void jumpBack() {
    jumpArmed = false;
    siglongjmp(stepStart, 1);
}

// Xlib calls it with any connection that fails, the plug-ins' too; the host's own connection's
// exit handler tells the host of its own loss.
int ioErrorHandler(Display* display) {
    if (jumps && jumpArmed && display != hostDisplay) jumpBack();
    return 0;
}

void hostConnectionLost(Display*, void*) { hostLost = true; }

using step_host::fail;

struct PlugIn {
    std::string path;
    std::unique_ptr<host::PluginLibrary> library;
    std::unique_ptr<host::Instance> instance;
    Window parent = 0;
    int parentServer = 0;  // the server the parent is on
};

int serversStarted = 0;

void startServer() {
    if (server) fail("a server is running already");
    server = test::startVirtualDisplay();
    if (!server) {
        std::fprintf(stderr, "Xvfb did not start\n");
        std::exit(77);
    }
    hostDisplay = XOpenDisplay(nullptr);
    if (!hostDisplay) fail("no connection to the new server");
    ++serversStarted;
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

bool hasChild(Window parent) { return !test::childWindows(hostDisplay, parent).empty(); }

void open(PlugIn& plugin) {
    if (!hostDisplay) fail("no server to open a window on");
    const Window parent =
        XCreateSimpleWindow(hostDisplay, DefaultRootWindow(hostDisplay), 0, 0, 600, 500, 0, 0, 0);
    XMapWindow(hostDisplay, parent);
    XSync(hostDisplay, False);
    plugin.parent = parent;
    plugin.parentServer = serversStarted;
    if (plugin.instance->dispatch(vst::effEditOpen, 0, 0, reinterpret_cast<void*>(parent)) != 1)
        fail("the window did not open");
    if (!hasChild(parent)) fail("the window is not in the host's");
}

// The product's control, from the plug-in file's name.
const test::KnobDrag& knobOf(const PlugIn& plugin) {
    const size_t slash = plugin.path.rfind('/');
    std::string product = plugin.path.substr(slash == std::string::npos ? 0 : slash + 1);
    product = product.substr(0, product.find('.'));
    const test::KnobDrag* knob = test::findKnobDrag(product);
    if (!knob) fail("no control known for " + product);
    return *knob;
}

// Our window in the host's.
Window windowOf(const PlugIn& plugin) {
    if (!hostDisplay) fail("no server to send events on");
    const std::vector<Window> ours = test::childWindows(hostDisplay, plugin.parent);
    if (ours.size() != 1) fail("no window of the plug-in's in the host's");
    return ours[0];
}

// A pointer event to our window in the host's, then an idle. Nothing of the host's own lives on
// the heap across the idle, which a jump may leave.
void sendPointer(PlugIn& plugin, int type, unsigned int button, unsigned int state,
                 test::Point at) {
    test::sendPointer(hostDisplay, windowOf(plugin), type, button, state, at);
    plugin.instance->dispatch(vst::effEditIdle);
}

void press(PlugIn& plugin) {
    const test::KnobDrag& knob = knobOf(plugin);
    sendPointer(plugin, MotionNotify, 0, 0, knob.from);
    sendPointer(plugin, ButtonPress, Button1, 0, knob.from);
    sendPointer(plugin, MotionNotify, 0, Button1Mask, {knob.to.x, (knob.from.y + knob.to.y) / 2});
}

// What the host heard of the window's edits so far.
struct Edits {
    int begun, ended;
    size_t changes;
};

Edits editsOf(const PlugIn& plugin) {
    const host::HostEvents events = plugin.instance->events();
    return {events.beginEdits, events.endEdits, events.automations.size()};
}

void drag(PlugIn& plugin) {
    const Edits before = editsOf(plugin);
    const test::KnobDrag& knob = knobOf(plugin);
    press(plugin);
    sendPointer(plugin, MotionNotify, 0, Button1Mask, knob.to);
    sendPointer(plugin, ButtonRelease, Button1, Button1Mask, knob.to);
    const Edits after = editsOf(plugin);
    if (after.begun != before.begun + 1 || after.ended != after.begun ||
        after.changes <= before.changes)
        fail("the drag did not reach the host as one edit");
}

void touch(PlugIn& plugin) {
    plugin.instance->setParameter(0, plugin.instance->getParameter(0) < 0.5f ? 0.9f : 0.1f);
    plugin.instance->dispatch(vst::effEditIdle);
}

void editsEnded(const PlugIn& plugin) {
    const Edits edits = editsOf(plugin);
    if (edits.begun != edits.ended)
        fail(std::to_string(edits.begun) + " edits begun, " + std::to_string(edits.ended) +
             " ended");
}

void jumpInBeginEdit(PlugIn& plugin) {
    plugin.instance->onEditorCall([jumpNext = true](int32_t opcode, int32_t) mutable {
        if (opcode != vst::audioMasterBeginEdit || !jumpNext || !jumpArmed) return;
        jumpNext = false;
        jumpBack();
    });
}

// On the server the window opened on, ours must be gone from the host's window.
void close(PlugIn& plugin) {
    plugin.instance->dispatch(vst::effEditClose);
    if (!hostDisplay || plugin.parentServer != serversStarted) return;
    XSync(hostDisplay, False);
    if (hasChild(plugin.parent)) fail("the window is still in the host's");
}

void unload(PlugIn& plugin) {
    plugin.instance.reset();
    plugin.library.reset();
}

}  // namespace

int main(int argc, char** argv) {
    jumps = argc > 1 && std::string(argv[1]) == "--jumps";
    argv += jumps;
    argc -= jumps;
    if (argc < 3) fail("usage: server_loss_host [--jumps] \"STEP, ...\" PLUGIN_A [PLUGIN_B]");
    XSetIOErrorHandler(ioErrorHandler);
    std::vector<PlugIn> plugins(static_cast<size_t>(argc - 2));
    for (size_t i = 0; i < plugins.size(); ++i) {
        plugins[i].path = argv[i + 2];
        step_host::load(plugins[i]);
    }

    step_host::runSteps(argv[1], plugins, [&](const std::string& step, PlugIn* plugin) {
        if (sigsetjmp(stepStart, 1)) {
            std::fprintf(stderr, "  (left by a jump)\n");
            return;
        }
        jumpArmed = true;
        if (step == "start server")
            startServer();
        else if (step == "kill server")
            killServer();
        else if (step == "open" && plugin)
            open(*plugin);
        else if (step == "idle" && plugin)
            plugin->instance->dispatch(vst::effEditIdle);
        else if (step == "close" && plugin)
            close(*plugin);
        else if (step == "unload" && plugin)
            unload(*plugin);
        else if (step == "touch" && plugin)
            touch(*plugin);
        else if (step == "drag" && plugin)
            drag(*plugin);
        else if (step == "press" && plugin)
            press(*plugin);
        else if (step == "edits ended" && plugin)
            editsEnded(*plugin);
        else if (step == "jump in begin edit" && plugin)
            jumpInBeginEdit(*plugin);
        else
            fail("unknown step: " + step);
        jumpArmed = false;
    });

    for (PlugIn& plugin : plugins) unload(plugin);
    if (hostDisplay) XCloseDisplay(hostDisplay);
    if (server) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
    }
    return 0;
}
