// quelvar-host's commands, apart from the process around them so they can be run in a test.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace quelvar {
namespace host {

// `args` are the words after the program name. Results go to `out`; each failure is one line
// on `err` and a non-zero result. `terminal` tells whether `err` is a terminal (progress bar).
int runHost(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            bool terminal);

}  // namespace host
}  // namespace quelvar
