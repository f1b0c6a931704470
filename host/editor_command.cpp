#include "host/editor_command.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "host/editor_view.h"
#include "host/vst_host.h"
#include "platform/vst/offscreen_editor.h"

namespace quelvar {
namespace host {

const char* const kEditorUsage =
    "       quelvar-host editor PLUGIN --png OUT.png [--program N] [--param INDEX=VALUE ...]\n"
    "                           [--click X,Y ...] [--drag X1,Y1:X2,Y2 ...] [--idle N]\n"
    "       quelvar-host editor PLUGIN --window [--seconds S] [--screenshot OUT.png]\n";

namespace {

constexpr int kFailed = 1;
constexpr int kUsageError = 2;

bool wholeNumber(const std::string& text, long& out) {
    char* end = nullptr;
    out = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == 0;
}

bool number(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == 0 && out == out;
}

// "X,Y"
bool point(const std::string& text, double& x, double& y) {
    const size_t comma = text.find(',');
    return comma != std::string::npos && number(text.substr(0, comma), x) &&
           number(text.substr(comma + 1), y);
}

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

int offscreen(const EditorCommand& command, const Instance& instance, std::ostream& out,
              std::ostream& err) {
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
    editor.idle(command.idles);
    Picture picture;
    std::string error;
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
    const auto end = Clock::now() + std::chrono::duration<double>(command.seconds);
    auto next = Clock::now();
    do {
        host->idle();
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
    host.reset();
    printCalls(instance.events(), out);
    return 0;
}

}  // namespace

bool parseEditorCommand(const std::vector<std::string>& args, EditorCommand& command,
                        std::string& error) {
    auto value = [&](size_t& i) -> const std::string* {
        if (i + 1 >= args.size()) {
            error = args[i] + " needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        const std::string* text = nullptr;
        if (word == "--window") {
            command.window = true;
        } else if (word == "--png") {
            if (!(text = value(i))) return false;
            command.png = *text;
        } else if (word == "--screenshot") {
            if (!(text = value(i))) return false;
            command.screenshot = *text;
        } else if (word == "--seconds") {
            if (!(text = value(i))) return false;
            if (!number(*text, command.seconds) || command.seconds < 0 || command.seconds > 3600) {
                error = "--seconds takes 0 to 3600, not '" + *text + "'";
                return false;
            }
        } else if (word == "--program") {
            long program = 0;
            if (!(text = value(i))) return false;
            if (!wholeNumber(*text, program) || program < 0 || program > 1000000) {
                error = "--program takes a program number, not '" + *text + "'";
                return false;
            }
            command.program = static_cast<int>(program);
        } else if (word == "--param") {
            if (!(text = value(i))) return false;
            const size_t equals = text->find('=');
            long index = 0;
            double setting = 0;
            if (equals == std::string::npos || !wholeNumber(text->substr(0, equals), index) ||
                !number(text->substr(equals + 1), setting) || index < 0 || index > 100000) {
                error = "--param takes INDEX=VALUE, not '" + *text + "'";
                return false;
            }
            command.settings.push_back({static_cast<int>(index), static_cast<float>(setting)});
        } else if (word == "--click") {
            if (!(text = value(i))) return false;
            EditorCommand::Action action{false, 0, 0, 0, 0};
            if (!point(*text, action.x1, action.y1)) {
                error = "--click takes X,Y, not '" + *text + "'";
                return false;
            }
            command.actions.push_back(action);
        } else if (word == "--drag") {
            if (!(text = value(i))) return false;
            EditorCommand::Action action{true, 0, 0, 0, 0};
            const size_t colon = text->find(':');
            if (colon == std::string::npos ||
                !point(text->substr(0, colon), action.x1, action.y1) ||
                !point(text->substr(colon + 1), action.x2, action.y2)) {
                error = "--drag takes X1,Y1:X2,Y2, not '" + *text + "'";
                return false;
            }
            command.actions.push_back(action);
        } else if (word == "--idle") {
            long idles = 0;
            if (!(text = value(i))) return false;
            if (!wholeNumber(*text, idles) || idles < 0 || idles > 100000) {
                error = "--idle takes a count, not '" + *text + "'";
                return false;
            }
            command.idles = static_cast<int>(idles);
        } else if (!word.empty() && word[0] == '-') {
            error = "unknown option " + word;
            return false;
        } else if (command.plugin.empty()) {
            command.plugin = word;
        } else {
            error = "one plug-in only ('" + word + "')";
            return false;
        }
    }
    if (command.plugin.empty()) {
        error = "editor needs a plug-in";
        return false;
    }
    if (command.window == !command.png.empty()) {
        error = "editor needs either --png OUT.png or --window";
        return false;
    }
    if (command.window && !command.actions.empty()) {
        error = "--click and --drag drive the offscreen window (--png)";
        return false;
    }
    if (!command.window && !command.screenshot.empty()) {
        error = "--screenshot goes with --window";
        return false;
    }
    return true;
}

int runEditorCommand(const EditorCommand& command, std::ostream& out, std::ostream& err) {
    std::string error;
    std::unique_ptr<PluginLibrary> library = PluginLibrary::open(command.plugin, error);
    if (!library) {
        err << "quelvar-host: " << error << '\n';
        return kFailed;
    }
    int result = kFailed;
    {
        std::unique_ptr<Instance> instance = Instance::create(*library);
        if (!instance) {
            err << "quelvar-host: " << command.plugin << " gave no effect\n";
            return kFailed;
        }
        instance->start(44100.0f, 512);
        if (command.program >= 0) {
            if (command.program >= instance->numPrograms()) {
                err << "quelvar-host: program " << command.program << " out of range (0 to "
                    << instance->numPrograms() - 1 << ")\n";
                return kUsageError;
            }
            instance->setProgram(command.program);
        }
        for (const EditorCommand::Setting& setting : command.settings) {
            if (setting.index >= instance->numParams()) {
                err << "quelvar-host: parameter " << setting.index << " out of range (0 to "
                    << instance->numParams() - 1 << ")\n";
                return kUsageError;
            }
            instance->setParameter(setting.index, setting.value);
        }
        int width = 0, height = 0;
        if (!editorSize(*instance, width, height)) {
            err << "quelvar-host: " << command.plugin << " has no editor\n";
            return kFailed;
        }
        result = command.window ? window(command, *instance, out, err)
                                : offscreen(command, *instance, out, err);
    }
    return result;
}

}  // namespace host
}  // namespace quelvar
