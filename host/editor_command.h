// `quelvar-host editor`: a plug-in's window offscreen (a picture after a user's clicks and drags)
// or in a real X11 window.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quelvar {
namespace host {

extern const char* const kEditorUsage;

struct EditorCommand {
    struct Setting {
        int index;
        float value;
    };
    // A user's action, in the order given: a click when `drag` is false.
    struct Action {
        bool drag;
        double x1, y1, x2, y2;
    };
    std::string plugin;
    std::string png;         // offscreen picture
    bool window = false;     // a real window instead
    double seconds = 2.0;    // how long the real window stays
    std::string screenshot;  // the real window's pixels
    int program = -1;
    std::vector<Setting> settings;
    std::vector<Action> actions;
    int idles = 1;
};

// `args` are the words after "editor". Returns false with a one-line `error` on bad input.
bool parseEditorCommand(const std::vector<std::string>& args, EditorCommand& command,
                        std::string& error);

// Runs it; prints what the editor sent the host (automate, begin and end of edits) on `out`.
int runEditorCommand(const EditorCommand& command, std::ostream& out, std::ostream& err);

}  // namespace host
}  // namespace quelvar
