// What hosts do that they should not, or not all in the same way: lifecycle calls (block size,
// suspend and resume, sample rate) from another thread while the audio thread is inside a
// block, and input and output buffers that are the same memory in any combination. None of it
// may crash an instance, corrupt its state or change what it plays.
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/conformance/conformance.h"

using namespace quelvar;
using namespace quelvar::conformance;

namespace {

// Block lengths an audio thread might deliver, shorter and longer than the announced 512.
const std::vector<int32_t> kAudioBlocks = {64, 512, 37, 1000, 256, 4500, 128};

// Runs `input` on this thread while `hostCall` is made over and over on a second thread, from
// before the first block until after the last.
test::Stereo runWhileHostCalls(const host::Instance& instance, const test::Stereo& input,
                               const std::function<void(std::mt19937&)>& hostCall) {
    std::atomic<bool> streaming{true};
    std::atomic<bool> called{false};
    std::thread host([&] {
        std::mt19937 random(11);
        while (streaming.load()) {
            hostCall(random);
            called.store(true);
        }
    });
    while (!called.load()) std::this_thread::yield();
    auto output = runInBlocks(instance, input, kAudioBlocks);
    streaming.store(false);
    host.join();
    return output;
}

}  // namespace

class HostCallsThreads : public PluginTest {};

// Each call a host thread makes while the audio thread streams. Block sizes and rates come
// from lists that include sizes far beyond any block and rates the effects do not support.
struct HostCallScenario {
    const char* what;
    std::function<void(const host::Instance&, std::mt19937&)> call;
    // The stream must come out exactly as with no call at all.
    bool outputUnchanged;
};

const HostCallScenario kHostCallScenarios[] = {
    {"block size",
     [](const host::Instance& plugin, std::mt19937& random) {
         static const int32_t sizes[] = {1, 32, 64, 256, 511, 512, 1024, 4096, 8192, 100000};
         plugin.setBlockSize(sizes[random() % std::size(sizes)]);
     },
     true},
    {"suspend and resume",
     [](const host::Instance& plugin, std::mt19937& random) {
         if (random() % 2)
             plugin.suspend();
         else
             plugin.resume();
     },
     false},
    {"sample rate",
     [](const host::Instance& plugin, std::mt19937& random) {
         static const float rates[] = {44100.0f, 48000.0f, 22050.0f, 96000.0f, 98200.0f, 12345.0f};
         plugin.setSampleRate(rates[random() % std::size(rates)]);
     },
     false},
    {"all of them with a block size between",
     [](const host::Instance& plugin, std::mt19937& random) {
         plugin.suspend();
         plugin.setSampleRate(random() % 2 ? 48000.0f : 44100.0f);
         plugin.setBlockSize(static_cast<int32_t>(1 + random() % 8192));
         plugin.resume();
     },
     false},
};

// Under the sanitizers these catch memory freed or cleared under a running block; in any
// build the output must stay clean (within full scale for the effects that promise it), and
// a block size, which only decides how the input is copied, must change nothing at all.
TEST_P(HostCallsThreads, LifecycleCallsDuringBlocksKeepTheStreamSound) {
    const auto input = testSignal(3 * 44100);
    auto reference = fresh();
    const auto expected = runInBlocks(*reference, input, kAudioBlocks);
    for (const auto& scenario : kHostCallScenarios) {
        auto plugin = fresh();
        const auto output = runWhileHostCalls(
            *plugin, input, [&](std::mt19937& random) { scenario.call(*plugin, random); });
        EXPECT_EQ(badSample(output, clampsOutput(product())), "") << scenario.what;
        if (scenario.outputUnchanged) {
            EXPECT_TRUE(same(output, expected))
                << scenario.what << ": " << firstDifference(output, expected);
        }

        // Whatever the race left, one suspend and resume between blocks restarts the stream
        // fully: silence in is silence out from the first sample on.
        plugin->suspend();
        plugin->setSampleRate(44100.0f);
        plugin->resume();
        const test::Stereo silence{std::vector<float>(8192, 0.0f), std::vector<float>(8192, 0.0f)};
        EXPECT_TRUE(same(runInBlocks(*plugin, silence, {512}), silence)) << scenario.what;
    }
}

QUELVAR_FOR_EVERY_PLUGIN(HostCallsThreads);

// How a host may lay out the four channel buffers: which buffer each of the left input, the
// right input, the left output and the right output is.
struct BufferLayout {
    const char* what;
    int in[2];
    int out[2];
};

const BufferLayout kBufferLayouts[] = {
    {"in place", {0, 1}, {0, 1}},
    {"left output on the right input", {0, 1}, {1, 2}},
    {"right output on the left input", {0, 1}, {2, 0}},
    {"outputs crossed over the inputs", {0, 1}, {1, 0}},
    {"one buffer for both inputs and the left output", {0, 0}, {0, 1}},
    {"one buffer for both inputs and the right output", {0, 0}, {1, 0}},
    {"one buffer for both inputs, outputs apart", {0, 0}, {1, 2}},
};

class HostBuffers : public PluginTest {};

// Every layout gives exactly the output of four separate buffers holding the same input.
// Blocks of 1000 are longer than the announced 512, so effects that work in pieces are caught
// too.
TEST_P(HostBuffers, AliasedBuffersGiveTheOutputOfSeparateOnes) {
    const auto signal = testSignal(44100);
    for (const auto& layout : kBufferLayouts) {
        auto input = signal;
        if (layout.in[0] == layout.in[1]) input.right = input.left;
        for (int32_t block : {512, 1000}) {
            auto separate = fresh(44100.0f, 512);
            auto aliased = fresh(44100.0f, 512);
            const auto expected = runInBlocks(*separate, input, {block});
            test::Stereo output{std::vector<float>(input.left.size()),
                                std::vector<float>(input.left.size())};
            std::vector<float> buffers[3];
            for (size_t done = 0; done < input.left.size(); done += static_cast<size_t>(block)) {
                const auto length =
                    static_cast<int32_t>(std::min<size_t>(block, input.left.size() - done));
                for (auto& buffer : buffers) buffer.assign(static_cast<size_t>(length), 9.0f);
                std::copy_n(input.left.begin() + done, length, buffers[layout.in[0]].begin());
                std::copy_n(input.right.begin() + done, length, buffers[layout.in[1]].begin());
                float* in[2] = {buffers[layout.in[0]].data(), buffers[layout.in[1]].data()};
                float* out[2] = {buffers[layout.out[0]].data(), buffers[layout.out[1]].data()};
                aliased->processReplacing(in, out, length);
                std::copy_n(out[0], length, output.left.begin() + done);
                std::copy_n(out[1], length, output.right.begin() + done);
            }
            EXPECT_TRUE(same(output, expected))
                << layout.what << ", block " << block << ": " << firstDifference(output, expected);
        }
    }
}

QUELVAR_FOR_EVERY_PLUGIN(HostBuffers);

namespace {

// Bytes of heap the process holds in use.
size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

}  // namespace

// Hosts' scanners load a plug-in, open an instance, run it, close it and unload the plug-in,
// over and over in one process. Each unload gives back what the plug-in took, the FFT library's
// planner tables too (about 160 KB a round, were they kept), so the heap stops growing once the
// process's own caches have settled: by less than 100 KB over twenty rounds.
class Unload : public PluginTest {};

TEST_P(Unload, RepeatedLoadAndUnloadDoesNotGrowTheHeap) {
    const auto input = testSignal(4096);
    auto round = [&] {
        auto plugin = fresh();
        ASSERT_TRUE(plugin.instance);
        runInBlocks(*plugin, input, {512});
    };
    for (int i = 0; i < 3; ++i) round();
    const size_t before = heapInUse();
    for (int i = 0; i < 20; ++i) round();
    const size_t after = heapInUse();
    EXPECT_LT(static_cast<double>(after) - static_cast<double>(before), 100e3);
}

QUELVAR_FOR_EVERY_PLUGIN(Unload);
