// What the step-driven test hosts share (error_trap_host, server_loss_host): a host process that
// loads the plug-ins named on its command line and runs a list of steps, "STEP, STEP X, ...",
// each naming at most one of them (X: A or B, the plug-in given first or second). Every step is
// written to stderr before it runs; a step that goes wrong ends the process with status 2.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "host/vst_host.h"

namespace quelvar {
namespace step_host {

[[noreturn]] inline void fail(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    std::exit(2);
}

// Loads the library and starts one instance, or fails. `PlugIn` has `path`, `library` and
// `instance`.
template <class PlugIn>
void load(PlugIn& plugin) {
    std::string error;
    plugin.library = host::PluginLibrary::open(plugin.path, error);
    if (!plugin.library) fail(error);
    plugin.instance = host::Instance::create(*plugin.library);
    if (!plugin.instance) fail("the plug-in declined: " + plugin.path);
    plugin.instance->start(44100.0f, 512);
}

// Calls run(step, plugin) for each step of `list` in order, the plug-in letter taken off the
// step and its plug-in passed (null for a step that names none); a step naming a plug-in that
// is not there, or was unloaded, fails.
template <class PlugIn, class Run>
void runSteps(const std::string& list, std::vector<PlugIn>& plugins, Run run) {
    std::istringstream steps(list);
    for (std::string step; std::getline(steps, step, ',');) {
        const size_t first = step.find_first_not_of(' ');
        step = first == std::string::npos
                   ? ""
                   : step.substr(first, step.find_last_not_of(' ') - first + 1);
        std::fprintf(stderr, "%s\n", step.c_str());
        PlugIn* plugin = nullptr;
        const size_t space = step.rfind(' ');
        if (space != std::string::npos && step.size() == space + 2 &&
            (step.back() == 'A' || step.back() == 'B')) {
            const size_t index = static_cast<size_t>(step.back() - 'A');
            if (index >= plugins.size()) fail("no plug-in " + step.substr(space + 1));
            plugin = &plugins[index];
            step.resize(space);
            if (!plugin->instance) fail("unloaded already");
        }
        run(step, plugin);
    }
}

}  // namespace step_host
}  // namespace quelvar
