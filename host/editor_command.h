// `quelvar-host editor`: a plug-in's window offscreen (a picture after a user's clicks and drags)
// or in a real X11 window.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "host/render.h"
#include "host/vst_host.h"

namespace quelvar {
namespace host {

struct EditorCommand {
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
    EffectSettings settings;
    std::vector<Action> actions;
    int idles = 1;  // offscreen idle calls after the last action, before the picture
};

// Shows the window of `instance`, loaded from `command.plugin`, set up as the command says;
// prints what the editor sent the host (automate, begin and end of edits) on `out`. Returns the
// exit status, with a one-line reason on `err` for any but 0: 2 for what the command asks that
// the plug-in cannot give (a program or parameter it lacks, a click outside its window).
int runEditorCommand(const EditorCommand& command, const Instance& instance, std::ostream& out,
                     std::ostream& err);

}  // namespace host
}  // namespace quelvar
