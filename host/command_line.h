// The command line of quelvar-host, parsed into what each command needs. Everything that can be
// checked without loading the plug-in is checked here.
#pragma once

#include <string>
#include <vector>

#include "host/editor_command.h"
#include "host/render.h"

namespace quelvar {
namespace host {

struct RenderCommand {
    std::string plugin;
    std::string input;  // empty with `demo`
    std::string output;
    RenderSettings settings;
    bool demo = false;            // render the generated demo signal instead of a file
    int rate = 0;                 // the demo signal's rate; 0: not given
    std::string format;           // the output's sample format; empty: the input's
    bool allowTruncated = false;  // render a cut input as far as it goes
};

// `args` are the words after "render". Returns false with a one-line `error` on bad input.
bool parseRenderCommand(const std::vector<std::string>& args, RenderCommand& command,
                        std::string& error);

struct SignalCommand {
    std::string output;
    int rate = 44100;
};

// `args` are the words after "signal".
bool parseSignalCommand(const std::vector<std::string>& args, SignalCommand& command,
                        std::string& error);

// `args` are the words after "editor".
bool parseEditorCommand(const std::vector<std::string>& args, EditorCommand& command,
                        std::string& error);

// Accepted host block sizes and sample rates.
constexpr int kMinBlockSize = 1;
constexpr int kMaxBlockSize = 65536;
constexpr int kMinRate = 8000;
constexpr int kMaxRate = 768000;

}  // namespace host
}  // namespace quelvar
