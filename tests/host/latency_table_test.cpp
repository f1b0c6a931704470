// The README's table of reported latency and signal delay, measured: an impulse through each
// effect at settings where it passes its input, directly and through a compensated render.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host/audio_file.h"
#include "host/cli.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace quelvar;

namespace {

struct Row {
    int reported = -1, delay = -1, left = -1;
};

// Rows of the form "| Name | reported | delay | left in a compensated render | ... |".
std::map<std::string, Row> readmeTable() {
    std::ifstream readme(QUELVAR_SOURCE_DIR "/README.md");
    std::map<std::string, Row> rows;
    std::string line;
    bool inTable = false;
    while (std::getline(readme, line)) {
        if (line.rfind("| plug-in | reported latency |", 0) == 0) {
            inTable = true;
            continue;
        }
        if (!inTable) continue;
        if (line.empty() || line[0] != '|') break;
        std::vector<std::string> cells;
        std::stringstream stream(line.substr(1));
        std::string cell;
        while (std::getline(stream, cell, '|')) cells.push_back(cell);
        if (cells.size() < 4 || cells[1].find("---") != std::string::npos) continue;
        std::string name;
        std::stringstream(cells[0]) >> name;
        rows[name] = {std::atoi(cells[1].c_str()), std::atoi(cells[2].c_str()),
                      std::atoi(cells[3].c_str())};
    }
    return rows;
}

// Settings where each effect gives back its input, as render options.
const std::map<std::string, std::vector<std::string>> kPassThrough = {
    {"Veltrane", {"--program", "6"}},                            // a blank curve: all centred
    {"Osmalith", {"--param", "8=0", "--param", "7=0.8333333"}},  // dry only, at unity
    {"Wendrick", {"--param", "8=0", "--param", "7=0.8333333"}},  // dry only, at unity
    {"Tarnwick", {}},                                            // both parts at 0 dB, centred
    {"Brasquel", {"--param", "0=0.5"}},                          // Depth 0.5
};

size_t loudest(const std::vector<float>& signal) {
    size_t at = 0;
    for (size_t i = 0; i < signal.size(); ++i)
        if (std::fabs(signal[i]) > std::fabs(signal[at])) at = i;
    return at;
}

}  // namespace

TEST(LatencyTable, ReadmeFiguresAreWhatTheEffectsDo) {
    const auto table = readmeTable();
    const auto built = test::builtPlugins();
    ASSERT_FALSE(built.empty());
    // Removed however the test ends.
    struct Scratch {
        std::string impulse =
            (fs::temp_directory_path() / ("quelvar-impulse-" + std::to_string(getpid()) + ".wav"))
                .string();
        std::string rendered = impulse + ".out.wav";
        ~Scratch() {
            std::error_code ignored;
            fs::remove(impulse, ignored);
            fs::remove(rendered, ignored);
        }
    } files;
    const std::string& scratch = files.impulse;
    const std::string& rendered = files.rendered;
    constexpr size_t kAt = 4096;
    {
        std::vector<float> impulse(2 * 16384, 0.0f);
        impulse[2 * kAt] = impulse[2 * kAt + 1] = 0.5f;
        SF_INFO info{};
        info.samplerate = 44100;
        info.channels = 2;
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE* file = sf_open(scratch.c_str(), SFM_WRITE, &info);
        ASSERT_NE(file, nullptr);
        sf_writef_float(file, impulse.data(), 16384);
        sf_close(file);
    }
    for (const auto& product : built) {
        SCOPED_TRACE(product);
        ASSERT_TRUE(table.count(product)) << "README's latency table has no row for " << product;
        ASSERT_TRUE(kPassThrough.count(product));
        const Row row = table.at(product);
        const auto& options = kPassThrough.at(product);

        // Uncompensated: where the impulse lands is the signal delay; the effect reports its
        // latency once started with these settings.
        for (bool keep : {true, false}) {
            std::vector<std::string> args = {"render", test::pluginPath(product), scratch, rendered,
                                             "--same-length"};
            if (keep) args.push_back("--keep-latency");
            args.insert(args.end(), options.begin(), options.end());
            std::ostringstream out, err;
            ASSERT_EQ(host::runHost(args, out, err, false), 0) << err.str();
            host::StereoSignal signal;
            std::string error;
            ASSERT_TRUE(host::readStereo(rendered, signal, error)) << error;
            const size_t peak = loudest(signal.left);
            EXPECT_GT(std::fabs(signal.left[peak]), 0.2f) << "the impulse comes through";
            EXPECT_EQ(loudest(signal.right), peak);
            EXPECT_EQ(static_cast<int>(peak - kAt), keep ? row.delay : row.left)
                << (keep ? "signal delay" : "delay left after compensation");
            if (!keep) {
                EXPECT_NE(err.str().find("latency of " + std::to_string(row.reported) + " samples"),
                          std::string::npos)
                    << err.str();
            }
        }
        EXPECT_EQ(row.left, row.delay - row.reported);
    }
}
