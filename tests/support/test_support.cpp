/*
 * Loads our built plug-ins from the build's plug-in folder, checks what a host reads of them
 * against the identity table, makes test signals and runs programs in processes of their own.
 * Every path handed out by pluginPath first pins the drawing libraries in the process, so a load
 * through load or a caller of its own keeps them loaded. A failed load is reported as a test
 * failure, and the caller gets back a result with no instance.
 */
#include "tests/support/test_support.h"

#include <dirent.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "tests/support/identities.h"

namespace quelvar {
namespace test {

namespace {

// Our plug-ins draw their windows with Cairo, which brings pixman, fontconfig and FreeType into
// the process with them. Those keep start-up allocations (pixman's at load time) for the life of
// the process; when a test unloads the last plug-in they would be unmapped with it and the leak
// checker would report what they still held. Kept loaded, they stay reachable, as in a host.
void keepDrawingLibrariesLoaded() {
    // A function-local static, so the libraries are opened once per process even when plug-ins
    // load from several threads. RTLD_NODELETE keeps each library mapped after its last dlclose. A
    // library that fails to open is skipped, and its handle is never kept.
    static const bool kept = [] {
        for (const char* name : {"libpixman-1.so.0", "libcairo.so.2", "libfontconfig.so.1",
                                 "libfreetype.so.6", "libX11.so.6"})
            dlopen(name, RTLD_NOW | RTLD_NODELETE);
        return true;
    }();
    (void)kept;
}

}  // namespace

std::string pluginPath(const std::string& product) {
    keepDrawingLibrariesLoaded();
    return std::string(QUELVAR_PLUGIN_DIR) + "/" + product + ".so";
}

// A folder that cannot be opened gives an empty list. Only names longer than ".so" that end in it
// are kept, with the suffix removed, which also leaves out "." and "..".
std::vector<std::string> builtPlugins() {
    std::vector<std::string> products;
    if (DIR* dir = opendir(QUELVAR_PLUGIN_DIR)) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0)
                products.push_back(name.substr(0, name.size() - 3));
        }
        closedir(dir);
    }
    // Sorted so that nextBuiltPlugin can search it.
    std::sort(products.begin(), products.end());
    return products;
}

std::string nextBuiltPlugin(const std::string& product) {
    const std::vector<std::string> built = builtPlugins();
    // Finds the first name after `product`. For the list {Brasquel, Osmalith, Veltrane}, Osmalith
    // gives Veltrane and Veltrane wraps round to Brasquel.
    auto it = std::upper_bound(built.begin(), built.end(), product);
    return it == built.end() ? built.front() : *it;
}

LoadedPlugin load(const std::string& product, float rate, int blockSize) {
    LoadedPlugin loaded;
    std::string error;
    loaded.library = host::PluginLibrary::open(pluginPath(product), error);
    // On either failure the caller gets back what was filled so far, so it must check the instance
    // before using it.
    if (!loaded.library) {
        ADD_FAILURE() << error;
        return loaded;
    }
    loaded.instance = host::Instance::create(*loaded.library);
    if (!loaded.instance) {
        ADD_FAILURE() << product << " gave no effect";
        return loaded;
    }
    loaded.instance->start(rate, blockSize);
    return loaded;
}

void expectIdentity(const host::Instance& instance, const std::string& product) {
    const Identity* identity = findIdentity(product);
    // An assertion inside a function that returns nothing returns from this function only, so an
    // unknown product skips the other checks.
    ASSERT_NE(identity, nullptr) << product << " is not in the identity table";
    EXPECT_EQ(instance.effectName(), identity->effectName);
    EXPECT_EQ(instance.productString(), identity->effectName);
    EXPECT_EQ(instance.vendorString(), kVendor);
    EXPECT_EQ(instance.uniqueId(), identity->uniqueId);
    EXPECT_EQ(instance.numParams(), identity->numParams);
    EXPECT_EQ(instance.numPrograms(), identity->numPrograms);
    EXPECT_EQ(instance.record()->numInputs, 2);
    EXPECT_EQ(instance.record()->numOutputs, 2);
}

std::vector<float> binSine(size_t frames, double cycles, float amplitude) {
    std::vector<float> signal(frames);
    for (size_t i = 0; i < frames; ++i)
        signal[i] = amplitude * static_cast<float>(std::sin(2.0 * M_PI * cycles * i / 1024.0));
    return signal;
}

std::vector<float> noise(size_t frames, float amplitude, unsigned seed) {
    // A fixed seed gives the same sequence of samples on every run.
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> uniform(-amplitude, amplitude);
    std::vector<float> signal(frames);
    for (float& s : signal) s = uniform(generator);
    return signal;
}

Stereo run(const host::Instance& instance, const std::vector<float>& left,
           const std::vector<float>& right, int blockSize) {
    Stereo out{std::vector<float>(left.size()), std::vector<float>(right.size())};
    instance.processStereo(left.data(), right.data(), out.left.data(), out.right.data(),
                           static_cast<int64_t>(left.size()), blockSize);
    return out;
}

int openFileCount() {
    int count = 0;
    // The count includes "." and ".." and the descriptor that opendir itself holds, so only the
    // difference between two counts means anything.
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir)) ++count;
        closedir(dir);
    }
    return count;
}

ProgramRun runProgram(const char* program, const std::vector<std::string>& arguments) {
    ProgramRun run;
    int pipeEnds[2];
    // If no pipe can be made, the status stays at -1 and describe reports "no status".
    if (pipe(pipeEnds) != 0) return run;
    const pid_t child = fork();
    if (child == 0) {
        // The child sends both its standard output and its standard error into the pipe, then
        // closes both of the pipe's original ends.
        dup2(pipeEnds[1], 1);
        dup2(pipeEnds[1], 2);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program));
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program, argv.data());
        // _exit leaves out the exit handlers of the copied test process, and 127 marks a program
        // that could not be run.
        _exit(127);
    }
    // The parent must close its write end, or read would never see end of file once the child
    // exits. If fork fails, this also closes the only write end, so the read loop ends at once.
    close(pipeEnds[1]);
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, n);
    close(pipeEnds[0]);
    if (child > 0) waitpid(child, &run.status, 0);
    return run;
}

bool ProgramRun::succeeded() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

std::string ProgramRun::describe() const {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "no status";
}

}  // namespace test
}  // namespace quelvar
