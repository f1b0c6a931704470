// Program names read on host threads while another host thread renames the program: every read
// is one of the names given, whole.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/vst/aeffect.h"
#include "tests/conformance/conformance.h"

using namespace quelvar;
using namespace quelvar::conformance;

namespace {

// Of different lengths and with no character in the same place, so that a read that mixes them
// or meets one half-written cannot pass for either.
const std::string kLong = "Glass Harmonica Swells9";  // 23 characters, the most a name holds
const std::string kShort = "dry";

struct Reads {
    long count = 0;
    long torn = 0;
    std::string firstTorn;

    void take(const char* text) {
        ++count;
        if (text != kLong && text != kShort && ++torn == 1) firstTorn = text;
    }
};

}  // namespace

class ProgramNameThreads : public PluginTest {};

// Hosts read names for their program lists and save dialogs on any thread, while the user
// renames a program on the UI thread.
TEST_P(ProgramNameThreads, EveryReadIsTheOldOrTheNewNameWhole) {
    auto plugin = fresh();
    const host::Instance& effect = *plugin;
    constexpr int32_t kProgram = 2;
    effect.setProgram(kProgram);
    effect.setProgramName(kLong);

    constexpr int kReaders = 3;
    constexpr int kRenames = 20000;
    std::atomic<int> started{0};
    std::atomic<bool> renamed{false};
    std::vector<Reads> reads(kReaders);
    std::vector<std::thread> readers;
    for (int r = 0; r < kReaders; ++r)
        readers.emplace_back([&, r] {
            ++started;
            char text[vst::kMaxProgramNameSize + 1];
            while (!renamed.load()) {
                effect.dispatch(vst::effGetProgramName, 0, 0, text);
                reads[r].take(text);
                // Only an effect that answers with the name is held to it.
                if (effect.dispatch(vst::effGetProgramNameIndexed, kProgram, -1, text))
                    reads[r].take(text);
            }
        });
    while (started.load() < kReaders) std::this_thread::yield();
    for (int i = 0; i < kRenames; ++i) effect.setProgramName(i % 2 ? kShort : kLong);
    renamed = true;
    for (auto& reader : readers) reader.join();

    for (const Reads& r : reads) {
        EXPECT_GT(r.count, 0);
        EXPECT_EQ(r.torn, 0) << "of " << r.count << " reads; the first: \"" << r.firstTorn << "\"";
    }
    EXPECT_EQ(effect.programName(), kShort);  // the last rename, in the program renamed
    effect.setProgram(0);
    effect.setProgram(kProgram);
    EXPECT_EQ(effect.programName(), kShort);
}

QUELVAR_FOR_EVERY_PLUGIN(ProgramNameThreads);
