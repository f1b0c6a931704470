/*
 * Runs the editor command. It checks the settings, starts the plug-in at 44100 Hz with 512-frame
 * blocks, applies the settings, reads the editor's size and rejects any click or drag start
 * outside it. It then either drives the editor offscreen and saves a PNG, or shows it in a real
 * X11 window for `seconds`. Both paths end by printing the edit and automate calls recorded from
 * the plug-in. Command problems exit with 2 and failures of the plug-in or the system with 1.
 */
#include "host/editor_command.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "host/editor_view.h"
#include "platform/vst/offscreen_editor.h"

namespace quelvar {
namespace host {
namespace {

constexpr int kFailed = 1;
constexpr int kUsageError = 2;

// Only the three edit opcodes are printed; any other recorded call is skipped. Values go through
// %.6g, so 1/3 prints as "automate 3 0.333333".
void printCalls(const HostEvents& events, std::ostream& out) {
    for (const HostEvents::EditorCall& call : events.editorCalls) {
        if (call.opcode == vst::audioMasterBeginEdit) out << "begin edit " << call.index << '\n';
        if (call.opcode == vst::audioMasterEndEdit) out << "end edit " << call.index << '\n';
        if (call.opcode == vst::audioMasterAutomate) {
            char value[32];
            std::snprintf(value, sizeof value, "%.6g", call.value);
            out << "automate " << call.index << ' ' << value << '\n';
        }
    }
}

// %g drops trailing zeros, so a click at 12.0, 7.5 reads "12,7.5" in the message.
std::string coordinates(double x, double y) {
    char text[64];
    std::snprintf(text, sizeof text, "%g,%g", x, y);
    return text;
}

// A click, and the start of a drag, must hit the window: outside it no view would get the
// event, and the picture would show nothing of what the user meant. A drag may end outside,
// as a real one that turns a knob past the window's edge does.
bool actionsInside(const EditorCommand& command, int width, int height, std::string& error) {
    // Only the start point is checked; x2, y2 of a drag may lie anywhere. The bounds are
    // half-open: in a 400 x 300 window x = 400 is outside and x = 399.5 inside.
    for (const EditorCommand::Action& action : command.actions) {
        if (action.x1 >= 0 && action.x1 < width && action.y1 >= 0 && action.y1 < height) continue;
        error = std::string(action.drag ? "--drag starting at " : "--click at ") +
                coordinates(action.x1, action.y1) + " is outside the window, which is " +
                std::to_string(width) + " x " + std::to_string(height) +
                " pixels (0,0 is its top left corner)";
        return false;
    }
    return true;
}

int offscreen(const EditorCommand& command, const Instance& instance, std::ostream& out,
              std::ostream& err) {
    // The destructor closes the editor, so the early returns below still close it.
    OffscreenEditor editor(instance);
    if (!editor.open()) {
        err << "quelvar-host: " << command.plugin << " has no editor that draws offscreen\n";
        return kFailed;
    }
    editor.idle();
    for (const EditorCommand::Action& action : command.actions) {
        if (action.drag)
            editor.drag(action.x1, action.y1, action.x2, action.y2, vst::kMouseLeft);
        else
            editor.click(action.x1, action.y1, vst::kMouseLeft);
    }
    // Runs `command.idles` times; zero or a negative count runs none.
    editor.idle(command.idles);
    Picture picture;
    std::string error;
    // `error` stays empty when picture() fails, so only a writePng failure gives a specific
    // message.
    if (!editor.picture(picture) || !writePng(picture, command.png, error)) {
        err << "quelvar-host: " << (error.empty() ? "the editor gave no picture" : error) << '\n';
        return kFailed;
    }
    editor.close();
    printCalls(instance.events(), out);
    return 0;
}

int window(const EditorCommand& command, const Instance& instance, std::ostream& out,
           std::ostream& err) {
    std::string error;
    std::unique_ptr<WindowHost> host = WindowHost::create(instance, error);
    if (!host) {
        err << "quelvar-host: " << error << '\n';
        return kFailed;
    }
    if (!host->openEditor()) {
        err << "quelvar-host: " << command.plugin << " did not open its editor\n";
        return kFailed;
    }
    // Idle at 30 Hz, as hosts do, until the time is up or the window is closed.
    using Clock = std::chrono::steady_clock;
    // The loop is a do-while, so even with `seconds` at 0 the editor gets one idle.
    const auto end = Clock::now() + std::chrono::duration<double>(command.seconds);
    auto next = Clock::now();
    do {
        host->idle();
        // Advancing `next` from itself rather than from now keeps a steady 30 Hz pace when an idle
        // takes time; if an idle overruns, sleep_until returns at once.
        next += std::chrono::microseconds(33333);
        std::this_thread::sleep_until(next);
    } while (Clock::now() < end && !host->closeRequested());
    host->idle();
    if (!command.screenshot.empty()) {
        Picture picture;
        if (!host->grab(picture) || !writePng(picture, command.screenshot, error)) {
            err << "quelvar-host: " << (error.empty() ? "cannot read the window" : error) << '\n';
            return kFailed;
        }
    }
    // Destroying the host closes the editor, the window and the display before the calls are
    // printed.
    host.reset();
    printCalls(instance.events(), out);
    return 0;
}

}  // namespace

int runEditorCommand(const EditorCommand& command, const Instance& instance, std::ostream& out,
                     std::ostream& err) {
    std::string error;
    if (!checkSettings(instance, command.settings, error)) {
        err << "quelvar-host: " << error << '\n';
        return kUsageError;
    }
    // Fixed rate and block size: the command takes neither.
    instance.start(44100.0f, 512);
    applySettings(instance, command.settings);
    int width = 0, height = 0;
    // A plug-in without an editor, or with an empty rect, exits with 1 rather than 2.
    if (!editorSize(instance, width, height)) {
        err << "quelvar-host: " << command.plugin << " has no editor\n";
        return kFailed;
    }
    if (!actionsInside(command, width, height, error)) {
        err << "quelvar-host: " << error << '\n';
        return kUsageError;
    }
    return command.window ? window(command, instance, out, err)
                          : offscreen(command, instance, out, err);
}

}  // namespace host
}  // namespace quelvar
