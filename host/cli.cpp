/*
 * Runs the host's commands: runHost picks info, render, signal or editor by the first word, or
 * prints help built from kCommands. Each command parses its words with the command_line parsers,
 * loads the plug-in through load() into a Loaded, writes results to `out` and one failure line to
 * `err`, and returns 0, 1 (a failure while running) or 2 (bad usage or input). render checks
 * everything that can be refused before it opens the output. It then streams blocks from
 * RenderInput through host::render into an AudioWriter, and commits the OutputTarget only after
 * the writer finishes. Its warnings are printed only once the output is committed.
 */
#include "host/cli.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>

#include "framework/sample_rate.h"
#include "host/audio_file.h"
#include "host/command_line.h"
#include "host/demo_signal.h"
#include "host/editor_command.h"
#include "host/output_target.h"
#include "host/progress_bar.h"
#include "host/readable_file.h"
#include "host/render.h"
#include "host/vst_host.h"

namespace quelvar {
namespace host {
namespace {

// Exit statuses as kExitStatus tells them: 1 for a failure while running, 2 for bad usage or bad
// input; kDone below is 0.
constexpr int kFailed = 1;
constexpr int kUsageError = 2;
// At 44100 Hz this is 1,323,000 frames; an input of unknown length reports -1 frames and so never
// counts as long.
constexpr double kLongJobSeconds = 30.0;  // a render shorter than this needs no progress bar

// Each command's part of the help: its usage lines (continuation lines indented to follow the
// command's name) and what it does. `quelvar-host --help` prints them all, `quelvar-host
// COMMAND --help` the command's own; both end with the exit status.
struct CommandHelp {
    const char* name;
    const char* usage;
    const char* description;
};

// The order here is the order `--help` prints the commands in; printCommandHelp finds an entry by
// its `name`.
const CommandHelp kCommands[] = {
    {"info", "quelvar-host info PLUGIN\n",
     "info prints what the plug-in tells a host: its names, id, latency, parameters, programs.\n"},
    {"render",
     "quelvar-host render PLUGIN IN OUT [options]\n"
     "quelvar-host render PLUGIN --demo OUT [--rate HZ] [options]\n",
     "render runs IN through the plug-in into OUT; OUT's name sets its type (.wav, .flac,\n"
     ".aiff, .ogg) and it keeps IN's sample format where that type can hold it. OUT is replaced\n"
     "only when the render succeeds, a link is written through, and a FIFO or character device\n"
     "such as /dev/null is written into. render never writes over IN.\n"
     "  --param INDEX=VALUE  set a parameter (0..1) after the program; may be repeated\n"
     "  --program N          choose program N first\n"
     "  --block N            host block size (default 512)\n"
     "  --demo               render the generated demo signal instead of a file\n"
     "  --rate HZ            the demo signal's sample rate (default 44100); applies to --demo\n"
     "                       and signal only, a file renders at its own rate\n"
     "  --format F           OUT's sample format: pcm16, pcm24, pcm32, float or double\n"
     "  --keep-latency       keep the reported latency at the start (by default it is removed,\n"
     "                       as a DAW's delay compensation does)\n"
     "  --same-length        end OUT where IN ends (by default the effect's tail is kept until\n"
     "                       it falls below -120 dBFS, at most 30 s)\n"
     "  --allow-truncated    render an input that is cut short as far as it goes, with a\n"
     "                       warning: one that holds less than its header promises, an Ogg\n"
     "                       whose end is missing, a FLAC up to where its decoder loses sync\n"
     "Integer samples are rounded to the nearest step and held at full scale. Veltrane,\n"
     "Osmalith, Wendrick and Tarnwick work as at 44100 Hz at a rate they do not list (such as\n"
     "37800 Hz), and render warns of it; Brasquel needs no rate.\n"},
    {"signal", "quelvar-host signal OUT [--rate HZ]\n", "signal writes the demo signal alone.\n"},
    {"editor",
     "quelvar-host editor PLUGIN --png OUT.png [--click X,Y ...] [--drag X1,Y1:X2,Y2 ...]\n"
     "                    [--idle N] [--program N] [--param INDEX=VALUE ...]\n"
     "quelvar-host editor PLUGIN --window [--seconds S] [--screenshot OUT.png]\n"
     "                    [--program N] [--param INDEX=VALUE ...]\n",
     "editor shows the plug-in's window, set up by --program and --param as for render.\n"
     "  --png OUT.png        draw the window offscreen into OUT.png after the clicks and drags,\n"
     "                       and print what the window sent the host: begin edit INDEX,\n"
     "                       automate INDEX VALUE, end edit INDEX\n"
     "  --click X,Y          a left click at window pixel X,Y (0,0 is the top left corner),\n"
     "                       which must lie inside the window; may be repeated\n"
     "  --drag X1,Y1:X2,Y2   a left-button drag from X1,Y1, inside the window, to X2,Y2, which\n"
     "                       may lie outside as a real drag can; may be repeated. Clicks and\n"
     "                       drags run in the order given, each followed by an idle call\n"
     "  --idle N             idle calls after the last click or drag, before the picture is\n"
     "                       taken (default 1); as in a host, each idle applies what reached\n"
     "                       the window since the one before and redraws what changed\n"
     "  --window             open the window in a real top-level X11 window (it needs a display;\n"
     "                       xvfb-run gives one) and idle it at 30 Hz until --seconds have\n"
     "                       passed or the window is closed\n"
     "  --seconds S          how long --window stays open (default 2 seconds)\n"
     "  --screenshot OUT.png save the real window's pixels before it closes\n"},
};

// Appended to every help text, whether for all commands or for one.
const char* const kExitStatus =
    "exit status: 0 done; 2 bad usage or bad input (nothing is written), such as a missing\n"
    "file or directory or a click outside the window; 1 a failure while running, such as a\n"
    "plug-in that does not load or a full disk.\n";

// The usage lines of `commands`, the first after "usage: ", then their descriptions.
std::string helpText(const std::vector<const CommandHelp*>& commands) {
    // All usage lines are joined first, so that only the very first line of the whole help gets
    // "usage: " and every later one gets seven spaces of the same width. Two one-line usages give
    // "usage: quelvar-host info PLUGIN" and then "       quelvar-host signal ...". Each usage must
    // end in '\n', since only text followed by a newline is copied.
    std::string text, lines;
    for (const CommandHelp* command : commands) lines += command->usage;
    size_t start = 0;
    for (size_t end; (end = lines.find('\n', start)) != std::string::npos; start = end + 1)
        text += (start == 0 ? "usage: " : "       ") + lines.substr(start, end + 1 - start);
    // Each description follows a blank line, in the same order as the usages.
    for (const CommandHelp* command : commands) text += std::string("\n") + command->description;
    return text + "\n" + kExitStatus;
}

// Every command, in table order.
std::string helpText() {
    std::vector<const CommandHelp*> all;
    for (const CommandHelp& command : kCommands) all.push_back(&command);
    return helpText(all);
}

// A command's own help, when its words ask for it.
bool printCommandHelp(const std::string& name, const std::vector<std::string>& words,
                      std::ostream& out) {
    // The help word may stand anywhere among the command's words, so "render a b --help" prints
    // render's help rather than parsing a and b.
    if (std::none_of(words.begin(), words.end(),
                     [](const std::string& word) { return word == "--help" || word == "-h"; }))
        return false;
    // An unknown name with --help returns false, so runHost goes on to its unknown-command error.
    for (const CommandHelp& command : kCommands)
        if (command.name == name) {
            out << helpText({&command});
            return true;
        }
    return false;
}

constexpr int kDone = 0;

// A plug-in file with one open effect instance.
struct Loaded {
    std::unique_ptr<PluginLibrary> library;
    std::unique_ptr<Instance> instance;  // declared last: closed before the library goes
};

// Returns the exit status: a path that names no plug-in file is bad input, as a missing audio
// file is; a file that does not load or gives no effect is a failure.
int load(const std::string& path, Loaded& loaded, std::string& error) {
    // A missing or unreadable path is judged before loading, so it exits with 2 like a missing
    // audio file, not with 1.
    if (!readableFile(path, "a plug-in", error)) return kUsageError;
    loaded.library = PluginLibrary::open(path, error);
    if (!loaded.library) return kFailed;
    // create takes no error text, so a null instance gets its own message here.
    loaded.instance = Instance::create(*loaded.library);
    if (!loaded.instance) {
        error = path + " gave no effect";
        return kFailed;
    }
    // Zero lets callers write `if (const int status = load(...))` and pass any failure status
    // straight on.
    return kDone;
}

// The cast makes a negative id print as its eight hex digits, so -1 shows as 0xffffffff; 16 bytes
// hold "0x", eight digits and the terminator.
std::string hex(int32_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", static_cast<uint32_t>(id));
    return text;
}

// Up to six significant digits: 0.5 prints as "0.5" and 0.1234567 as "0.123457".
std::string decimal(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// Exactly one word, the plug-in path; any other count is a usage error.
int info(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        err << "quelvar-host: info needs PLUGIN\n";
        return kUsageError;
    }
    Loaded loaded;
    std::string error;
    // load's status is passed on, so a missing plug-in path exits with 2 and a plug-in that will
    // not load exits with 1.
    if (const int status = load(args[0], loaded, error)) {
        err << "quelvar-host: " << error << '\n';
        return status;
    }
    const Instance& effect = *loaded.instance;
    // The unique id is shown both in hex and in decimal; input and output counts come from the
    // plug-in's record.
    out << "effect name:    " << effect.effectName() << '\n'
        << "vendor:         " << effect.vendorString() << '\n'
        << "product:        " << effect.productString() << '\n'
        << "unique id:      " << hex(effect.uniqueId()) << " (" << effect.uniqueId() << ")\n"
        << "inputs:         " << effect.record()->numInputs << '\n'
        << "outputs:        " << effect.record()->numOutputs << '\n'
        << "latency:        " << effect.initialDelay() << " samples\n"
        << "parameters:     " << effect.numParams() << '\n';
    // One line per parameter index from 0, giving its name, its label, its current value and the
    // text the plug-in shows for it.
    for (int32_t i = 0; i < effect.numParams(); ++i) {
        out << "  " << i << ": " << effect.parameterName(i) << " [" << effect.parameterLabel(i)
            << "] value " << decimal(effect.getParameter(i)) << " shows \""
            << effect.parameterDisplay(i) << "\"\n";
    }
    // Programs are numbered from 0, the numbers --program takes.
    const auto names = effect.programNames();
    out << "programs:       " << names.size() << '\n';
    for (size_t p = 0; p < names.size(); ++p) out << "  " << p << ": " << names[p] << '\n';
    return 0;
}

// Where render's input comes from: a file read in blocks, or the demo signal held whole.
class RenderInput {
public:
    // With --demo the signal is generated whole; a rate of 0 means no --rate was given and falls
    // back to 44100. Otherwise the file is opened for block reading, and any truncation warning
    // from open() lands in `warning`.
    bool open(const RenderCommand& command, std::string& error, std::string& warning) {
        if (command.demo) {
            demo = demoSignal(command.rate ? command.rate : 44100);
            return true;
        }
        inputPath = command.input;
        file = AudioReader::open(command.input, command.allowTruncated, error, warning);
        return file != nullptr;
    }
    int rate() const { return file ? file->rate() : demo.rate; }
    // 0 tells chooseOutputFormat that the signal was generated and has no sample format of its
    // own.
    int format() const { return file ? file->format() : 0; }
    // AudioReader::kUnknownLength when the file's header tells no length.
    int64_t frames() const { return file ? file->frames() : static_cast<int64_t>(demo.frames()); }
    // Where the input was cut short, when an allowed cut was met while reading.
    std::string endedEarly() const { return file ? file->endedEarly() : std::string(); }
    // Names the source in the unlisted-rate warning.
    std::string name() const { return file ? inputPath : "the demo signal"; }
    // For the demo, up to `count` frames are copied from `position`. A 100-frame signal read 64 at
    // a time gives 64, then 36, then 0 once it is used up.
    int64_t read(float* left, float* right, int64_t count, std::string& error) {
        if (file) return file->read(left, right, count, error);
        const int64_t got = std::min<int64_t>(count, frames() - position);
        std::copy_n(demo.left.begin() + position, got, left);
        std::copy_n(demo.right.begin() + position, got, right);
        position += got;
        return got;
    }

private:
    std::unique_ptr<AudioReader> file;
    std::string inputPath;
    StereoSignal demo;
    int64_t position = 0;
};

// Our effects that measure time or pitch run at the rates they list and as at 44100 Hz at any
// other, so a file at such a rate comes out with its pitches and times shifted. Brasquel counts
// bins and needs no rate; other makers' plug-ins keep lists of their own.
constexpr int32_t kRateBoundEffects[] = {
    0x2D2D2D94,  // Veltrane
    0x2D2D2E5C,  // Osmalith
    0x2D2D2DF8,  // Wendrick
    0x2D2D2EC0,  // Tarnwick
};

// The warning for an input at a rate the effect does not run at; empty when there is none.
std::string unlistedRate(const Instance& effect, int rate, const std::string& source) {
    // Only an effect whose vendor string matches and whose unique id is in the list is rate bound;
    // every other plug-in gets no warning.
    const bool rateBound = effect.vendorString() == "Quelvar" &&
                           std::find(std::begin(kRateBoundEffects), std::end(kRateBoundEffects),
                                     effect.uniqueId()) != std::end(kRateBoundEffects);
    // An empty result means no warning; the rate is compared as a float, the type the rate check
    // takes.
    if (!rateBound || QuelvarEffects::IsSupportedRate(static_cast<float>(rate))) return "";
    // The fallback rate is printed as a whole number of hertz.
    return source + " is at " + std::to_string(rate) + " Hz, a rate " + effect.effectName() +
           " does not support: it works as at " +
           std::to_string(static_cast<int>(QuelvarEffects::kFallbackRate)) +
           " Hz, so pitches and times come out shifted";
}

// A picture goes to a new or existing file in an existing directory; checked before the plug-in
// loads, so that a mistyped directory costs nothing. Empty: no picture asked for.
bool picturePathUsable(const std::string& path, std::string& error) {
    // Nothing to check when no picture was asked for.
    if (path.empty()) return true;
    // Only an existing directory is refused here; a path that does not exist fails stat and goes
    // on to the directory check.
    struct stat status {};
    if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        error = "cannot write " + path + ": it is a directory";
        return false;
    }
    // The directory is the text before the last slash: "out.png" gives ".", "/out.png" gives "/",
    // and "shots/a.png" gives "shots".
    const size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "."
                                  : slash == 0               ? "/"
                                                             : path.substr(0, slash);
    // A non-empty result is the reason the directory cannot take the file, and it becomes the
    // error.
    const std::string missing = missingDirectory(directory);
    if (!missing.empty()) error = "cannot write " + path + ": " + missing;
    return missing.empty();
}

int render(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           bool terminal) {
    RenderCommand command;
    std::string error, warning;
    // Prints the current `error` as one line and returns the given status, so every exit path
    // reports the same way.
    auto fail = [&](int status) {
        err << "quelvar-host: " << error << '\n';
        return status;
    };
    if (!parseRenderCommand(args, command, error)) return fail(kUsageError);

    // Everything that can be refused is checked before anything is written.
    RenderInput input;
    // An input that cannot be opened counts as bad input (2), and so far nothing has been loaded
    // or written.
    if (!input.open(command, error, warning)) return fail(kUsageError);
    // The demo has no input file, so only a file input is compared with the output.
    if (!command.demo && sameFile(command.input, command.output)) {
        error = "refusing to write over the input: " + command.output + " is " + command.input;
        return fail(kUsageError);
    }
    if (sameFile(command.plugin, command.output)) {
        error = "refusing to write over the plug-in: " + command.output + " is " + command.plugin;
        return fail(kUsageError);
    }
    // The output's format is settled before the plug-in loads, so a bad name or --format is
    // refused without loading anything.
    int format = 0;
    std::string formatNote;
    if (!chooseOutputFormat(command.output, input.format(), command.format, input.rate(), format,
                            formatNote, error))
        return fail(kUsageError);

    Loaded loaded;
    if (const int status = load(command.plugin, loaded, error)) return fail(status);
    const Instance& effect = *loaded.instance;
    // Program and parameter settings are checked against the loaded effect, and a bad index counts
    // as bad usage.
    if (!checkSettings(effect, command.settings, error)) return fail(kUsageError);
    // A plug-in that is not two in, two out is a failure (1) rather than bad input, since the
    // command's words were valid.
    if (effect.record()->numInputs != 2 || effect.record()->numOutputs != 2) {
        error = command.plugin + " has " + std::to_string(effect.record()->numInputs) +
                " inputs and " + std::to_string(effect.record()->numOutputs) +
                " outputs; render needs 2 and 2";
        return fail(kFailed);
    }

    // Worked out now while the effect is at hand, but printed only after the output is committed.
    const std::string rateNote = unlistedRate(effect, input.rate(), input.name());

    // `refused` separates a path the target will not accept (2) from a system failure (1).
    bool refused = false;
    auto target = OutputTarget::open(command.output, error, refused);
    if (!target) return fail(refused ? kUsageError : kFailed);
    std::string why;
    // The writer writes into the target's descriptor at the input's rate, in the format chosen
    // above.
    auto writer = AudioWriter::create(target->fd(), format, input.rate(), why);
    if (!writer) {
        error = "cannot write " + command.output + ": " + why;
        return fail(kFailed);
    }

    // The callbacks set `status` to tell why a render stopped: 2 for a cut input, 1 for a failed
    // write.
    int status = 0;
    RenderReport report;
    {
        // An unknown length (-1) is never a long job, so such an input shows no bar.
        const bool longJob = input.frames() > kLongJobSeconds * input.rate();
        ProgressBar bar(err, terminal && longJob);
        report = host::render(
            effect, input.rate(), command.settings,
            [&](float* left, float* right, int64_t count) {
                // A negative count means the reader already set `error` for an input that is cut
                // short, which is bad input.
                const int64_t got = input.read(left, right, count, error);
                if (got < 0) status = kUsageError;
                return got;
            },
            [&](const float* interleaved, int64_t frames) {
                // A failed write puts the writer's reason into `error` and returns false with
                // status 1.
                if (writer->write(interleaved, frames, why)) return true;
                error = "cannot write " + command.output + ": " + why;
                status = kFailed;
                return false;
            },
            [&](int64_t done) { bar.update(done, input.frames()); });
        // The bar is finished only on a completed render, and the block ends its life before any
        // message goes to `err`.
        if (report.completed) bar.finish();
    }
    // When neither callback set a status, an incomplete render counts as a failure.
    if (!report.completed) return fail(status ? status : kFailed);
    // The header is completed before the commit, so a committed output is always a finished file.
    if (!writer->finish(why)) {
        error = "cannot write " + command.output + ": " + why;
        return fail(kFailed);
    }
    // Only here does the output replace OUT, so a failure at any earlier step leaves OUT as it
    // was.
    if (!target->commit(error)) return fail(kFailed);

    // Warnings and notes come after the commit, so they are printed only for an output that was
    // written.
    if (!warning.empty()) err << "quelvar-host: warning: " << warning << '\n';
    if (!input.endedEarly().empty()) err << "quelvar-host: warning: " << input.endedEarly() << '\n';
    if (!rateNote.empty()) err << "quelvar-host: warning: " << rateNote << '\n';
    if (!formatNote.empty()) err << "quelvar-host: " << formatNote << '\n';
    if (report.latencyRemoved > 0)
        err << "quelvar-host: removed the reported latency of " << report.latencyRemoved
            << " samples from the start, as a DAW's delay compensation does; any delay beyond it"
               " stays in the output\n";
    if (report.tailCapped)
        err << "quelvar-host: the effect still sounded " << kMaxTailSeconds
            << " s after the input ended; the tail is cut there\n";
    // Two channels per frame: 1000 output frames are reported as "of 2000" samples.
    if (report.clippedSamples > 0)
        err << "quelvar-host: warning: " << report.clippedSamples << " of "
            << 2 * report.outputFrames << " output samples clipped at full scale\n";
    // On success `out` receives only the output path.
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
    bool refused = false;
    // The whole demo signal is generated and written at once; a refused path exits with 2 and a
    // system failure with 1.
    if (!writeSignal(command.output, demoSignal(command.rate), error, refused)) {
        err << "quelvar-host: " << error << '\n';
        return refused ? kUsageError : kFailed;
    }
    out << command.output << '\n';
    return 0;
}

int editor(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    EditorCommand command;
    std::string error;
    // Starting at 2 makes parse and picture-path failures exit as bad usage; load overwrites it.
    int status = kUsageError;
    // Both picture paths are checked before the plug-in loads, so a missing directory costs no
    // load.
    if (parseEditorCommand(args, command, error) && picturePathUsable(command.png, error) &&
        picturePathUsable(command.screenshot, error)) {
        Loaded loaded;
        status = load(command.plugin, loaded, error);
        // Once loaded, the editor run's own status is returned and it reports its own errors, so
        // the shared error line is skipped.
        if (status == kDone) return runEditorCommand(command, *loaded.instance, out, err);
    }
    err << "quelvar-host: " << error << '\n';
    return status;
}

}  // namespace

int runHost(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            bool terminal) {
    // With no words, help goes to `err` with status 2; an explicit --help or -h sends it to `out`
    // with 0.
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        (args.empty() ? err : out) << helpText();
        return args.empty() ? kUsageError : 0;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    // A command's help is answered before its words are parsed, so "render --help" works without
    // the required arguments.
    if (printCommandHelp(args[0], rest, out)) return 0;
    if (args[0] == "info") return info(rest, out, err);
    if (args[0] == "render") return render(rest, out, err, terminal);
    if (args[0] == "signal") return signal(rest, out, err);
    if (args[0] == "editor") return editor(rest, out, err);
    err << "quelvar-host: unknown command '" << args[0] << "' (info, render, signal or editor)\n";
    return kUsageError;
}

}  // namespace host
}  // namespace quelvar
