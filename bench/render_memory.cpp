// Renders a long file through quelvar-host and reports the render's peak memory, beside the
// same render of one minute: streaming keeps the two equal whatever the length.
//   quelvar_render_memory [MINUTES] [PRODUCT | all]   (default: 60 minutes through Brasquel)
// "all" renders through every plug-in in the build, the same input for each.
// The input (16-bit stereo at 44.1 kHz, 10.6 MB a minute) and the output are written to
// $TMPDIR (or /tmp) and removed afterwards.
#include <fcntl.h>
#include <sndfile.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;

// A tone with a slow tremolo over quiet noise, written a second at a time.
bool writeInput(const std::string& path, int minutes) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    std::vector<float> second(2 * kRate);
    unsigned seed = 1;
    for (long s = 0; s < 60L * minutes; ++s) {
        for (int i = 0; i < kRate; ++i) {
            const double t = s + static_cast<double>(i) / kRate;
            seed = seed * 1664525u + 1013904223u;
            const double hiss = 0.02 * (static_cast<double>(seed >> 8) / 8388608.0 - 1.0);
            const double tone = 0.3 * std::sin(2 * M_PI * 440.0 * t) * (0.6 + 0.4 * std::sin(t));
            second[2 * i] = static_cast<float>(tone + hiss);
            second[2 * i + 1] = static_cast<float>(0.8 * tone - hiss);
        }
        if (sf_writef_float(file, second.data(), kRate) != kRate) {
            sf_close(file);
            return false;
        }
    }
    return sf_close(file) == 0;
}

struct Run {
    bool ok = false;
    long peakKilobytes = 0;
    double seconds = 0;
};

Run render(const std::string& plugin, const std::string& in, const std::string& out) {
    Run run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) return run;
    if (child == 0) {
        // Only the figures are of interest here, not what the host says.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execl(QUELVAR_HOST_PROGRAM, "quelvar-host", "render", plugin.c_str(), in.c_str(),
              out.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (wait4(child, &status, 0, &usage) != child) return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakKilobytes = usage.ru_maxrss;
    return run;
}

// The plug-ins to render through: the one named, or every one in the build's plug-in folder.
std::vector<std::string> productsFor(const std::string& name) {
    if (name != "all") return {name};
    std::vector<std::string> products;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(QUELVAR_PLUGIN_DIR, error))
        if (entry.path().extension() == ".so") products.push_back(entry.path().stem().string());
    std::sort(products.begin(), products.end());
    return products;
}

}  // namespace

int main(int argc, char** argv) {
    const int minutes = argc > 1 ? std::atoi(argv[1]) : 60;
    const std::vector<std::string> products = productsFor(argc > 2 ? argv[2] : "Brasquel");
    if (minutes < 1 || products.empty()) {
        std::fprintf(stderr, "usage: quelvar_render_memory [MINUTES] [PRODUCT | all]\n");
        return 2;
    }
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern =
        std::string(temporary && *temporary ? temporary : "/tmp") + "/quelvar-render-memory-XXXXXX";
    if (!mkdtemp(&pattern[0])) {
        std::perror("quelvar_render_memory: scratch directory");
        return 1;
    }
    const fs::path dir = pattern;
    int status = 0;
    for (int length : {1, minutes}) {
        const std::string in = (dir / "in.wav").string(), out = (dir / "out.wav").string();
        if (!writeInput(in, length)) {
            std::fprintf(stderr, "quelvar_render_memory: cannot write %s\n", in.c_str());
            status = 1;
            break;
        }
        for (const std::string& product : products) {
            const std::string plugin = std::string(QUELVAR_PLUGIN_DIR) + "/" + product + ".so";
            const Run run = render(plugin, in, out);
            fs::remove(out);
            if (!run.ok) {
                std::fprintf(stderr,
                             "quelvar_render_memory: the render of %d min through %s failed\n",
                             length, product.c_str());
                status = 1;
                continue;
            }
            std::printf(
                "%s, %3d min of 16-bit stereo at 44.1 kHz: peak memory %6.1f MB, %6.1f s "
                "(%.0fx real time)\n",
                product.c_str(), length, run.peakKilobytes / 1024.0, run.seconds,
                60.0 * length / run.seconds);
            std::fflush(stdout);
        }
        fs::remove(in);
        if (status != 0) break;
        if (length == minutes) break;
    }
    fs::remove_all(dir);
    return status;
}
