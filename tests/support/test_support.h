// Helpers the tests share: loading our built plug-ins and making test signals.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/vst_host.h"

namespace quelvar {
namespace test {

// Path of a built plug-in, e.g. pluginPath("Brasquel").
std::string pluginPath(const std::string& product);
// Every plug-in in the build's plug-in folder, by product name.
std::vector<std::string> builtPlugins();
// The built plug-in after `product` in that list, wrapping round: another library to load
// beside it (itself when it is the only one).
std::string nextBuiltPlugin(const std::string& product);

// A loaded plug-in with one instance, started at the given rate and block size.
struct LoadedPlugin {
    std::unique_ptr<host::PluginLibrary> library;
    std::unique_ptr<host::Instance> instance;
    host::Instance& operator*() const { return *instance; }
    host::Instance* operator->() const { return instance.get(); }
};
LoadedPlugin load(const std::string& product, float rate = 44100.0f, int blockSize = 512);

// Checks the names, vendor, unique id, counts and stereo I/O a host reads against the product's
// row of the identity table.
void expectIdentity(const host::Instance& instance, const std::string& product);

// A sine of `amplitude` with `cycles` periods per 1024 samples (bin-centred for the 1024-point
// transforms when cycles is whole).
std::vector<float> binSine(size_t frames, double cycles, float amplitude);
// Uniform noise in -amplitude..amplitude from a fixed seed.
std::vector<float> noise(size_t frames, float amplitude, unsigned seed = 1);

// Runs a stereo signal through the instance in host blocks; returns {left, right}.
struct Stereo {
    std::vector<float> left, right;
};
Stereo run(const host::Instance& instance, const std::vector<float>& left,
           const std::vector<float>& right, int blockSize = 512);

// File descriptors this process holds open (sockets to the X server among them).
int openFileCount();

// A program run to its end in a process of its own (a host that may die of what it tests): its
// wait status and everything it printed, standard output and error together.
struct ProgramRun {
    int status = -1;
    std::string output;
    bool succeeded() const;        // exit status 0
    std::string describe() const;  // "exit status 1", "signal 11"
};
ProgramRun runProgram(const char* program, const std::vector<std::string>& arguments);

}  // namespace test
}  // namespace quelvar
