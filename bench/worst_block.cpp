// The worst block: what one host block costs right after a parameter jumps from 0 to 1, and
// right after it jumps back, against what blocks cost when nothing changes. A block whose
// work grows with a jump (a resize, a restart, a rebuild) is an audible dropout when it
// outlasts the time the block has.
//
//   quelvar_worst_block [EFFECT ...]     (all five when none is named)
//
// For each effect, parameter and block size (64 and 512 samples) it prints two ratios to the
// effect's mean block at that size:
//   mean   the jump blocks' mean cost over every position of the stream against the effect's
//          frames; 1 when a jump adds no work.
//   worst  the costliest jump block over those positions and both directions.
//   settled  the costliest jump block against the costliest block of the stream once it has
//          settled at the new value: near 1 when the jump costs no more than the new setting
//          always costs (more overlaps, filters that move every block), above 1 by what the
//          jump itself adds. The worst block of a whole frame period is the yardstick, since
//          a setting that changes the frames moves them to other positions.
// The first row, "(no change)", is the same measure with no jump: at 64 samples most blocks
// carry no analysis frame and a few carry one, so even an unchanged stream has blocks several
// times its mean. The second, "(suspend, resume)", is the block after a transport start.
// Every cost is the median of several runs, so a stray interruption of the process does not
// count as the effect's.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "host/vst_host.h"

namespace {

namespace host = quelvar::host;
using Clock = std::chrono::steady_clock;

constexpr float kRate = 44100.0f;
constexpr int kFramePeriod = 1024;    // every effect's frames repeat within this many samples
constexpr int kRuns = 5;              // runs per position; the median is kept
constexpr int kSettleSamples = 8192;  // between jumps, so each jump starts from a settled state

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// One instance fed stereo noise block after block; counts its blocks so a jump can be placed
// at any position of the frame period.
class Stream {
public:
    Stream(const host::PluginLibrary& library, int block)
        : instance(host::Instance::create(library)), blockSize(block) {
        instance->start(kRate, block);
        std::mt19937 generator(3);
        std::uniform_real_distribution<float> uniform(-0.5f, 0.5f);
        for (int c = 0; c < 2; ++c) {
            in[c].resize(kNoiseLength);
            out[c].resize(static_cast<size_t>(block));
            for (float& s : in[c]) s = uniform(generator);
        }
    }

    host::Instance& effect() { return *instance; }
    int positions() const { return std::max(1, kFramePeriod / blockSize); }

    // Seconds the block took.
    double Block() {
        const size_t at = (static_cast<size_t>(count) * blockSize) % (kNoiseLength - blockSize);
        float* inputs[2] = {in[0].data() + at, in[1].data() + at};
        float* outputs[2] = {out[0].data(), out[1].data()};
        const auto start = Clock::now();
        instance->processReplacing(inputs, outputs, blockSize);
        const auto end = Clock::now();
        ++count;
        return std::chrono::duration<double>(end - start).count();
    }

    // Untimed blocks for at least `samples`, ending so that the next block is at `position`.
    void RunTo(int position, int samples) {
        for (int done = 0; done < samples; done += blockSize) Block();
        while (count % positions() != position) Block();
    }

private:
    static constexpr size_t kNoiseLength = 1 << 16;
    std::unique_ptr<host::Instance> instance;
    int blockSize;
    int64_t count = 0;
    std::vector<float> in[2], out[2];
};

struct Figures {
    double mean = 0.0;
    double worst = 0.0;
    double settled = 0.0;
};

// Median cost of an unchanged block at each position, and the mean block.
struct Baseline {
    std::vector<double> atPosition;
    double meanBlock = 0.0;
};

Baseline MeasureBaseline(Stream& stream) {
    Baseline baseline;
    const int positions = stream.positions();
    std::vector<std::vector<double>> costs(static_cast<size_t>(positions));
    double total = 0.0;
    int blocks = 0;
    stream.RunTo(0, kSettleSamples);
    for (int run = 0; run < 16 * kRuns; ++run)
        for (int p = 0; p < positions; ++p) {
            const double cost = stream.Block();
            costs[static_cast<size_t>(p)].push_back(cost);
            total += cost;
            ++blocks;
        }
    for (auto& cost : costs) baseline.atPosition.push_back(Median(cost));
    baseline.meanBlock = total / blocks;
    return baseline;
}

Figures MeasureJump(Stream& stream, int index, const Baseline& baseline) {
    host::Instance& effect = stream.effect();
    const float original = effect.getParameter(index);
    const int positions = stream.positions();
    Figures figures;
    double sum = 0.0;
    for (float from : {0.0f, 1.0f}) {
        double costliest = 0.0;
        for (int p = 0; p < positions; ++p) {
            std::vector<double> costs;
            for (int run = 0; run < kRuns; ++run) {
                effect.setParameter(index, from);
                stream.RunTo(p, kSettleSamples);
                effect.setParameter(index, 1.0f - from);
                costs.push_back(stream.Block());
            }
            const double cost = Median(costs);
            sum += cost;
            costliest = std::max(costliest, cost);
            figures.worst = std::max(figures.worst, cost / baseline.meanBlock);
        }
        // The parameter is still at the new value.
        const Baseline settled = MeasureBaseline(stream);
        figures.settled = std::max(
            figures.settled,
            costliest / *std::max_element(settled.atPosition.begin(), settled.atPosition.end()));
    }
    figures.mean = sum / (2.0 * positions) / baseline.meanBlock;
    effect.setParameter(index, original);
    stream.RunTo(0, kSettleSamples);
    return figures;
}

// The block right after the host suspends and resumes the effect, as at every transport start:
// the stream's restart is made at the start of that block.
Figures MeasureRestart(Stream& stream, const Baseline& baseline) {
    const int positions = stream.positions();
    Figures figures;
    double sum = 0.0;
    for (int p = 0; p < positions; ++p) {
        std::vector<double> costs;
        for (int run = 0; run < kRuns; ++run) {
            stream.RunTo(p, kSettleSamples);
            stream.effect().suspend();
            stream.effect().resume();
            costs.push_back(stream.Block());
        }
        const double cost = Median(costs);
        sum += cost;
        figures.worst = std::max(figures.worst, cost / baseline.meanBlock);
    }
    figures.mean = sum / positions / baseline.meanBlock;
    stream.RunTo(0, kSettleSamples);
    return figures;
}

void Report(const std::string& product) {
    std::string error;
    auto library =
        host::PluginLibrary::open(std::string(QUELVAR_PLUGIN_DIR) + "/" + product + ".so", error);
    if (!library) {
        std::printf("%s: %s\n", product.c_str(), error.c_str());
        return;
    }
    constexpr int kBlocks[] = {64, 512};
    std::vector<std::unique_ptr<Stream>> streams;
    std::vector<Baseline> baselines;
    for (int block : kBlocks) {
        streams.push_back(std::make_unique<Stream>(*library, block));
        baselines.push_back(MeasureBaseline(*streams.back()));
    }

    std::printf("\n%s  (mean block: %.1f us at 64, %.1f us at 512)\n", product.c_str(),
                baselines[0].meanBlock * 1e6, baselines[1].meanBlock * 1e6);
    std::printf("  %-22s %9s %9s %9s %9s %11s %11s\n", "parameter", "64 mean", "64 worst",
                "512 mean", "512 worst", "64 settled", "512 settled");
    std::printf("  %-22s %9.2f %9.2f %9.2f %9.2f\n", "(no change)", 1.0,
                *std::max_element(baselines[0].atPosition.begin(), baselines[0].atPosition.end()) /
                    baselines[0].meanBlock,
                1.0,
                *std::max_element(baselines[1].atPosition.begin(), baselines[1].atPosition.end()) /
                    baselines[1].meanBlock);
    const Figures restart[2] = {MeasureRestart(*streams[0], baselines[0]),
                                MeasureRestart(*streams[1], baselines[1])};
    std::printf("  %-22s %9.2f %9.2f %9.2f %9.2f\n", "(suspend, resume)", restart[0].mean,
                restart[0].worst, restart[1].mean, restart[1].worst);
    Figures highest[2];
    std::string highestName[2];
    const int32_t count = streams[0]->effect().numParams();
    for (int32_t index = 0; index < count; ++index) {
        Figures row[2];
        for (size_t b = 0; b < 2; ++b) {
            // The blocks' usual cost right before the jumps: an earlier jump may have left the
            // effect in a state (a groove phase, a ring's fill) that costs more or less.
            row[b] = MeasureJump(*streams[b], index, MeasureBaseline(*streams[b]));
            if (row[b].worst > highest[b].worst)
                highestName[b] = streams[b]->effect().parameterName(index);
            highest[b].worst = std::max(highest[b].worst, row[b].worst);
            highest[b].mean = std::max(highest[b].mean, row[b].mean);
            highest[b].settled = std::max(highest[b].settled, row[b].settled);
        }
        const std::string name =
            std::to_string(index) + " " + streams[0]->effect().parameterName(index);
        std::printf("  %-22s %9.2f %9.2f %9.2f %9.2f %11.2f %11.2f\n", name.c_str(), row[0].mean,
                    row[0].worst, row[1].mean, row[1].worst, row[0].settled, row[1].settled);
    }
    std::printf("  %-22s %9.2f %9.2f %9.2f %9.2f %11.2f %11.2f   (worst at 64: %s, at 512: %s)\n",
                "highest", highest[0].mean, highest[0].worst, highest[1].mean, highest[1].worst,
                highest[0].settled, highest[1].settled, highestName[0].c_str(),
                highestName[1].c_str());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> products(argv + 1, argv + argc);
    if (products.empty()) products = {"Veltrane", "Osmalith", "Wendrick", "Tarnwick", "Brasquel"};
    for (const auto& product : products) Report(product);
    return 0;
}
