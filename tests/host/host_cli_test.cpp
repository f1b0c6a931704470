// quelvar-host's commands, run in-process: what they accept, what they write, and that a
// failure is one line on stderr with nothing written.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/audio_file.h"
#include "host/cli.h"
#include "host/command_line.h"
#include "host/demo_signal.h"
#include "host/render.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace quelvar::host;
using quelvar::test::binSine;
using quelvar::test::pluginPath;
using quelvar::test::ScratchDir;

namespace {

struct HostRun {
    int status;
    std::string out, err;
};

HostRun host(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = runHost(args, out, err, false);
    return {status, out.str(), err.str()};
}

// Runs each command in-process in a child which, when this process is root, has first become
// the unprivileged user nobody (uid and gid 65534, no supplementary groups): root may read and
// write any file, so a refusal meant for users would never be tried. The files a command needs
// must be reachable by that user. False when root cannot become nobody.
bool runUnprivileged(const std::vector<std::vector<std::string>>& commands,
                     std::vector<HostRun>& runs) {
    // The child writes each run as "STATUS OUT-LENGTH ERR-LENGTH\n" and the bytes of both.
    runs.clear();
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return true;
    }
    const pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        return true;
    }
    if (child == 0) {
        close(pipeEnds[0]);
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        std::string report;
        for (const auto& args : commands) {
            const HostRun run = host(args);
            report += std::to_string(run.status) + " " + std::to_string(run.out.size()) + " " +
                      std::to_string(run.err.size()) + "\n" + run.out + run.err;
        }
        const bool sent = ::write(pipeEnds[1], report.data(), report.size()) ==
                          static_cast<ssize_t>(report.size());
        _exit(sent ? 0 : 4);
    }
    close(pipeEnds[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) return false;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    std::istringstream in(report);
    for (HostRun run{}; in >> run.status;) {
        size_t outLength = 0, errLength = 0;
        in >> outLength >> errLength;
        in.get();
        run.out.assign(outLength, '\0');
        run.err.assign(errLength, '\0');
        in.read(&run.out[0], static_cast<std::streamsize>(outLength));
        in.read(&run.err[0], static_cast<std::streamsize>(errLength));
        runs.push_back(run);
    }
    return true;
}

// Writes `channels` interleaved channels of `frames` samples with libsndfile.
void writeWav(const std::string& path, int channels, const std::vector<float>& interleaved,
              int rate = 44100, int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    sf_writef_float(file, interleaved.data(),
                    static_cast<sf_count_t>(interleaved.size() / channels));
    sf_close(file);
}

StereoSignal readBack(const std::string& path) {
    StereoSignal signal;
    std::string error;
    EXPECT_TRUE(readStereo(path, signal, error)) << error;
    return signal;
}

// Largest difference between out[i] and in[i - shift], away from both ends: the first frames
// start from silence and the last ones hold the cut where the input stops.
double worstShifted(const std::vector<float>& out, const std::vector<float>& in, size_t shift) {
    double worst = 0.0;
    for (size_t i = shift + 2048; i + 2048 < out.size(); ++i)
        worst = std::max(worst, std::fabs(static_cast<double>(out[i]) - in[i - shift]));
    return worst;
}

bool haveSox() { return std::system("command -v sox >/dev/null 2>&1") == 0; }

// What sox says when it reads the file through (nothing for a file it reads cleanly).
std::string soxSays(const std::string& path) {
    const std::string command = "sox -V2 '" + path + "' -n 2>&1";
    std::string said;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe)) said += buffer;
        if (pclose(pipe) != 0 && said.empty()) said = "sox failed";
    }
    return said;
}

// The file's format as libsndfile reads it, and its largest sample.
struct ReadBack {
    bool opened = false;
    SF_INFO info{};
    float peak = 0.0f;
};
ReadBack readFile(const std::string& path) {
    ReadBack back;
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &back.info);
    if (!file) return back;
    back.opened = true;
    std::vector<float> samples(static_cast<size_t>(back.info.frames) * back.info.channels);
    sf_readf_float(file, samples.data(), back.info.frames);
    sf_close(file);
    for (float sample : samples) back.peak = std::max(back.peak, std::fabs(sample));
    return back;
}

}  // namespace

TEST(RenderCommandLine, AcceptsOptionsInAnyPlaceAndBothSpellings) {
    RenderCommand command;
    std::string error;
    ASSERT_TRUE(parseRenderCommand({"--param", "1=0.25", "P.so", "--block=333", "in.wav",
                                    "--param=0=1", "out.wav", "--keep-latency", "--program", "3",
                                    "--same-length", "--format=pcm24", "--allow-truncated"},
                                   command, error))
        << error;
    EXPECT_EQ(command.plugin, "P.so");
    EXPECT_EQ(command.input, "in.wav");
    EXPECT_EQ(command.output, "out.wav");
    EXPECT_EQ(command.settings.blockSize, 333);
    EXPECT_EQ(command.settings.program, 3);
    EXPECT_TRUE(command.settings.keepLatency);
    EXPECT_TRUE(command.settings.sameLength);
    EXPECT_TRUE(command.allowTruncated);
    EXPECT_EQ(command.format, "pcm24");
    EXPECT_FALSE(command.demo);
    const std::vector<std::pair<int32_t, float>> expected = {{1, 0.25f}, {0, 1.0f}};
    EXPECT_EQ(command.settings.parameters, expected);

    RenderCommand demo;
    ASSERT_TRUE(parseRenderCommand({"P.so", "--demo", "out.wav", "--rate", "48000"}, demo, error))
        << error;
    EXPECT_TRUE(demo.demo);
    EXPECT_TRUE(demo.input.empty());
    EXPECT_EQ(demo.output, "out.wav");
    EXPECT_EQ(demo.rate, 48000);
    EXPECT_FALSE(demo.settings.sameLength);
    EXPECT_EQ(demo.settings.program, -1);
    EXPECT_EQ(demo.settings.blockSize, 512);
    EXPECT_FALSE(demo.settings.keepLatency);
}

TEST(RenderCommandLine, RefusesBadWordsWithAReason) {
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{"P.so"}, "render needs"},
        // One file name used to mean "render the demo over it": now it is refused.
        {{"P.so", "song.wav"}, "render needs PLUGIN IN OUT"},
        {{"P.so", "a", "b", "c"}, "render needs"},
        {{"P.so", "--demo", "in.wav", "out.wav"}, "--demo needs PLUGIN OUT"},
        {{"P.so", "in.wav", "out.wav", "--rate", "48000"}, "demo signal only"},
        {{"P.so", "o.wav", "--format"}, "needs a value"},
        {{"P.so", "o.wav", "--param", "0=1.5"}, "outside 0..1"},
        {{"P.so", "o.wav", "--param", "0=-0.1"}, "outside 0..1"},
        {{"P.so", "o.wav", "--param", "0=inf"}, "outside 0..1"},
        {{"P.so", "o.wav", "--param", "0=nan"}, "not a number"},
        {{"P.so", "o.wav", "--param", "0=half"}, "not a number"},
        {{"P.so", "o.wav", "--param", "0=0.5x"}, "not a number"},
        {{"P.so", "o.wav", "--param", "0="}, "not a number"},
        {{"P.so", "o.wav", "--param", "x=0.5"}, "INDEX=VALUE"},
        {{"P.so", "o.wav", "--param", "0.5"}, "INDEX=VALUE"},
        {{"P.so", "o.wav", "--param"}, "needs a value"},
        {{"P.so", "o.wav", "--program", "-1"}, "bad program"},
        {{"P.so", "o.wav", "--program", "two"}, "bad program"},
        {{"P.so", "o.wav", "--block", "0"}, "bad block size"},
        {{"P.so", "o.wav", "--block", "-64"}, "bad block size"},
        {{"P.so", "o.wav", "--block", "100000"}, "bad block size"},
        {{"P.so", "o.wav", "--block", "64.5"}, "bad block size"},
        {{"P.so", "o.wav", "--rate", "0"}, "bad sample rate"},
        {{"P.so", "o.wav", "--rate", "44.1k"}, "bad sample rate"},
        {{"P.so", "o.wav", "--rate", "99999999999999999999"}, "bad sample rate"},
        {{"P.so", "o.wav", "--keep-latency=1"}, "takes no value"},
        {{"P.so", "o.wav", "--depth", "1"}, "unknown option"},
    };
    for (const auto& c : cases) {
        RenderCommand command;
        std::string error;
        EXPECT_FALSE(parseRenderCommand(c.args, command, error)) << c.args.back();
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// Every failure is reported as one line with the documented status (2 for what the user gave,
// 1 for what failed while running), and leaves the directory as it was: the input, a file that
// already stood at the output path, and no temporary file.
TEST(HostCommand, FailuresWriteNothing) {
    ScratchDir dir;
    const std::string brasquel = pluginPath("Brasquel");
    const std::string out = dir / "out.wav";
    const std::string notAPlugin = dir / "notes.txt";
    const std::string stereoIn = dir / "in.wav";
    const std::string linkToIn = dir / "link.wav";
    const std::string hardLinkToIn = dir / "hard.wav";
    const std::string threeChannels = dir / "three.wav";
    const std::string notAudio = dir / "text.wav";
    const std::string truncated = dir / "cut.wav";
    const std::string headerOnly = dir / "header.wav";
    const std::string cutFlac = dir / "cut.flac";
    {
        std::ofstream(notAPlugin) << "not a plug-in\n";
        std::ofstream(notAudio) << "not audio either\n";
        writeWav(stereoIn, 2, std::vector<float>(2 * 4096, 0.1f));
        writeWav(threeChannels, 3, std::vector<float>(3 * 4096, 0.1f));
        fs::create_symlink("in.wav", linkToIn);
        fs::create_hard_link(stereoIn, hardLinkToIn);
        // A copy cut short of what its header promises, and one cut right after the header.
        fs::copy_file(stereoIn, truncated);
        fs::resize_file(truncated, fs::file_size(stereoIn) / 2);
        writeWav(headerOnly, 2, std::vector<float>(2 * 4096, 0.1f), 44100,
                 SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        fs::resize_file(headerOnly, 44);
        // FLAC's frame count is in its header too; noise keeps the file from compressing away.
        const auto hiss = quelvar::test::noise(2 * 44100, 0.5f);
        writeWav(cutFlac, 2, hiss, 44100, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
        fs::resize_file(cutFlac, fs::file_size(cutFlac) / 2);
    }
    fs::create_symlink("gone/away.wav", dir / "away.wav");  // into a directory that is not there
    const std::string png = dir / "window.png";
    const int usage = 2, failed = 1;
    const struct {
        std::vector<std::string> args;
        int status;
        std::string reason;
    } cases[] = {
        {{"render", dir / "missing.so", "--demo", out},
         usage,
         "no such file: " + dir / "missing.so"},
        {{"render", dir.str(), "--demo", out}, usage, dir.str() + " is a directory, not a plug-in"},
        {{"render", notAPlugin, "--demo", out}, failed, "not a loadable plug-in"},
        {{"render", DECLINING_PLUGIN, "--demo", out}, failed, "gave no effect"},
        {{"render", brasquel, dir / "missing.wav", out}, usage, "no such file"},
        {{"render", brasquel, dir.str(), out}, usage, dir.str() + " is a directory, not an audio"},
        {{"render", brasquel, notAudio, out}, usage, "cannot read audio"},
        {{"render", brasquel, threeChannels, out}, usage, "3 channels"},
        {{"render", brasquel, stereoIn, stereoIn}, usage, "refusing to write over the input"},
        {{"render", brasquel, stereoIn, linkToIn}, usage, "refusing to write over the input"},
        {{"render", brasquel, linkToIn, hardLinkToIn}, usage, "refusing to write over the input"},
        {{"render", brasquel, stereoIn, brasquel}, usage, "refusing to write over the plug-in"},
        {{"render", brasquel, truncated, out}, usage, "is truncated"},
        {{"render", brasquel, headerOnly, out}, usage, "holds no audio"},
        {{"render", brasquel, cutFlac, out}, usage, "cannot be decoded past frame"},
        {{"render", brasquel, "--demo", out, "--param", "2=0.5"},
         usage,
         "unknown parameter index 2"},
        {{"render", brasquel, "--demo", out, "--param", "-1=0.5"},
         usage,
         "unknown parameter index -1"},
        {{"render", brasquel, "--demo", out, "--param", "0=2"}, usage, "outside 0..1"},
        {{"render", brasquel, "--demo", out, "--program", "16"},
         usage,
         "program 16 is out of range"},
        {{"render", brasquel, "--demo", out, "--block", "0"}, usage, "bad block size"},
        {{"render", brasquel, stereoIn, out, "--rate", "48000"}, usage, "demo signal only"},
        {{"render", brasquel, stereoIn, dir / "out.mp3"}, usage, "cannot tell the file type"},
        {{"render", brasquel, stereoIn, out, "--format", "pcm8"}, usage, "bad format"},
        {{"render", brasquel, stereoIn, dir / "o.flac", "--format", "float"},
         usage,
         "a FLAC file cannot hold 32-bit float samples (it holds 8-bit, 16-bit or 24-bit)"},
        {{"render", brasquel, stereoIn, dir / "o.ogg", "--format", "pcm24"},
         usage,
         "an Ogg Vorbis file cannot hold 24-bit samples (it holds Vorbis only)"},
        {{"render", brasquel, "--demo", dir / "o.ogg", "--rate", "384000"},
         usage,
         "an Ogg Vorbis file cannot hold audio at 384000 Hz (200000 Hz at most)"},
        {{"render", brasquel, "--demo", dir / "o.flac", "--rate", "768000"},
         usage,
         "a FLAC file cannot hold audio at 768000 Hz (655350 Hz at most)"},
        {{"render", brasquel, stereoIn, dir / "."}, usage, "is a directory"},
        {{"render", brasquel, stereoIn, dir / "no-such-dir/out.wav"},
         usage,
         "the directory " + dir / "no-such-dir" + " does not exist"},
        {{"render", brasquel, stereoIn, dir / "away.wav"},
         usage,
         "the directory " + dir / "gone" + " does not exist"},
        {{"render", brasquel, stereoIn, stereoIn + "/sub/out.wav"},
         usage,
         stereoIn + " is not a directory"},
        {{"render", brasquel, stereoIn, "/dev/full"},
         failed,
         "cannot write /dev/full: the disk is full"},
        {{"signal", dir / "no-such-dir/s.wav"}, usage, "does not exist"},
        {{"signal", "/dev/full"}, failed, "the disk is full"},
        {{"info", dir / "missing.so"}, usage, "no such file"},
        {{"info", notAPlugin}, failed, "not a loadable plug-in"},
        {{"info", DECLINING_PLUGIN}, failed, "gave no effect"},
        {{"editor", dir / "missing.so", "--png", png}, usage, "no such file"},
        {{"editor", DECLINING_PLUGIN, "--png", png}, failed, "gave no effect"},
        {{"editor", brasquel, "--png", dir / "no-such-dir/w.png"}, usage, "does not exist"},
        {{"editor", brasquel, "--png", png, "--click", "2000,10"},
         usage,
         "--click at 2000,10 is outside the window, which is 208 x 240 pixels"},
        {{"editor", brasquel, "--png", png, "--drag", "-1,10:5,10"},
         usage,
         "--drag starting at -1,10 is outside the window"},
        {{"editor", brasquel, "--png", png, "--param", "0=1.5"}, usage, "outside 0..1"},
        {{"editor", brasquel, "--png", png, "--param", "2=0.5"},
         usage,
         "unknown parameter index 2"},
        {{"editor", brasquel, "--png", png, "--program", "16"},
         usage,
         "program 16 is out of range"},
        {{"bounce", brasquel}, usage, "unknown command"},
    };
    { std::ofstream(out) << "kept"; }
    const auto before = dir.entries();
    const auto inputSize = fs::file_size(stereoIn);
    for (const auto& c : cases) {
        const HostRun run = host(c.args);
        EXPECT_EQ(run.status, c.status) << c.reason;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_EQ(run.err.rfind("quelvar-host: ", 0), 0u) << run.err;
        EXPECT_EQ(run.err.find("System error"), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(dir.entries(), before) << c.reason;
        EXPECT_EQ(fs::file_size(stereoIn), inputSize) << c.reason;
    }
    std::ifstream kept(out);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// A plug-in named without a slash is the file in the current folder, as a user typing it there
// means: not a library the loader searches for, which would miss it or find another one so
// named along LD_LIBRARY_PATH. Run as the program, in a folder of its own.
TEST(HostCommand, ABarePlugInNameIsTheFileInTheCurrentFolder) {
    ScratchDir dir;
    fs::create_directory(dir / "here");
    fs::create_directory(dir / "elsewhere");
    fs::copy_file(pluginPath("Brasquel"), dir / "here/Brasquel.so");
    fs::copy_file(pluginPath("Veltrane"), dir / "elsewhere/Brasquel.so");
    for (const std::string& libraryPath : {std::string(), dir / "elsewhere"}) {
        const std::string searched =
            libraryPath.empty() ? "" : "LD_LIBRARY_PATH='" + libraryPath + "' ";
        const std::string command = "cd '" + dir / "here" + "' && " + searched +
                                    "'" QUELVAR_HOST_PROGRAM "' info Brasquel.so 2>&1";
        std::string said;
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe)) said += buffer;
        const int status = pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << libraryPath << ": " << said;
        EXPECT_EQ(said.rfind("effect name:    Brasquel v1.5\n", 0), 0u)
            << libraryPath << ": " << said;
    }
}

// What a cut input holds is rendered on request, with a warning.
TEST(HostCommand, AllowTruncatedRendersWhatIsThere) {
    ScratchDir dir;
    writeWav(dir / "in.wav", 2, std::vector<float>(2 * 8192, 0.1f));
    fs::resize_file(dir / "in.wav", fs::file_size(dir / "in.wav") - 4 * 4096);
    const HostRun run = host({"render", pluginPath("Brasquel"), dir / "in.wav", dir / "out.wav",
                              "--allow-truncated", "--same-length"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("quelvar-host: warning: " + (dir / "in.wav") +
                           " is truncated: it holds fewer frames than its header promises; "
                           "rendered what is there\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(readBack(dir / "out.wav").frames(), 8192u - 2048u);
}

// The frames libsndfile decodes from `path` before it ends or its decoder fails.
int64_t decodableFrames(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return -1;
    std::vector<float> block(2 * 4096);
    int64_t frames = 0;
    for (sf_count_t got = 4096; got == 4096 && sf_error(file) == SF_ERR_NO_ERROR;) {
        got = sf_readf_float(file, block.data(), 4096);
        frames += std::max<sf_count_t>(got, 0);
    }
    sf_close(file);
    return frames;
}

// Inputs cut short where the header cannot say how much is missing (an Ogg without its last
// page, whose length libsndfile gives as the largest count there is; a FLAC whose decoder
// loses sync at the cut) and inputs at a rate the effects do not list: each is told in one
// line with no made-up figure, refused unless --allow-truncated, and rendered with a warning
// as far as it decodes when allowed.
TEST(HostCommand, CutInputsAndUnlistedRatesAreTold) {
    ScratchDir dir;
    const auto hiss = quelvar::test::noise(2 * 2 * 44100, 0.2f);
    writeWav(dir / "cut.ogg", 2, hiss, 44100, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    fs::resize_file(dir / "cut.ogg", fs::file_size(dir / "cut.ogg") / 2);
    writeWav(dir / "cut.flac", 2, hiss, 44100, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    fs::resize_file(dir / "cut.flac", fs::file_size(dir / "cut.flac") / 2);
    const auto tone = binSine(8192, 9, 0.3f);
    writeWav(dir / "odd.wav", 1, tone, 37800);
    writeWav(dir / "listed.wav", 1, tone, 48000);
    const int64_t ogg = decodableFrames(dir / "cut.ogg"), flac = decodableFrames(dir / "cut.flac");
    ASSERT_GT(ogg, 0);
    ASSERT_GT(flac, 0);

    struct Case {
        std::string plugin;
        std::vector<std::string> args;
        int status;
        std::string said;  // the line about the input
        int64_t frames;    // the output's length with --same-length (0: not checked)
    };
    std::vector<Case> cases = {
        {"Brasquel",
         {dir / "cut.ogg"},
         2,
         "quelvar-host: " + dir / "cut.ogg" + " ends early, after " + std::to_string(ogg) +
             " frames: it is cut short (its header tells no length); --allow-truncated",
         0},
        {"Brasquel",
         {dir / "cut.ogg", "--allow-truncated"},
         0,
         "quelvar-host: warning: " + dir / "cut.ogg" + " ends early, after " + std::to_string(ogg) +
             " frames: it is cut short (its header tells no length); rendered what is there\n",
         ogg},
        {"Brasquel",
         {dir / "cut.flac"},
         2,
         "quelvar-host: " + dir / "cut.flac" + " cannot be decoded past frame " +
             std::to_string(flac) + " (flac decoder lost sync): it is cut short or damaged;",
         0},
        {"Brasquel",
         {dir / "cut.flac", "--allow-truncated"},
         0,
         "quelvar-host: warning: " + dir / "cut.flac" + " cannot be decoded past frame " +
             std::to_string(flac) +
             " (flac decoder lost sync): it is cut short or damaged; rendered what is there\n",
         flac},
        {"Tarnwick",
         {"--demo", "--rate", "37800"},
         0,
         "quelvar-host: warning: the demo signal is at 37800 Hz, a rate Tarnwick v1.5 does not "
         "support: it works as at 44100 Hz",
         0},
        {"Veltrane", {dir / "listed.wav"}, 0, "", 8192},
    };
    // Every effect that keeps a rate list warns of a rate outside it; Brasquel counts bins, and
    // any rate suits it.
    const struct {
        const char* plugin;
        bool rateBound;
    } rateLists[] = {{"Veltrane", true},
                     {"Osmalith", true},
                     {"Wendrick", true},
                     {"Tarnwick", true},
                     {"Brasquel", false}};
    for (const auto& r : rateLists)
        cases.push_back({r.plugin,
                         {dir / "odd.wav"},
                         0,
                         r.rateBound ? "quelvar-host: warning: " + dir / "odd.wav" +
                                           " is at 37800 Hz, a rate " + r.plugin +
                                           " v1.5 does not support: it works as at 44100 Hz"
                                     : "",
                         8192});
    for (const auto& c : cases) {
        std::vector<std::string> args = {"render", pluginPath(c.plugin)};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {dir / "out.wav", "--same-length"});
        const HostRun run = host(args);
        EXPECT_EQ(run.status, c.status) << c.plugin << ", " << c.args[0] << ": " << run.err;
        EXPECT_EQ(run.err.find("9223372036854775807"), std::string::npos) << run.err;
        // Each warning once, and only where one is due.
        const size_t warnings = run.status == 0 && !c.said.empty() ? 1 : 0;
        size_t found = 0;
        for (size_t at = run.err.find("warning:"); at != std::string::npos;
             at = run.err.find("warning:", at + 1))
            ++found;
        EXPECT_EQ(found, warnings) << c.plugin << ": " << run.err;
        if (!c.said.empty()) {
            EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
            const size_t line = run.err.find(c.said);
            EXPECT_NE(run.err.find('\n', line), std::string::npos);
        }
        if (c.status == 0 && c.frames > 0) {
            EXPECT_EQ(readBack(dir / "out.wav").frames(), static_cast<size_t>(c.frames))
                << c.args[0];
        }
        fs::remove(dir / "out.wav");
    }
}

// A long render on a terminal draws a bar that ends at 100 %, also when a cut input ends
// before the length its header promised.
TEST(HostCommand, ProgressBarEndsAtAHundredPercent) {
    ScratchDir dir;
    const int rate = 8000;
    const auto hiss = quelvar::test::noise(2 * 62 * rate, 0.3f);
    writeWav(dir / "long.wav", 2, std::vector<float>(hiss.begin(), hiss.begin() + 2 * 31 * rate),
             rate, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    writeWav(dir / "cut.flac", 2, hiss, rate, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    fs::resize_file(dir / "cut.flac", fs::file_size(dir / "cut.flac") * 3 / 4);
    for (const char* input : {"long.wav", "cut.flac"}) {
        std::ostringstream out, err;
        ASSERT_EQ(runHost({"render", pluginPath("Brasquel"), dir / input, dir / "out.wav",
                           "--allow-truncated", "--same-length"},
                          out, err, true),
                  0)
            << err.str();
        const std::string said = err.str();
        const size_t lineEnd = said.find('\n');
        ASSERT_NE(lineEnd, std::string::npos) << said;
        const std::string bar = said.substr(0, lineEnd);
        ASSERT_EQ(bar.rfind('\r', 0), 0u) << said;
        const std::string last = bar.substr(bar.rfind('\r') + 1);
        EXPECT_EQ(last, "[" + std::string(40, '#') + "] 100%") << input;
    }
}

// A missing display (DISPLAY unset or empty) is told apart from one named in DISPLAY that
// cannot be opened.
TEST(HostCommand, EditorWindowNamesTheDisplayItCannotOpen) {
    // A display number no X server here uses: no socket and no lock file.
    int number = 4711;
    while (fs::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
           fs::exists("/tmp/.X" + std::to_string(number) + "-lock"))
        ++number;
    const std::string unused = ":" + std::to_string(number);
    const char* given = std::getenv("DISPLAY");
    const std::string saved = given ? given : "";
    const std::string none = "quelvar-host: no X display (set DISPLAY, or run under xvfb-run)\n";
    const struct {
        bool set;
        std::string display;
        std::string said;
    } cases[] = {
        {true, unused,
         "quelvar-host: cannot open the X display " + unused +
             " named by DISPLAY (is its X server running?)\n"},
        {false, "", none},
        // Set but empty names no display, as Xlib reads it too.
        {true, "", none},
    };
    for (const auto& c : cases) {
        if (c.set)
            setenv("DISPLAY", c.display.c_str(), 1);
        else
            unsetenv("DISPLAY");
        const HostRun run = host({"editor", pluginPath("Brasquel"), "--window", "--seconds", "0"});
        EXPECT_EQ(run.status, 1) << "DISPLAY '" << c.display << "'";
        EXPECT_EQ(run.err, c.said) << "DISPLAY '" << c.display << "'";
    }
    if (given)
        setenv("DISPLAY", saved.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

// A file the user may not read, or one behind a directory the user may not enter, is told as
// permission denied, not as a missing file. Root reads everything, so as root the commands run
// in a child that has become the unprivileged user "nobody".
TEST(HostCommand, UnreadableInputsAreToldAsPermissionDenied) {
    ScratchDir dir;
    fs::permissions(dir.str(), fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
    fs::create_directory(dir / "locked");
    writeWav(dir / "locked/in.wav", 2, std::vector<float>(2 * 4096, 0.1f));
    writeWav(dir / "secret.wav", 2, std::vector<float>(2 * 4096, 0.1f));
    fs::permissions(dir / "locked", fs::perms::none);
    fs::permissions(dir / "secret.wav", fs::perms::none);
    struct Case {
        std::vector<std::string> args;
        std::string said;
    };
    const std::string brasquel = pluginPath("Brasquel");
    const std::string behind = ": permission denied (a directory on its path cannot be entered)";
    const std::vector<Case> cases = {
        {{"render", brasquel, dir / "locked/in.wav", dir / "o.wav"},
         "cannot read " + dir / "locked/in.wav" + behind},
        {{"render", brasquel, dir / "locked/gone.wav", dir / "o.wav"},
         "cannot read " + dir / "locked/gone.wav" + behind},
        {{"render", brasquel, dir / "secret.wav", dir / "o.wav"},
         "cannot read " + dir / "secret.wav" + ": permission denied\n"},
        {{"info", dir / "locked/Brasquel.so"},
         "cannot read " + dir / "locked/Brasquel.so" + behind},
        {{"render", dir / "locked/Brasquel.so", "--demo", dir / "o.wav"},
         "cannot read " + dir / "locked/Brasquel.so" + behind},
    };

    std::vector<std::vector<std::string>> commands;
    for (const Case& c : cases) commands.push_back(c.args);
    std::vector<HostRun> runs;
    const bool ran = runUnprivileged(commands, runs);
    fs::permissions(dir / "locked", fs::perms::owner_all);
    fs::permissions(dir / "secret.wav", fs::perms::owner_all);
    if (!ran) GTEST_SKIP() << "running as root, and cannot become the user nobody to be refused";
    ASSERT_EQ(runs.size(), cases.size());

    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string& err = runs[i].err;
        EXPECT_EQ(runs[i].status, 2) << cases[i].said;
        EXPECT_EQ(err.rfind("quelvar-host: ", 0), 0u) << err;
        EXPECT_NE(err.find(cases[i].said), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    EXPECT_FALSE(fs::exists(dir / "o.wav"));
}

// An existing OUT the user may not write (made read-only by its owner, or another user's) is
// refused before anything is rendered, as cp and sox refuse it: renaming over it would ask only
// its directory and pass the file's own protection, in a sticky directory only after the whole
// render. As root, the renders run as the user nobody, with the plug-in copied where that user
// reaches it; run as another user, the cases that need another user's file are left out.
TEST(HostCommand, AnOutputTheUserMayNotWriteIsRefusedBeforeRendering) {
    const bool root = geteuid() == 0;
    const uid_t user = root ? 65534 : geteuid();
    const gid_t group = root ? 65534 : getegid();
    ScratchDir dir;
    const auto reachable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(dir.str(), reachable);
    fs::copy_file(pluginPath("Brasquel"), dir / "Brasquel.so");
    writeWav(dir / "in.wav", 2, std::vector<float>(2 * 4096, 0.1f));
    for (const char* name : {"Brasquel.so", "in.wav"}) fs::permissions(dir / name, reachable);
    // Directories the user may write in, one without and one with the sticky bit.
    for (const char* name : {"open", "sticky"}) {
        fs::create_directory(dir / name);
        fs::permissions(dir / name, fs::perms::all);
    }
    fs::permissions(dir / "sticky", fs::perms::sticky_bit, fs::perm_options::add);

    enum Made { Nothing, File, Fifo };
    struct Case {
        std::string out;
        Made made;
        mode_t mode;
        bool ownedByUser;  // else by root, who runs the test
    };
    std::vector<Case> cases = {
        {dir / "open/read-only.wav", File, 0444, true},
        {dir / "open/pipe", Fifo, 0444, true},  // streamed into, so refused up front as well
        {dir / "open/new.wav", Nothing, 0, true},
    };
    if (root) {
        cases.push_back({dir / "open/theirs.wav", File, 0644, false});
        cases.push_back({dir / "sticky/theirs.wav", File, 0644, false});
    }
    std::vector<std::vector<std::string>> commands;
    for (const Case& c : cases) {
        commands.push_back({"render", dir / "Brasquel.so", dir / "in.wav", c.out});
        if (c.made == Nothing) continue;
        if (c.made == Fifo) {
            ASSERT_EQ(mkfifo(c.out.c_str(), c.mode), 0);
        } else {
            std::ofstream(c.out) << "kept";
        }
        ASSERT_EQ(chmod(c.out.c_str(), c.mode), 0);
        if (c.ownedByUser) {
            ASSERT_EQ(chown(c.out.c_str(), user, group), 0);
        }
    }
    auto listing = [&](const char* name) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir / name))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    auto openBefore = listing("open");
    const auto stickyBefore = listing("sticky");

    std::vector<HostRun> runs;
    if (!runUnprivileged(commands, runs))
        GTEST_SKIP() << "running as root, and cannot become the user nobody to be refused";
    ASSERT_EQ(runs.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const HostRun& run = runs[i];
        if (c.made == Nothing) {
            // The user can render at all: the refusals are the files', not the setup's.
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_GT(readBack(c.out).frames(), 4096u);
            continue;
        }
        EXPECT_EQ(run.status, 2) << c.out;
        EXPECT_EQ(run.err, "quelvar-host: cannot write " + c.out + ": permission denied\n");
        EXPECT_EQ(run.out, "");
        struct stat status {};
        ASSERT_EQ(lstat(c.out.c_str(), &status), 0) << c.out;
        EXPECT_EQ(status.st_mode & 07777, c.mode) << c.out;
        EXPECT_EQ(status.st_uid, c.ownedByUser ? user : geteuid()) << c.out;
        EXPECT_EQ(S_ISFIFO(status.st_mode), c.made == Fifo) << c.out;
        if (c.made == File) {
            std::ifstream kept(c.out);
            const std::string content(std::istreambuf_iterator<char>(kept), {});
            EXPECT_TRUE(content == "kept") << c.out << " was replaced";
        }
    }
    openBefore.push_back("new.wav");
    std::sort(openBefore.begin(), openBefore.end());
    EXPECT_EQ(listing("open"), openBefore) << "a temporary file was left behind";
    EXPECT_EQ(listing("sticky"), stickyBefore) << "a temporary file was left behind";

    // Root may write any file, and expects to: what is asked is the system, not the mode bits.
    if (root) {
        const HostRun run = host({"render", dir / "Brasquel.so", dir / "in.wav", cases[0].out});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_GT(readBack(cases[0].out).frames(), 4096u);
    }
}

// --help is where users look up what the exit status means and what --rate applies to.
TEST(HostCommand, HelpDocumentsExitStatusAndRate) {
    const HostRun run = host({"--help"});
    EXPECT_EQ(run.status, 0);
    for (const char* text : {"exit status: 0 done; 2 bad usage or bad input", "1 a failure while",
                             "the demo signal's sample rate", "a file renders at its own rate",
                             "render PLUGIN IN OUT", "render PLUGIN --demo OUT"})
        EXPECT_NE(run.out.find(text), std::string::npos) << text;
    EXPECT_EQ(host({}).status, 2);
}

// Each command's --help or -h, wherever it stands among the command's words, prints that
// command's usage and the exit status, on stdout, and succeeds; nothing else runs.
TEST(HostCommand, EachCommandHasItsOwnHelp) {
    const struct {
        std::vector<std::string> args;
        const char* usage;  // the command's own text
    } cases[] = {
        {{"info", "--help"}, "usage: quelvar-host info PLUGIN\n"},
        {{"info", "-h"}, "usage: quelvar-host info PLUGIN\n"},
        {{"render", "--help"}, "usage: quelvar-host render PLUGIN IN OUT [options]\n"},
        {{"render", "P.so", "in.wav", "out.wav", "-h"}, "  --allow-truncated"},
        {{"signal", "--help"}, "usage: quelvar-host signal OUT [--rate HZ]\n"},
        {{"signal", "-h"}, "signal writes the demo signal alone"},
        {{"editor", "--help"}, "usage: quelvar-host editor PLUGIN --png OUT.png"},
        {{"editor", "P.so", "--window", "-h"}, "  --screenshot OUT.png"},
    };
    for (const auto& c : cases) {
        const HostRun run = host(c.args);
        const std::string& command = c.args[0];
        EXPECT_EQ(run.status, 0) << command << ": " << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.rfind("usage: quelvar-host " + command + " ", 0), 0u) << run.out;
        EXPECT_NE(run.out.find(c.usage), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("exit status: 0 done"), std::string::npos) << run.out;
        for (const char* other : {"info", "render", "signal", "editor"}) {
            if (other == command) continue;
            EXPECT_EQ(run.out.find(std::string("quelvar-host ") + other), std::string::npos)
                << command << " --help shows " << other;
        }
    }
}

// Brasquel at Depth 0.5 passes its input; it reports 512 samples of latency and delays by 1024,
// so a compensated render is the input 512 samples late, and an uncompensated one 1024. The
// tail after the input holds the rest of the input and then ends within a quiet frame.
TEST(HostCommand, RenderCompensatesTheReportedLatencyAndKeepsTheTail) {
    ScratchDir dir;
    const size_t frames = 44100;
    const auto left = binSine(frames, 17, 0.3f);
    const auto right = binSine(frames, 40, 0.2f);
    std::vector<float> interleaved;
    for (size_t i = 0; i < frames; ++i) interleaved.insert(interleaved.end(), {left[i], right[i]});
    writeWav(dir / "in.wav", 2, interleaved, 48000);

    const struct {
        std::vector<std::string> extra;
        size_t shift;
        bool sameLength;
    } cases[] = {{{}, 512, false},
                 {{"--block", "333"}, 512, false},
                 {{"--keep-latency"}, 1024, false},
                 {{"--same-length"}, 512, true}};
    for (const auto& c : cases) {
        std::vector<std::string> args = {
            "render", pluginPath("Brasquel"), dir / "in.wav", dir / "out.wav", "--param", "0=0.5"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const HostRun run = host(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, (dir / "out.wav") + "\n");
        EXPECT_EQ(run.err.find("removed the reported latency of 512 samples") != std::string::npos,
                  c.shift == 512)
            << run.err;
        const StereoSignal out = readBack(dir / "out.wav");
        EXPECT_EQ(out.rate, 48000);
        EXPECT_LT(worstShifted(out.left, left, c.shift), 1e-5) << c.shift;
        EXPECT_LT(worstShifted(out.right, right, c.shift), 1e-5) << c.shift;
        if (c.sameLength) {
            EXPECT_EQ(out.frames(), frames);
            continue;
        }
        // The whole input is there, up to its last sample (where the cut smears a little), and
        // at most a frame of fading after it.
        ASSERT_GE(out.frames(), frames + c.shift);
        EXPECT_LE(out.frames(), frames + c.shift + kQuietFrame);
        for (size_t i = frames - 2048; i < frames; ++i)
            ASSERT_NEAR(out.left[i + c.shift], left[i], 0.02) << i;
        EXPECT_GE(std::fabs(out.left.back()) + std::fabs(out.right.back()), kQuietLevel);
    }
}

// A mono file feeds both inputs; --demo renders the demo signal at --rate, and its output keeps
// the effect's tail.
TEST(HostCommand, RenderTakesMonoAndTheDemoSignal) {
    ScratchDir dir;
    const auto tone = binSine(20000, 9, 0.4f);
    writeWav(dir / "mono.wav", 1, tone, 22050);
    ASSERT_EQ(host({"render", pluginPath("Brasquel"), dir / "mono.wav", dir / "m.wav"}).status, 0);
    const StereoSignal mono = readBack(dir / "m.wav");
    EXPECT_EQ(mono.rate, 22050);
    EXPECT_EQ(mono.left, mono.right);
    EXPECT_LT(worstShifted(mono.left, tone, 512), 1e-5);

    ASSERT_EQ(
        host({"render", pluginPath("Brasquel"), "--demo", dir / "d.wav", "--rate", "96000"}).status,
        0);
    const StereoSignal demo = readBack(dir / "d.wav");
    const StereoSignal input = demoSignal(96000);
    EXPECT_EQ(demo.rate, 96000);
    ASSERT_GT(demo.frames(), input.frames());
    auto plugin = quelvar::test::load("Brasquel", 96000.0f);
    const auto direct = quelvar::test::run(*plugin, input.left, input.right);
    for (size_t i = 0; i + 512 < input.frames(); ++i) {
        ASSERT_EQ(demo.left[i], direct.left[i + 512]) << i;
        ASSERT_EQ(demo.right[i], direct.right[i + 512]) << i;
    }
    EXPECT_EQ(dir.entries().size(), 3u) << "no temporary file is left behind";
}

// The output's type follows its name and keeps the input's sample format where the type holds
// it; --format overrides. Float WAV is read by sox without a complaint.
TEST(HostCommand, OutputFormatFollowsNameAndInput) {
    ScratchDir dir;
    const auto tone = binSine(8192, 9, 0.4f);
    writeWav(dir / "in16.wav", 1, tone, 44100, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    writeWav(dir / "in24.flac", 1, tone, 44100, SF_FORMAT_FLAC | SF_FORMAT_PCM_24);
    writeWav(dir / "inf.wav", 1, tone, 44100, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    writeWav(dir / "inu8.wav", 1, tone, 44100, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
    writeWav(dir / "ins8.aiff", 1, tone, 44100, SF_FORMAT_AIFF | SF_FORMAT_PCM_S8);
    writeWav(dir / "inulaw.wav", 1, tone, 44100, SF_FORMAT_WAV | SF_FORMAT_ULAW);
    const struct {
        const char* input;
        const char* output;
        std::vector<std::string> extra;
        int format;
        const char* note;
    } cases[] = {
        {"in16.wav", "a.flac", {}, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, nullptr},
        {"in16.wav", "b.WAV", {}, SF_FORMAT_WAV | SF_FORMAT_PCM_16, nullptr},
        {"in24.flac", "c.aiff", {}, SF_FORMAT_AIFF | SF_FORMAT_PCM_24, nullptr},
        {"inf.wav", "d.wav", {}, SF_FORMAT_WAV | SF_FORMAT_FLOAT, nullptr},
        {"inf.wav",
         "e.flac",
         {},
         SF_FORMAT_FLAC | SF_FORMAT_PCM_24,
         "a FLAC file cannot hold the input's 32-bit float samples; writing 24-bit samples"},
        {"inf.wav",
         "f.ogg",
         {},
         SF_FORMAT_OGG | SF_FORMAT_VORBIS,
         "an Ogg Vorbis file stores compressed samples, not the input's 32-bit float ones"},
        {"in16.wav",
         "f2.ogg",
         {},
         SF_FORMAT_OGG | SF_FORMAT_VORBIS,
         "an Ogg Vorbis file stores compressed samples, not the input's 16-bit ones"},
        {"in24.flac", "g.wav", {"--format", "pcm16"}, SF_FORMAT_WAV | SF_FORMAT_PCM_16, nullptr},
        {"in16.wav", "h.wav", {"--format", "double"}, SF_FORMAT_WAV | SF_FORMAT_DOUBLE, nullptr},
        {"in16.wav", "noext", {}, SF_FORMAT_WAV | SF_FORMAT_PCM_16, nullptr},
        // 8-bit stays 8-bit: unsigned in WAV, signed in AIFF and FLAC, as readers expect.
        {"inu8.wav", "i.aiff", {}, SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, nullptr},
        {"inu8.wav", "j.flac", {}, SF_FORMAT_FLAC | SF_FORMAT_PCM_S8, nullptr},
        {"ins8.aiff", "k.wav", {}, SF_FORMAT_WAV | SF_FORMAT_PCM_U8, nullptr},
        {"inulaw.wav", "l.wav", {}, SF_FORMAT_WAV | SF_FORMAT_ULAW, nullptr},
        {"inulaw.wav",
         "m.aiff",
         {},
         SF_FORMAT_AIFF | SF_FORMAT_FLOAT,
         "an AIFF file cannot hold the input's mu-law samples; writing 32-bit float samples"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"render", pluginPath("Brasquel"), dir / c.input,
                                         dir / c.output};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const HostRun run = host(args);
        ASSERT_EQ(run.status, 0) << c.output << ": " << run.err;
        // Every note on the format names what the input held, in a line of its own.
        EXPECT_EQ(run.err.find("the input's") != std::string::npos, c.note != nullptr) << run.err;
        if (c.note) {
            EXPECT_NE(run.err.find(std::string("quelvar-host: ") + c.note + "\n"),
                      std::string::npos)
                << run.err;
        }
        const ReadBack back = readFile(dir / c.output);
        ASSERT_TRUE(back.opened) << c.output;
        EXPECT_EQ(back.info.format, c.format) << c.output;
        EXPECT_EQ(back.info.channels, 2);
        // The tone comes through at its level whatever the format.
        EXPECT_NEAR(back.peak, 0.4f, 0.03f) << c.output;
    }
}

// Every sample format libsndfile reads, rendered to each output type, gives a file that sox
// reads without a word (libsndfile alone would write some, such as 8-bit unsigned or mu-law
// AIFC, that sox refuses); --format either gives such a file or is refused before anything is
// written. One case per output type.
class OutputType : public ::testing::TestWithParam<const char*> {};

TEST_P(OutputType, EveryInputFormatGivesAFileSoxReads) {
    if (!haveSox()) GTEST_SKIP() << "sox is not installed (scripts/install-deps.sh)";
    const std::string type = GetParam();
    ScratchDir dir;
    const auto tone = binSine(8192, 9, 0.4f);
    const struct {
        const char* name;
        int format;
        int channels;
        int rate;
    } inputs[] = {
        {"s8.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, 2, 44100},
        {"u8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 2, 44100},
        {"16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100},
        {"24.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 2, 44100},
        {"32.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_32, 2, 44100},
        {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 44100},
        {"double.aiff", SF_FORMAT_AIFF | SF_FORMAT_DOUBLE, 2, 44100},
        {"ulaw.wav", SF_FORMAT_WAV | SF_FORMAT_ULAW, 2, 44100},
        {"alaw.aiff", SF_FORMAT_AIFF | SF_FORMAT_ALAW, 2, 44100},
        {"ima.wav", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 2, 44100},
        {"msadpcm.wav", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 2, 44100},
        {"gsm.wav", SF_FORMAT_WAV | SF_FORMAT_GSM610, 1, 8000},
        {"nms.wav", SF_FORMAT_WAV | SF_FORMAT_NMS_ADPCM_16, 1, 8000},
        {"g721.au", SF_FORMAT_AU | SF_FORMAT_G721_32, 1, 8000},
        {"dwvw.aiff", SF_FORMAT_AIFF | SF_FORMAT_DWVW_16, 1, 44100},
        {"dpcm.xi", SF_FORMAT_XI | SF_FORMAT_DPCM_16, 1, 44100},
        {"vorbis.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100},
        {"opus.ogg", SF_FORMAT_OGG | SF_FORMAT_OPUS, 2, 48000},
        {"alac.caf", SF_FORMAT_CAF | SF_FORMAT_ALAC_16, 2, 44100},
    };
    const std::string brasquel = pluginPath("Brasquel");
    for (const auto& input : inputs) {
        std::vector<float> samples;
        for (float sample : tone) samples.insert(samples.end(), input.channels, sample);
        writeWav(dir / input.name, input.channels, samples, input.rate, input.format);
        const ReadBack given = readFile(dir / input.name);
        ASSERT_TRUE(given.opened) << input.name;

        const std::string out = dir / ("out-" + std::string(input.name) + "." + type);
        const HostRun run = host({"render", brasquel, dir / input.name, out, "--param", "0=0.5"});
        ASSERT_EQ(run.status, 0) << input.name << ": " << run.err;
        EXPECT_EQ(soxSays(out), "") << input.name;
        const ReadBack back = readFile(out);
        ASSERT_TRUE(back.opened) << input.name;
        // Depth 0.5 passes the input: lossy formats move the peak a little, a wrong
        // conversion a lot.
        EXPECT_NEAR(back.peak, given.peak, 0.06f) << input.name;
    }
    for (const char* option : {"pcm16", "pcm24", "pcm32", "float", "double"}) {
        const std::string out = dir / (std::string("format-") + option + "." + type);
        const HostRun run = host({"render", brasquel, dir / "16.wav", out, "--format", option});
        if (run.status == 2) {
            EXPECT_NE(run.err.find("cannot hold"), std::string::npos) << run.err;
            EXPECT_FALSE(fs::exists(out)) << out;
            continue;
        }
        ASSERT_EQ(run.status, 0) << option << ": " << run.err;
        EXPECT_EQ(soxSays(out), "") << option;
    }
}

INSTANTIATE_TEST_SUITE_P(Host, OutputType, ::testing::Values("wav", "flac", "aiff", "ogg"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// A full disk is told in our own words whichever writer meets it, libsndfile's included (whose
// own wording is "System error : ..."). Ogg Vorbis goes through the same sink; it is left out
// because libsndfile does not free the Vorbis encoder after a failed write, a loss of the
// library's that the leak checker would report.
TEST(AudioWriter, AFullDiskIsToldInOurWords) {
    const auto hiss = quelvar::test::noise(2 * 44100, 0.5f);
    for (int format : {SF_FORMAT_WAV | SF_FORMAT_FLOAT, SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                       SF_FORMAT_FLAC | SF_FORMAT_PCM_16, SF_FORMAT_AIFF | SF_FORMAT_PCM_24}) {
        const int full = open("/dev/full", O_RDWR | O_CLOEXEC);
        ASSERT_GE(full, 0);
        std::string error;
        auto writer = AudioWriter::create(full, format, 44100, error);
        const bool failed =
            !writer || !writer->write(hiss.data(), 44100, error) || !writer->finish(error);
        writer.reset();
        close(full);
        EXPECT_TRUE(failed) << std::hex << format;
        EXPECT_EQ(error, "the disk is full") << std::hex << format;
    }
}

// Integer output is rounded to the nearest step and held at full scale, in every integer
// format written: read back, each sample is within half a step of the float it came from,
// silence is exactly zero, and what lies beyond full scale is the highest or lowest step.
TEST(AudioWriter, IntegerSamplesAreRoundedToNearestAndClipped) {
    ScratchDir dir;
    std::vector<float> signal;
    for (int i = 0; i < 4000; ++i)
        signal.push_back(0.9f * std::sin(0.0123f * static_cast<float>(i)) +
                         1e-3f * std::sin(0.37f * static_cast<float>(i)));
    const auto hiss = quelvar::test::noise(4000, 1e-3f);  // a few steps at 8 and 16 bits
    signal.insert(signal.end(), hiss.begin(), hiss.end());
    const size_t measured = signal.size();
    // Silence, then full scale and beyond it, both signs, then what is no sample at all: NaN is
    // silence and an infinity full scale. An even count keeps frames whole.
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> edges = {0.0f,  -0.0f,  1.0f, -1.0f, 1.5f,          -1.5f,
                                      1e30f, -1e30f, inf,  -inf,  std::nanf(""), -std::nanf("")};
    signal.insert(signal.end(), edges.begin(), edges.end());

    const struct {
        int format;
        int bits;
    } cases[] = {
        {SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8},   {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 16},
        {SF_FORMAT_WAV | SF_FORMAT_PCM_24, 24},  {SF_FORMAT_WAV | SF_FORMAT_PCM_32, 32},
        {SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, 8},  {SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 16},
        {SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 24}, {SF_FORMAT_AIFF | SF_FORMAT_PCM_32, 32},
        {SF_FORMAT_FLAC | SF_FORMAT_PCM_S8, 8},  {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 16},
        {SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 24},
    };
    for (const auto& c : cases) {
        const std::string path = dir / "written";
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        std::string error;
        auto writer = AudioWriter::create(fd, c.format, 44100, error);
        ASSERT_TRUE(writer) << error;
        ASSERT_TRUE(writer->write(signal.data(), static_cast<int64_t>(signal.size() / 2), error))
            << error;
        ASSERT_TRUE(writer->finish(error)) << error;
        writer.reset();
        close(fd);

        // libsndfile hands integers back in the top bits of an int, whatever the depth.
        SF_INFO info{};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        ASSERT_NE(file, nullptr) << std::hex << c.format;
        std::vector<int> read(signal.size());
        ASSERT_EQ(sf_readf_int(file, read.data(), info.frames),
                  static_cast<sf_count_t>(signal.size() / 2));
        sf_close(file);
        const double steps = std::ldexp(1.0, c.bits - 1);  // steps to full scale
        const auto stored = [&](size_t i) { return std::ldexp(double(read[i]), c.bits - 32); };

        double worst = 0.0, sum = 0.0;
        for (size_t i = 0; i < measured; ++i) {
            const double error = stored(i) - static_cast<double>(signal[i]) * steps;
            worst = std::max(worst, std::fabs(error));
            sum += error;
        }
        EXPECT_LE(worst, 0.5) << c.bits << "-bit, format " << std::hex << c.format;
        EXPECT_LT(std::fabs(sum / static_cast<double>(measured)), 0.05)
            << c.bits << "-bit, format " << std::hex << c.format;
        const std::vector<double> expected = {0.0,         0.0,    steps - 1.0, -steps,
                                              steps - 1.0, -steps, steps - 1.0, -steps,
                                              steps - 1.0, -steps, 0.0,         0.0};
        for (size_t i = 0; i < edges.size(); ++i)
            EXPECT_EQ(stored(measured + i), expected[i])
                << c.bits << "-bit, format " << std::hex << c.format << ", sample " << edges[i];
    }
}

// A quiet tone through an effect into 16 and 8 bits lands on the nearest step of what the same
// render gives in float: no half-step bias, and the silence after it stays exactly zero.
TEST(HostCommand, IntegerRendersLandOnTheNearestStep) {
    ScratchDir dir;
    const size_t half = 22050;
    const auto tone = binSine(half, 40, 0.05f);
    std::vector<float> interleaved(4 * half, 0.0f);  // the tone, then as long a silence
    for (size_t i = 0; i < half; ++i) interleaved[2 * i] = interleaved[2 * i + 1] = tone[i];
    writeWav(dir / "in.wav", 2, interleaved);
    writeWav(dir / "in8.wav", 2, interleaved, 44100, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
    const struct {
        const char* input;
        std::vector<std::string> format;
        int bits;
    } cases[] = {{"in.wav", {"--format", "pcm16"}, 16}, {"in8.wav", {}, 8}};
    for (const auto& c : cases) {
        const std::vector<std::string> common = {"--param", "0=0.5", "--same-length"};
        std::vector<std::string> args = {"render", pluginPath("Brasquel"), dir / c.input,
                                         dir / "int.wav"};
        args.insert(args.end(), common.begin(), common.end());
        args.insert(args.end(), c.format.begin(), c.format.end());
        ASSERT_EQ(host(args).status, 0) << c.bits;
        args = {"render", pluginPath("Brasquel"), dir / c.input, dir / "float.wav", "--format",
                "float"};
        args.insert(args.end(), common.begin(), common.end());
        ASSERT_EQ(host(args).status, 0) << c.bits;

        const StereoSignal integer = readBack(dir / "int.wav"), exact = readBack(dir / "float.wav");
        ASSERT_EQ(integer.frames(), exact.frames());
        const double steps = std::ldexp(1.0, c.bits - 1);
        double worst = 0.0, sum = 0.0;
        size_t quiet = 0, quietButNotZero = 0;
        for (const auto channel : {&StereoSignal::left, &StereoSignal::right}) {
            for (size_t i = 0; i < exact.frames(); ++i) {
                const double wanted = (exact.*channel)[i] * steps;
                const double error = (integer.*channel)[i] * steps - wanted;
                worst = std::max(worst, std::fabs(error));
                sum += error;
                if (std::fabs(wanted) < 0.5) {
                    ++quiet;
                    quietButNotZero += (integer.*channel)[i] != 0.0f;
                }
            }
        }
        EXPECT_LE(worst, 0.5 + 1e-6) << c.bits << "-bit";
        EXPECT_LT(std::fabs(sum / (2.0 * static_cast<double>(exact.frames()))), 0.02)
            << c.bits << "-bit";
        EXPECT_GT(quiet, half) << c.bits << "-bit";
        EXPECT_EQ(quietButNotZero, 0u) << c.bits << "-bit";
    }
}

// Links, FIFOs and devices: a symbolic link is written through (it stays a link), a FIFO is
// written into (its reader gets the whole file), /dev/null stays a device, a file keeps its
// permissions, and no temporary file stays behind.
TEST(HostCommand, OutputGoesWhereThePathLeads) {
    ScratchDir dir;
    writeWav(dir / "in.wav", 2, std::vector<float>(2 * 4096, 0.1f));
    const std::string brasquel = pluginPath("Brasquel");

    fs::create_symlink("target.wav", dir / "dangling.wav");
    ASSERT_EQ(host({"render", brasquel, dir / "in.wav", dir / "dangling.wav"}).status, 0);
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.wav"));
    EXPECT_GT(readBack(dir / "target.wav").frames(), 4096u);

    fs::create_directory(dir / "sub");
    fs::create_symlink("../target.wav", dir / "sub/up.wav");
    fs::resize_file(dir / "target.wav", 0);
    fs::permissions(dir / "target.wav",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(host({"render", brasquel, dir / "in.wav", dir / "sub/up.wav"}).status, 0);
    EXPECT_TRUE(fs::is_symlink(dir / "sub/up.wav"));
    EXPECT_GT(readBack(dir / "target.wav").frames(), 4096u);
    EXPECT_EQ(fs::status(dir / "target.wav").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] {
        std::ifstream pipe(dir / "pipe", std::ios::binary);
        received.assign(std::istreambuf_iterator<char>(pipe), {});
    });
    const HostRun piped = host({"render", brasquel, dir / "in.wav", dir / "pipe"});
    reader.join();
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(fs::status(dir / "pipe").type(), fs::file_type::fifo);
    std::ofstream(dir / "received.wav", std::ios::binary) << received;
    EXPECT_EQ(readBack(dir / "received.wav").frames(), readBack(dir / "target.wav").frames());

    const HostRun sink = host({"render", brasquel, dir / "in.wav", "/dev/null"});
    EXPECT_EQ(sink.status, 0) << sink.err;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    for (const auto& name : dir.entries())
        EXPECT_EQ(name.find("partial"), std::string::npos) << name;
}

// Interrupted mid-render, the program leaves no temporary file and the old output untouched.
TEST(HostCommand, InterruptedRenderLeavesNothing) {
    ScratchDir dir;
    // Osmalith at its finest overlap takes seconds over this: still running when the signal comes.
    const auto hiss = quelvar::test::noise(2 * 44100 * 30, 0.3f);
    writeWav(dir / "long.wav", 2, hiss, 44100, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    std::ofstream(dir / "out.wav") << "kept";
    const std::string plugin = pluginPath("Osmalith");
    const std::string in = dir / "long.wav", out = dir / "out.wav";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execl(QUELVAR_HOST_PROGRAM, "quelvar-host", "render", plugin.c_str(), in.c_str(),
              out.c_str(), "--param", "9=1", static_cast<char*>(nullptr));
        _exit(127);
    }
    usleep(300 * 1000);
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the render ended before the signal; make the input longer";
    EXPECT_EQ(fs::file_size(dir / "out.wav"), 4u) << "the old output is still there";
    const std::vector<std::string> expected = {"long.wav", "out.wav"};
    auto names = dir.entries();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expected);
}

// An effect that never falls silent gets a tail of the longest allowed length; --same-length
// gets none.
TEST(Render, TailStopsAtTheCap) {
    static vst::AEffect effect{};
    effect.magic = vst::kEffectMagic;
    effect.dispatcher = [](vst::AEffect*, int32_t, int32_t, intptr_t, void*, float) -> intptr_t {
        return 0;
    };
    effect.numInputs = effect.numOutputs = 2;
    effect.processReplacing = [](vst::AEffect*, float**, float** outputs, int32_t frames) {
        for (int32_t i = 0; i < frames; ++i) outputs[0][i] = outputs[1][i] = 0.001f;
    };
    const Instance instance(&effect);
    for (bool sameLength : {false, true}) {
        RenderSettings settings;
        settings.sameLength = sameLength;
        int64_t given = 0, written = 0;
        const RenderReport report = render(
            instance, 8000, settings,
            [&](float* left, float* right, int64_t frames) {
                const int64_t count = std::min<int64_t>(frames, 10000 - given);
                std::fill_n(left, count, 0.0f);
                std::fill_n(right, count, 0.0f);
                given += count;
                return count;
            },
            [&](const float*, int64_t frames) {
                written += frames;
                return true;
            });
        EXPECT_TRUE(report.completed);
        EXPECT_EQ(report.tailCapped, !sameLength);
        EXPECT_EQ(written, sameLength ? 10000 : 10000 + 30 * 8000);
        EXPECT_EQ(report.outputFrames, written);
    }
}

// Samples at full scale are counted and reported.
TEST(HostCommand, RenderWarnsOfClipping) {
    ScratchDir dir;
    std::vector<float> loud(2 * 8192);
    for (size_t i = 0; i < loud.size(); ++i) loud[i] = (i / 2) % 64 < 8 ? 1.5f : 0.5f;
    writeWav(dir / "loud.wav", 2, loud);
    const HostRun run = host({"render", pluginPath("Brasquel"), dir / "loud.wav", dir / "o.wav",
                              "--same-length", "--keep-latency"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Depth 0.5 passes the input 1024 samples late: the samples beyond full scale clip.
    const StereoSignal out = readBack(dir / "o.wav");
    int64_t clipped = 0;
    for (size_t i = 0; i < out.frames(); ++i)
        clipped += (std::fabs(out.left[i]) >= 1.0f) + (std::fabs(out.right[i]) >= 1.0f);
    ASSERT_GT(clipped, 0);
    EXPECT_NE(
        run.err.find("warning: " + std::to_string(clipped) + " of 16384 output samples clipped"),
        std::string::npos)
        << run.err;

    const HostRun quiet = host({"render", pluginPath("Brasquel"), "--demo", dir / "d.wav"});
    EXPECT_EQ(quiet.err.find("clipped"), std::string::npos) << quiet.err;
}

// The demo signal must show every section in both channels and leave the effects headroom.
TEST(DemoSignal, HoldsTonesGlideAndBurstsBelowFullScale) {
    for (int rate : {44100, 48000}) {
        const StereoSignal signal = demoSignal(rate);
        ASSERT_EQ(signal.frames(), static_cast<size_t>(6 * rate));
        EXPECT_NE(signal.left, signal.right);
        for (const auto* channel : {&signal.left, &signal.right}) {
            for (int section = 0; section < 3; ++section) {
                double peak = 0.0;
                for (int i = section * 2 * rate; i < (section + 1) * 2 * rate; ++i)
                    peak = std::max(peak, std::fabs(static_cast<double>((*channel)[i])));
                EXPECT_GT(peak, 0.1) << "section " << section;
                EXPECT_LT(peak, 0.5) << "section " << section;
            }
        }
    }
}
