// quelvar-host: shows what a plug-in tells a host, and renders audio through it.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "host/cli.h"
#include "host/output_target.h"

int main(int argc, char** argv) {
    quelvar::host::removeTemporaryOnSignals();
    const std::vector<std::string> args(argv + 1, argv + argc);
    return quelvar::host::runHost(args, std::cout, std::cerr, isatty(STDERR_FILENO) != 0);
}
