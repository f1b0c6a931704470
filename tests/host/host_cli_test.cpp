// quelvar-host's commands, run in-process: what they accept, what they write, and that a
// failure is one line on stderr with nothing written.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "host/audio_file.h"
#include "host/cli.h"
#include "host/command_line.h"
#include "host/demo_signal.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace quelvar::host;
using quelvar::test::binSine;
using quelvar::test::pluginPath;

namespace {

// A fresh directory for one test, removed with everything in it.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "quelvar-host-XXXXXX").string();
        path = mkdtemp(&pattern[0]);
    }
    ~ScratchDir() { fs::remove_all(path); }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path))
            names.push_back(entry.path().filename().string());
        return names;
    }

private:
    fs::path path;
};

struct HostRun {
    int status;
    std::string out, err;
};

HostRun host(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = runHost(args, out, err, false);
    return {status, out.str(), err.str()};
}

// Writes `channels` interleaved channels of `frames` samples with libsndfile.
void writeWav(const std::string& path, int channels, const std::vector<float>& interleaved,
              int rate = 44100) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(interleaved.size() / channels));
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

}  // namespace

TEST(RenderCommandLine, AcceptsOptionsInAnyPlaceAndBothSpellings) {
    RenderCommand command;
    std::string error;
    ASSERT_TRUE(parseRenderCommand({"--param", "1=0.25", "P.so", "--block=333", "in.wav",
                                    "--param=0=1", "out.wav", "--keep-latency", "--program", "3",
                                    "--rate", "48000"},
                                   command, error))
        << error;
    EXPECT_EQ(command.plugin, "P.so");
    EXPECT_EQ(command.input, "in.wav");
    EXPECT_EQ(command.output, "out.wav");
    EXPECT_EQ(command.settings.blockSize, 333);
    EXPECT_EQ(command.settings.program, 3);
    EXPECT_TRUE(command.settings.keepLatency);
    EXPECT_EQ(command.rate, 48000);
    const std::vector<std::pair<int32_t, float>> expected = {{1, 0.25f}, {0, 1.0f}};
    EXPECT_EQ(command.settings.parameters, expected);

    RenderCommand demo;
    ASSERT_TRUE(parseRenderCommand({"P.so", "out.wav"}, demo, error)) << error;
    EXPECT_TRUE(demo.input.empty());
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
        {{"P.so", "a", "b", "c"}, "render needs"},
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

// Every failure is reported as one line, fails, and leaves the target directory as it was,
// including a file that already stood at the output path.
TEST(HostCommand, FailuresWriteNothing) {
    ScratchDir dir;
    const std::string brasquel = pluginPath("Brasquel");
    const std::string out = dir / "out.wav";
    const std::string notAPlugin = dir / "notes.txt";
    const std::string stereoIn = dir / "in.wav";
    const std::string threeChannels = dir / "three.wav";
    const std::string notAudio = dir / "text.wav";
    {
        std::ofstream(notAPlugin) << "not a plug-in\n";
        std::ofstream(notAudio) << "not audio either\n";
        writeWav(stereoIn, 2, std::vector<float>(2 * 4096, 0.1f));
        writeWav(threeChannels, 3, std::vector<float>(3 * 4096, 0.1f));
    }
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{"render", dir / "missing.so", out}, "no such file"},
        {{"render", notAPlugin, out}, "not a loadable plug-in"},
        {{"render", DECLINING_PLUGIN, out}, "gave no effect"},
        {{"render", brasquel, dir / "missing.wav", out}, "no such file"},
        {{"render", brasquel, notAudio, out}, "cannot read audio"},
        {{"render", brasquel, threeChannels, out}, "3 channels"},
        {{"render", brasquel, out, "--param", "2=0.5"}, "unknown parameter index 2"},
        {{"render", brasquel, out, "--param", "-1=0.5"}, "unknown parameter index -1"},
        {{"render", brasquel, out, "--param", "0=2"}, "outside 0..1"},
        {{"render", brasquel, out, "--program", "16"}, "program 16 is out of range"},
        {{"render", brasquel, out, "--block", "0"}, "bad block size"},
        {{"render", brasquel, stereoIn, out, "--rate", "48000"}, "differs from the rate"},
        {{"render", brasquel, dir / "no-such-dir/out.wav"}, "cannot create"},
        {{"info", notAPlugin}, "not a loadable plug-in"},
        {{"info", DECLINING_PLUGIN}, "gave no effect"},
        {{"bounce", brasquel}, "unknown command"},
    };
    {
        std::ofstream(out) << "kept";
    }
    const auto before = dir.entries();
    for (const auto& c : cases) {
        const HostRun run = host(c.args);
        EXPECT_NE(run.status, 0) << c.reason;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(dir.entries(), before) << c.reason;
    }
    std::ifstream kept(out);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
}

TEST(HostCommand, InfoShowsIdentityParametersAndPrograms) {
    const HostRun run = host({"info", pluginPath("Brasquel")});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* line : {"effect name:    Brasquel v1.5\n", "vendor:         Quelvar\n",
                             "product:        Brasquel v1.5\n",
                             "unique id:      0x2d2d2f24 (757935908)\n", "inputs:         2\n",
                             "outputs:        2\n", "latency:        512 samples\n",
                             "parameters:     2\n", "  0: Depth [%] value 0.5 shows \"0\"\n",
                             "  1: Width [bands] value 0.5 shows \"65\"\n",
                             "programs:       16\n", "  0: Init 1\n", "  15: Init 16\n"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "in\n" << run.out;
}

// Brasquel at Depth 0.5 passes its input; it reports 512 samples of latency and delays by 1024,
// so a compensated render is the input 512 samples late, and an uncompensated one 1024.
TEST(HostCommand, RenderCompensatesTheReportedLatency) {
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
    } cases[] = {{{}, 512}, {{"--block", "333"}, 512}, {{"--keep-latency"}, 1024}};
    for (const auto& c : cases) {
        std::vector<std::string> args = {"render", pluginPath("Brasquel"), dir / "in.wav",
                                         dir / "out.wav", "--param", "0=0.5"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const HostRun run = host(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, (dir / "out.wav") + "\n");
        const StereoSignal out = readBack(dir / "out.wav");
        EXPECT_EQ(out.rate, 48000);
        ASSERT_EQ(out.frames(), frames);
        EXPECT_LT(worstShifted(out.left, left, c.shift), 1e-5) << c.shift;
        EXPECT_LT(worstShifted(out.right, right, c.shift), 1e-5) << c.shift;
    }
}

// A mono file feeds both inputs; without an input the demo signal is rendered at --rate.
TEST(HostCommand, RenderTakesMonoAndTheDemoSignal) {
    ScratchDir dir;
    const auto tone = binSine(20000, 9, 0.4f);
    writeWav(dir / "mono.wav", 1, tone, 22050);
    ASSERT_EQ(host({"render", pluginPath("Brasquel"), dir / "mono.wav", dir / "m.wav"}).status, 0);
    const StereoSignal mono = readBack(dir / "m.wav");
    EXPECT_EQ(mono.rate, 22050);
    EXPECT_EQ(mono.left, mono.right);
    EXPECT_LT(worstShifted(mono.left, tone, 512), 1e-5);

    ASSERT_EQ(host({"render", pluginPath("Brasquel"), dir / "d.wav", "--rate", "96000"}).status, 0);
    const StereoSignal demo = readBack(dir / "d.wav");
    const StereoSignal input = demoSignal(96000);
    EXPECT_EQ(demo.rate, 96000);
    ASSERT_EQ(demo.frames(), input.frames());
    auto plugin = quelvar::test::load("Brasquel", 96000.0f);
    const auto direct = quelvar::test::run(*plugin, input.left, input.right);
    for (size_t i = 0; i + 512 < demo.frames(); ++i) {
        ASSERT_EQ(demo.left[i], direct.left[i + 512]) << i;
        ASSERT_EQ(demo.right[i], direct.right[i + 512]) << i;
    }
    EXPECT_EQ(dir.entries().size(), 3u) << "no temporary file is left behind";
}

// The demo signal must show every section in both channels and stay clear of clipping.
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
                EXPECT_GT(peak, 0.2) << "section " << section;
                EXPECT_LT(peak, 0.9) << "section " << section;
            }
        }
    }
}
