#include "host/cli.h"

#include <cstdio>
#include <memory>

#include "host/audio_file.h"
#include "host/command_line.h"
#include "host/demo_signal.h"
#include "host/progress_bar.h"
#include "host/editor_command.h"
#include "host/render.h"
#include "host/vst_host.h"

namespace quelvar {
namespace host {
namespace {

constexpr int kFailed = 1;
constexpr int kUsageError = 2;
constexpr double kLongJobSeconds = 30.0;  // a render shorter than this needs no progress bar

const char* const kUsage =
    "usage: quelvar-host info PLUGIN\n"
    "       quelvar-host render PLUGIN [IN.wav] OUT.wav [--param INDEX=VALUE ...] [--program N]\n"
    "                           [--block N] [--rate HZ] [--keep-latency]\n"
    "       quelvar-host signal OUT.wav [--rate HZ]\n";

std::string usage() { return std::string(kUsage) + kEditorUsage; }

// A plug-in file with one open effect instance.
struct Loaded {
    std::unique_ptr<PluginLibrary> library;
    std::unique_ptr<Instance> instance;  // declared last: closed before the library goes
};

bool load(const std::string& path, Loaded& loaded, std::string& error) {
    loaded.library = PluginLibrary::open(path, error);
    if (!loaded.library) return false;
    loaded.instance = Instance::create(*loaded.library);
    if (!loaded.instance) {
        error = path + " gave no effect";
        return false;
    }
    return true;
}

std::string hex(int32_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", static_cast<uint32_t>(id));
    return text;
}

std::string decimal(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

int info(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        err << "quelvar-host: info needs PLUGIN\n";
        return kUsageError;
    }
    Loaded loaded;
    std::string error;
    if (!load(args[0], loaded, error)) {
        err << "quelvar-host: " << error << '\n';
        return kFailed;
    }
    const Instance& effect = *loaded.instance;
    out << "effect name:    " << effect.effectName() << '\n'
        << "vendor:         " << effect.vendorString() << '\n'
        << "product:        " << effect.productString() << '\n'
        << "unique id:      " << hex(effect.uniqueId()) << " (" << effect.uniqueId() << ")\n"
        << "inputs:         " << effect.record()->numInputs << '\n'
        << "outputs:        " << effect.record()->numOutputs << '\n'
        << "latency:        " << effect.initialDelay() << " samples\n"
        << "parameters:     " << effect.numParams() << '\n';
    for (int32_t i = 0; i < effect.numParams(); ++i) {
        out << "  " << i << ": " << effect.parameterName(i) << " [" << effect.parameterLabel(i)
            << "] value " << decimal(effect.getParameter(i)) << " shows \""
            << effect.parameterDisplay(i) << "\"\n";
    }
    const auto names = effect.programNames();
    out << "programs:       " << names.size() << '\n';
    for (size_t p = 0; p < names.size(); ++p) out << "  " << p << ": " << names[p] << '\n';
    return 0;
}

int render(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           bool terminal) {
    RenderCommand command;
    std::string error;
    if (!parseRenderCommand(args, command, error)) {
        err << "quelvar-host: " << error << '\n';
        return kUsageError;
    }
    // Everything that can fail is checked before anything is written.
    StereoSignal input;
    if (command.input.empty()) {
        input = demoSignal(command.rate ? command.rate : 44100);
    } else {
        if (!readStereo(command.input, input, error)) {
            err << "quelvar-host: " << error << '\n';
            return kFailed;
        }
        if (command.rate && command.rate != input.rate) {
            err << "quelvar-host: --rate " << command.rate << " differs from the rate of "
                << command.input << " (" << input.rate << " Hz); the input's rate is used\n";
            return kUsageError;
        }
    }
    Loaded loaded;
    if (!load(command.plugin, loaded, error) ||
        !checkSettings(*loaded.instance, command.settings, error)) {
        err << "quelvar-host: " << error << '\n';
        return kFailed;
    }
    const Instance& effect = *loaded.instance;
    if (effect.record()->numInputs != 2 || effect.record()->numOutputs != 2) {
        err << "quelvar-host: " << command.plugin << " has " << effect.record()->numInputs
            << " inputs and " << effect.record()->numOutputs << " outputs; render needs 2 and 2\n";
        return kFailed;
    }

    StereoSignal output;
    {
        const bool longJob = input.frames() > kLongJobSeconds * input.rate;
        ProgressBar bar(err, terminal && longJob);
        output = host::render(effect, input, command.settings,
                              [&](int64_t done, int64_t total) { bar.update(done, total); });
    }
    if (!writeFloatWav(command.output, output, error)) {
        err << "quelvar-host: " << error << '\n';
        return kFailed;
    }
    out << command.output << '\n';
    return 0;
}

int signal(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    SignalCommand command;
    std::string error;
    if (!parseSignalCommand(args, command, error)) {
        err << "quelvar-host: " << error << '\n';
        return kUsageError;
    }
    if (!writeFloatWav(command.output, demoSignal(command.rate), error)) {
        err << "quelvar-host: " << error << '\n';
        return kFailed;
    }
    out << command.output << '\n';
    return 0;
}

}  // namespace

int runHost(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            bool terminal) {
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        (args.empty() ? err : out) << usage();
        return args.empty() ? kUsageError : 0;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "info") return info(rest, out, err);
    if (args[0] == "render") return render(rest, out, err, terminal);
    if (args[0] == "signal") return signal(rest, out, err);
    if (args[0] == "editor") {
        EditorCommand command;
        std::string error;
        if (!parseEditorCommand(rest, command, error)) {
            err << "quelvar-host: " << error << '\n';
            return kUsageError;
        }
        return runEditorCommand(command, out, err);
    }
    err << "quelvar-host: unknown command '" << args[0] << "' (info, render, signal or editor)\n";
    return kUsageError;
}

}  // namespace host
}  // namespace quelvar
