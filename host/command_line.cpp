/*
 * Turns each command's words into a RenderCommand, SignalCommand or EditorCommand. splitWords
 * first separates options from positional words, checking each option name against the command's
 * lists of valued options and flags. Each parse function then walks the options in the order
 * given, converts values with the small parsers here, and checks the positional count and option
 * combinations last. Any failure leaves one message in `error` and returns false. A repeated
 * single-value option keeps its last value, while --param, --click and --drag accumulate.
 */
#include "host/command_line.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace quelvar {
namespace host {
namespace {

// The whole text must be a decimal integer within long's range.
bool parseInteger(const std::string& text, long& value) {
    // strtol stops at once on empty text with `end` on the terminator, so without this check an
    // empty string would pass as 0.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno to ERANGE on overflow but never clears it, so it is reset first;
    // "99999999999999999999" is then refused.
    errno = 0;
    value = std::strtol(text.c_str(), &end, 10);
    // The whole text must be consumed, so "12x" fails; strtol does skip leading whitespace and
    // take a sign, so " 12" and "+12" pass.
    return errno == 0 && *end == 0;
}

// Both bounds are inclusive. The value is narrowed to int only after the check, so `low` and
// `high` must fit in an int.
bool parseRange(const std::string& what, const std::string& text, long low, long high, int& value,
                std::string& error) {
    long parsed = 0;
    if (!parseInteger(text, parsed) || parsed < low || parsed > high) {
        error = "bad " + what + " '" + text + "': expected a whole number from " +
                std::to_string(low) + " to " + std::to_string(high);
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

// INDEX=VALUE with a whole index and a value from 0 to 1.
bool parseParameter(const std::string& text, std::pair<int32_t, float>& parameter,
                    std::string& error) {
    // The text is split at the first '=': "3=0.5" gives index 3 and value text "0.5", while
    // "3=0.5=1" leaves "0.5=1", which fails the end check.
    const size_t equals = text.find('=');
    long index = 0;
    // The index is limited to int32's range before it is narrowed.
    if (equals == std::string::npos || !parseInteger(text.substr(0, equals), index) ||
        index < INT32_MIN || index > INT32_MAX) {
        error = "bad parameter '" + text + "': expected INDEX=VALUE, e.g. 0=0.5";
        return false;
    }
    const std::string valueText = text.substr(equals + 1);
    char* end = nullptr;
    // An empty value becomes NaN so it shares the not-a-number message; strtof also takes forms
    // such as "1e-1" and "inf".
    const float value = valueText.empty() ? NAN : std::strtof(valueText.c_str(), &end);
    if (valueText.empty() || *end != 0 || std::isnan(value)) {
        error = "bad parameter value '" + valueText + "' for index " + std::to_string(index) +
                ": not a number";
        return false;
    }
    // The bounds are inclusive, so 0 and 1 themselves are accepted, while -0.1 and inf are
    // refused.
    if (!(value >= 0.0f && value <= 1.0f)) {
        error = "parameter value " + valueText + " for index " + std::to_string(index) +
                " is outside 0..1";
        return false;
    }
    parameter = {static_cast<int32_t>(index), value};
    return true;
}

// Splits words into options (with their values) and positional words. "--name value" and
// "--name=value" are both accepted; `flags` lists the options that take no value.
struct Words {
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<std::string> positional;
};

bool splitWords(const std::vector<std::string>& args, const std::vector<std::string>& valued,
                const std::vector<std::string>& flags, Words& words, std::string& error) {
    auto known = [](const std::vector<std::string>& list, const std::string& name) {
        for (const auto& entry : list)
            if (entry == name) return true;
        return false;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        // Only words that start with "--" are options, so "-h", "-5" and "-" are positional words.
        if (word.size() < 2 || word.compare(0, 2, "--") != 0) {
            words.positional.push_back(word);
            continue;
        }
        // The name is the text before the first '=', or the whole word when there is none.
        const size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        // A flag written with "=value" is refused rather than having its value dropped.
        if (known(flags, name)) {
            if (equals != std::string::npos) {
                error = "option " + name + " takes no value";
                return false;
            }
            words.options.emplace_back(name, "");
        } else if (known(valued, name)) {
            if (equals != std::string::npos) {
                words.options.emplace_back(name, word.substr(equals + 1));
            } else if (i + 1 < args.size()) {
                words.options.emplace_back(name, args[++i]);
            } else {
                error = "option " + name + " needs a value";
                return false;
            }
        } else {
            // Any other name is refused, including a bare "--".
            error = "unknown option " + name;
            return false;
        }
    }
    return true;
}

// Any number from 0 to INT32_MAX; whether the plug-in has that program is not checked here.
bool parseProgram(const std::string& text, int32_t& program, std::string& error) {
    long parsed = 0;
    if (!parseInteger(text, parsed) || parsed < 0 || parsed > INT32_MAX) {
        error = "bad program '" + text + "': expected a program number from 0";
        return false;
    }
    program = static_cast<int32_t>(parsed);
    return true;
}

// A finite or infinite decimal; NaN is no number here.
bool parseNumber(const std::string& text, double& value) {
    // strtod is called before the empty check, but its result is not accepted for empty text.
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == 0 && !std::isnan(value);
}

// "X,Y"
bool parsePoint(const std::string& text, double& x, double& y) {
    // Split at the first comma, so "1,2,3" leaves "2,3" as Y, which fails.
    const size_t comma = text.find(',');
    return comma != std::string::npos && parseNumber(text.substr(0, comma), x) &&
           parseNumber(text.substr(comma + 1), y);
}

}  // namespace

bool parseRenderCommand(const std::vector<std::string>& args, RenderCommand& command,
                        std::string& error) {
    Words words;
    if (!splitWords(args, {"--param", "--program", "--block", "--rate", "--format"},
                    {"--keep-latency", "--same-length", "--demo", "--allow-truncated"}, words,
                    error))
        return false;
    // Options are applied in the order given: a later --program, --block or --rate overrides an
    // earlier one, and each --param is appended, so a repeated index is kept twice, in order.
    for (const auto& option : words.options) {
        const std::string& name = option.first;
        const std::string& value = option.second;
        if (name == "--param") {
            std::pair<int32_t, float> parameter;
            if (!parseParameter(value, parameter, error)) return false;
            command.settings.parameters.push_back(parameter);
        } else if (name == "--program") {
            if (!parseProgram(value, command.settings.program, error)) return false;
        } else if (name == "--block") {
            if (!parseRange("block size", value, kMinBlockSize, kMaxBlockSize,
                            command.settings.blockSize, error))
                return false;
        } else if (name == "--rate") {
            if (!parseRange("sample rate", value, kMinRate, kMaxRate, command.rate, error))
                return false;
        } else if (name == "--format") {
            // The name is not checked here; chooseOutputFormat judges it against the output's
            // type.
            command.format = value;
        } else if (name == "--keep-latency") {
            command.settings.keepLatency = true;
        } else if (name == "--same-length") {
            command.settings.sameLength = true;
        } else if (name == "--demo") {
            command.demo = true;
        } else if (name == "--allow-truncated") {
            command.allowTruncated = true;
        }
    }
    // Two words must never mean "render the demo over this file": the demo is asked for by name.
    const size_t wanted = command.demo ? 2 : 3;
    // Counted after every option is read, so --demo may stand anywhere among the words.
    if (words.positional.size() != wanted) {
        error = command.demo ? "render --demo needs PLUGIN OUT (and no input file)"
                             : "render needs PLUGIN IN OUT (or PLUGIN --demo OUT)";
        return false;
    }
    // The output is always the last positional word; the input is the second only without --demo.
    command.plugin = words.positional[0];
    if (!command.demo) command.input = words.positional[1];
    command.output = words.positional.back();
    // A non-zero rate is accepted only with --demo.
    if (command.rate != 0 && !command.demo) {
        error = "--rate applies to the demo signal only; a file renders at its own rate";
        return false;
    }
    return true;
}

bool parseSignalCommand(const std::vector<std::string>& args, SignalCommand& command,
                        std::string& error) {
    Words words;
    // --rate is the only option; a repeat overrides the earlier value.
    if (!splitWords(args, {"--rate"}, {}, words, error)) return false;
    for (const auto& option : words.options)
        if (!parseRange("sample rate", option.second, kMinRate, kMaxRate, command.rate, error))
            return false;
    // Exactly one positional word, the output.
    if (words.positional.size() != 1) {
        error = "signal needs OUT.wav";
        return false;
    }
    command.output = words.positional[0];
    return true;
}

bool parseEditorCommand(const std::vector<std::string>& args, EditorCommand& command,
                        std::string& error) {
    Words words;
    if (!splitWords(args,
                    {"--png", "--screenshot", "--seconds", "--program", "--param", "--click",
                     "--drag", "--idle"},
                    {"--window"}, words, error))
        return false;
    // These record that --seconds or --idle was given, which their default values cannot show, for
    // the combination checks below.
    bool seconds = false, idles = false;
    for (const auto& option : words.options) {
        const std::string& name = option.first;
        const std::string& value = option.second;
        // Refused up front, since an empty name would later read as no picture being asked for.
        if ((name == "--png" || name == "--screenshot") && value.empty()) {
            error = name + " needs a file name";
            return false;
        }
        if (name == "--window") {
            command.window = true;
        } else if (name == "--png") {
            command.png = value;
        } else if (name == "--screenshot") {
            command.screenshot = value;
        } else if (name == "--seconds") {
            seconds = true;
            // The bounds are inclusive, and inf fails the upper bound.
            if (!parseNumber(value, command.seconds) || command.seconds < 0 ||
                command.seconds > 3600) {
                error = "bad --seconds '" + value + "': expected 0 to 3600";
                return false;
            }
        } else if (name == "--program") {
            if (!parseProgram(value, command.settings.program, error)) return false;
        } else if (name == "--param") {
            std::pair<int32_t, float> parameter;
            if (!parseParameter(value, parameter, error)) return false;
            command.settings.parameters.push_back(parameter);
        } else if (name == "--click") {
            // A false first field marks a click and a true one a drag; a click fills only x1 and
            // y1, and the coordinates stay doubles.
            EditorCommand::Action action{false, 0, 0, 0, 0};
            if (!parsePoint(value, action.x1, action.y1)) {
                error = "bad --click '" + value + "': expected X,Y in window pixels, e.g. 100,20";
                return false;
            }
            command.actions.push_back(action);
        } else if (name == "--drag") {
            EditorCommand::Action action{true, 0, 0, 0, 0};
            // The drag is split at the first ':' into two points, each parsed as X,Y.
            const size_t colon = value.find(':');
            if (colon == std::string::npos ||
                !parsePoint(value.substr(0, colon), action.x1, action.y1) ||
                !parsePoint(value.substr(colon + 1), action.x2, action.y2)) {
                error = "bad --drag '" + value +
                        "': expected X1,Y1:X2,Y2 in window pixels, e.g. 100,200:100,150";
                return false;
            }
            command.actions.push_back(action);
        } else if (name == "--idle") {
            idles = true;
            // From 0 to 100000 idle calls, bounds included.
            if (!parseRange("idle count", value, 0, 100000, command.idles, error)) return false;
        }
    }
    // Exactly one positional word; a second one is named in the error.
    if (words.positional.size() != 1) {
        error = words.positional.empty()
                    ? "editor needs PLUGIN and --png OUT.png or --window"
                    : "editor takes one PLUGIN, not also '" + words.positional[1] + "'";
        return false;
    }
    command.plugin = words.positional[0];
    // --png and --window are exclusive, and one of the two is required.
    if (command.window && !command.png.empty()) {
        error = "--png draws the window offscreen and --window opens a real one: give one of them";
        return false;
    }
    if (!command.window && command.png.empty()) {
        error = "editor needs --png OUT.png (drawn offscreen) or --window (a real window)";
        return false;
    }
    // Only the first mismatch in this order is reported; --program and --param fit both modes.
    const char* wrong = nullptr;
    if (command.window && !command.actions.empty())
        wrong = "--click and --drag drive the offscreen window: they go with --png";
    else if (command.window && idles)
        wrong = "--idle goes with --png; --window idles at 30 Hz for --seconds";
    else if (!command.window && seconds)
        wrong = "--seconds goes with --window";
    else if (!command.window && !command.screenshot.empty())
        wrong = "--screenshot goes with --window; --png writes the offscreen picture";
    if (wrong) {
        error = wrong;
        return false;
    }
    return true;
}

}  // namespace host
}  // namespace quelvar
