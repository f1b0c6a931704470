// Many instances in one process, as in a real session: two of the same effect, all of ours side
// by side, and instances made, run and closed on several threads at once (the last case is the
// one to run under ThreadSanitizer: --gtest_filter='PluginThreads*').
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "tests/conformance/conformance.h"

using namespace quelvar;
using namespace quelvar::conformance;

namespace {

// Not a divisor of any effect's hop, so instances sharing stream state by mistake drift apart.
constexpr int32_t kBlock = 333;

// Output of a fresh instance, alone, for reference.
test::Stereo soloRun(const std::string& product, const test::Stereo& input) {
    auto plugin = test::load(product);
    return test::run(*plugin, input.left, input.right, kBlock);
}

// Runs each instance on its own signal, one block of each in turn, as a host's audio thread
// serves every track of a session.
std::vector<test::Stereo> interleaved(const std::vector<const host::Instance*>& instances,
                                      const std::vector<test::Stereo>& inputs) {
    std::vector<test::Stereo> outputs;
    for (const auto& input : inputs)
        outputs.push_back(
            {std::vector<float>(input.left.size()), std::vector<float>(input.left.size())});
    const size_t frames = inputs[0].left.size();
    for (size_t done = 0; done < frames; done += kBlock) {
        const auto length = static_cast<int64_t>(std::min<size_t>(kBlock, frames - done));
        for (size_t k = 0; k < instances.size(); ++k)
            instances[k]->processStereo(inputs[k].left.data() + done, inputs[k].right.data() + done,
                                        outputs[k].left.data() + done,
                                        outputs[k].right.data() + done, length, kBlock);
    }
    return outputs;
}

// Lets every waiting thread go at once, so instance creation really overlaps.
class StartGate {
public:
    explicit StartGate(int count) : waiting(count) {}
    void arriveAndWait() {
        std::unique_lock<std::mutex> hold(lock);
        if (--waiting == 0) opened.notify_all();
        opened.wait(hold, [this] { return waiting == 0; });
    }

private:
    std::mutex lock;
    std::condition_variable opened;
    int waiting;
};

}  // namespace

class Instances : public PluginTest {};

// Two instances of one effect share nothing: each sounds exactly as it would alone.
TEST_P(Instances, TwoInstancesShareNothing) {
    const auto first = testSignal(16 * kBlock, 11);
    const auto second = testSignal(16 * kBlock, 12);
    const auto expectedFirst = soloRun(product(), first);
    const auto expectedSecond = soloRun(product(), second);

    auto a = fresh();
    auto b = fresh();
    // Settings of one must not leak into the other either.
    for (int32_t i = 0; i < b->numParams(); ++i) b->setParameter(i, 1.0f);
    b->setProgram(7);
    b->setProgramName("Other instance");
    const auto outputs = interleaved({a.instance.get(), b.instance.get()}, {first, first});
    EXPECT_TRUE(same(outputs[0], expectedFirst));
    EXPECT_EQ(a->program(), 0);
    EXPECT_NE(a->programName(), "Other instance");

    auto c = fresh();
    auto d = fresh();
    const auto pair = interleaved({c.instance.get(), d.instance.get()}, {first, second});
    EXPECT_TRUE(same(pair[0], expectedFirst));
    EXPECT_TRUE(same(pair[1], expectedSecond));
}

// Scanners and session loads open a plug-in, look at it, close it and unload it, many times
// in one process. Each time round it must come up as new (run under the address sanitizer,
// this also shows anything an unload leaves behind).
TEST_P(Instances, LoadAndUnloadRepeatedly) {
    const auto input = testSignal(8 * kBlock, 13);
    const auto expected = soloRun(product(), input);
    for (int round = 0; round < 20; ++round) {
        auto plugin = fresh();
        ASSERT_TRUE(plugin.instance);
        EXPECT_TRUE(same(test::run(*plugin, input.left, input.right, kBlock), expected)) << round;
    }
}

// Instances created, run and closed on eight threads at once, over and over. Every one must
// produce the same audio as an instance made alone.
class PluginThreads : public PluginTest {};

TEST_P(PluginThreads, CreateRunAndCloseOnEightThreads) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 6;
    const auto input = testSignal(8 * kBlock);
    const auto expected = soloRun(product(), input);

    std::string error;
    auto library = host::PluginLibrary::open(test::pluginPath(product()), error);
    ASSERT_TRUE(library) << error;
    StartGate gate(kThreads);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            gate.arriveAndWait();
            for (int round = 0; round < kRounds; ++round) {
                auto instance = host::Instance::create(*library);
                if (!instance) {
                    ++failures;
                    continue;
                }
                instance->start(44100.0f, kBlock);
                const auto output = test::run(*instance, input.left, input.right, kBlock);
                if (!same(output, expected)) ++failures;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures, 0);
}

QUELVAR_FOR_EVERY_PLUGIN(Instances);
QUELVAR_FOR_EVERY_PLUGIN(PluginThreads);

// Every one of our plug-ins loaded and running in one process at once: nothing of one may bind
// to another's code (they share class names), and their identities must be distinct.
TEST(AllPlugins, RunSideBySideInOneProcess) {
    const auto products = test::builtPlugins();
    if (products.empty()) GTEST_SKIP() << "no plug-in built";
    const auto input = testSignal(16 * kBlock, 21);
    // References first, each with only its own library loaded.
    std::vector<test::Stereo> expected;
    for (const auto& product : products) expected.push_back(soloRun(product, input));

    std::vector<test::LoadedPlugin> loaded;
    std::vector<const host::Instance*> instances;
    std::set<int32_t> ids;
    for (const auto& product : products) {
        loaded.push_back(test::load(product));
        ASSERT_TRUE(loaded.back().instance) << product;
        instances.push_back(loaded.back().instance.get());
        ids.insert(loaded.back()->uniqueId());
    }
    EXPECT_EQ(ids.size(), products.size()) << "unique ids must differ";
    const auto outputs = interleaved(instances, std::vector<test::Stereo>(products.size(), input));
    for (size_t k = 0; k < products.size(); ++k)
        EXPECT_TRUE(same(outputs[k], expected[k])) << products[k];
}
