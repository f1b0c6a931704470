// What a validator checks at the interface of every built plug-in: identity, texts, parameter
// indices and values, and programs. Hosts are outside input: every index, value and name here
// is one a careless or hostile host can send.
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "tests/conformance/conformance.h"
#include "tests/support/identities.h"

using namespace quelvar;
using namespace quelvar::conformance;

namespace {

constexpr size_t kGuard = 64;
constexpr char kUntouched = 0x55;

// Asks for a text into a buffer of exactly `capacity` bytes followed by a guard. The text must
// be terminated inside the buffer and the guard left as it was.
std::string boundedText(const host::Instance& effect, int32_t opcode, int32_t index,
                        size_t capacity) {
    std::vector<char> buffer(capacity + kGuard, kUntouched);
    effect.dispatch(opcode, index, 0, buffer.data());
    for (size_t i = capacity; i < buffer.size(); ++i)
        if (buffer[i] != kUntouched) {
            ADD_FAILURE() << "opcode " << opcode << " index " << index << " wrote past " << capacity
                          << " bytes";
            break;
        }
    if (!std::memchr(buffer.data(), 0, capacity)) {
        ADD_FAILURE() << "opcode " << opcode << " index " << index << " left no terminated text in "
                      << capacity << " bytes";
        return "";
    }
    return buffer.data();
}

bool hasControlCharacters(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

// What a host can see of an instance without running audio.
struct Snapshot {
    int32_t program;
    std::vector<float> values;
    std::vector<std::string> displays;
    bool operator==(const Snapshot& other) const {
        return program == other.program && values == other.values && displays == other.displays;
    }
};

Snapshot snapshot(const host::Instance& effect) {
    Snapshot s{effect.program(), parameterValues(effect), {}};
    for (int32_t i = 0; i < effect.numParams(); ++i)
        s.displays.push_back(effect.parameterDisplay(i));
    return s;
}

// Both instances must produce the same audio from here on: equal state inside.
void expectSameOutput(const host::Instance& a, const host::Instance& b, const char* what) {
    const auto input = testSignal(20 * 512);
    const auto outA = test::run(a, input.left, input.right);
    const auto outB = test::run(b, input.left, input.right);
    EXPECT_TRUE(outA.left == outB.left && outA.right == outB.right) << what;
}

}  // namespace

class HostBoundary : public PluginTest {};

TEST_P(HostBoundary, IdentityAndCounts) {
    auto plugin = fresh();
    const host::Instance& effect = *plugin;
    const std::string name = boundedText(effect, vst::effGetEffectName, 0, vst::kMaxEffectNameSize);
    // A plug-in the table does not know yet still carries the family's naming.
    const test::Identity* known = test::findIdentity(product());
    EXPECT_EQ(name, known ? std::string(known->effectName) : product() + " v1.5");
    EXPECT_EQ(boundedText(effect, vst::effGetProductString, 0, vst::kMaxProductStringSize), name);
    EXPECT_EQ(boundedText(effect, vst::effGetVendorString, 0, vst::kMaxVendorStringSize),
              test::kVendor);

    const vst::AEffect& record = *effect.record();
    EXPECT_EQ(record.magic, vst::kEffectMagic);
    EXPECT_EQ(record.numInputs, 2);
    EXPECT_EQ(record.numOutputs, 2);
    EXPECT_EQ(record.numPrograms, 16);
    EXPECT_GT(record.numParams, 0);
    EXPECT_TRUE(record.flags & vst::kFlagCanReplace);
    EXPECT_FALSE(record.flags & vst::kFlagProgramChunks) << "programs travel as parameter values";
    EXPECT_NE(record.processReplacing, nullptr);
    EXPECT_NE(record.process, nullptr);
    EXPECT_GE(record.initialDelay, 0);
    EXPECT_LE(record.initialDelay, 4096);
    EXPECT_EQ(effect.dispatch(vst::effGetVstVersion), vst::kVstVersion);

    if (known) {
        EXPECT_EQ(record.uniqueID, known->uniqueId);
        EXPECT_EQ(record.numParams, known->numParams);
        EXPECT_EQ(record.numPrograms, known->numPrograms);
    }
}

// Name and display are never empty, no text holds control characters, and none runs past the
// 24 bytes a parameter text may take, at any value.
TEST_P(HostBoundary, EveryParameterHasSensibleTexts) {
    auto plugin = fresh();
    const host::Instance& effect = *plugin;
    for (int32_t i = 0; i < effect.numParams(); ++i) {
        const std::string name =
            boundedText(effect, vst::effGetParamName, i, vst::kMaxParameterTextSize);
        const std::string label =
            boundedText(effect, vst::effGetParamLabel, i, vst::kMaxParameterTextSize);
        EXPECT_FALSE(name.empty()) << "parameter " << i;
        EXPECT_FALSE(hasControlCharacters(name + label)) << "parameter " << i;
        EXPECT_EQ(effect.dispatch(vst::effCanBeAutomated, i), 1) << "parameter " << i;
        for (float value : {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f}) {
            effect.setParameter(i, value);
            const float stored = effect.getParameter(i);
            EXPECT_TRUE(stored >= 0.0f && stored <= 1.0f) << "parameter " << i << " at " << value;
            const std::string display =
                boundedText(effect, vst::effGetParamDisplay, i, vst::kMaxParameterTextSize);
            EXPECT_FALSE(display.empty()) << "parameter " << i << " at " << value;
            EXPECT_FALSE(hasControlCharacters(display)) << "parameter " << i << " at " << value;
        }
    }
}

TEST_P(HostBoundary, OutOfRangeParameterIndicesChangeNothing) {
    auto plugin = fresh();
    auto twin = fresh();
    const host::Instance& effect = *plugin;
    const Snapshot before = snapshot(effect);
    const int32_t n = effect.numParams();
    for (int32_t index : {-1, n, n + 1, 1000, INT_MAX, INT_MIN}) {
        for (float value : {0.0f, 0.37f, 1.0f}) effect.setParameter(index, value);
        EXPECT_EQ(effect.getParameter(index), 0.0f) << index;
        for (int32_t opcode :
             {vst::effGetParamName, vst::effGetParamLabel, vst::effGetParamDisplay})
            EXPECT_EQ(boundedText(effect, opcode, index, vst::kMaxParameterTextSize), "") << index;
        EXPECT_EQ(effect.dispatch(vst::effCanBeAutomated, index), 0) << index;
    }
    EXPECT_TRUE(snapshot(effect) == before);
    expectSameOutput(effect, *twin, "after out-of-range indices");
}

// A NaN is refused; a finite value outside 0..1 acts exactly as the nearest end of the range;
// an infinity is either refused or held to the range. Whatever is stored, the effect then
// shows and sounds as if the host had sent that stored value.
TEST_P(HostBoundary, ParameterValuesOutsideTheRangeAreRefusedOrHeld) {
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {
        std::nanf(""), -std::nanf(""), inf,    -inf,  -0.5f,
        1.5f,          1e30f,          -1e30f, -0.0f, std::numeric_limits<float>::denorm_min()};
    for (float value : values) {
        auto plugin = fresh();
        auto reference = fresh();
        for (int32_t i = 0; i < plugin->numParams(); ++i) {
            const float previous = plugin->getParameter(i);
            plugin->setParameter(i, value);
            const float stored = plugin->getParameter(i);
            ASSERT_TRUE(stored >= 0.0f && stored <= 1.0f) << "parameter " << i << " sent " << value;
            const float held = std::isnan(value) ? previous : std::min(1.0f, std::max(0.0f, value));
            if (std::isinf(value))
                EXPECT_TRUE(stored == previous || stored == held) << "parameter " << i;
            else
                EXPECT_EQ(stored, held) << "parameter " << i << " sent " << value;
            reference->setParameter(i, stored);
        }
        EXPECT_TRUE(snapshot(*plugin) == snapshot(*reference)) << "sent " << value;
        expectSameOutput(*plugin, *reference, "after out-of-range values");
    }
}

TEST_P(HostBoundary, ProgramsSwitchAndIgnoreNumbersOutsideTheRange) {
    auto plugin = fresh();
    const host::Instance& effect = *plugin;
    for (int32_t p = 0; p < effect.numPrograms(); ++p) {
        effect.setProgram(p);
        EXPECT_EQ(effect.program(), p);
        const std::string name =
            boundedText(effect, vst::effGetProgramName, 0, vst::kMaxProgramNameSize);
        EXPECT_FALSE(name.empty()) << "program " << p;
        EXPECT_FALSE(hasControlCharacters(name)) << "program " << p;
        boundedText(effect, vst::effGetProgramNameIndexed, p, vst::kMaxProgramNameSize);
    }

    effect.setProgram(3);
    const Snapshot atThree = snapshot(effect);
    const intptr_t outside[] = {-1,
                                16,
                                1000,
                                INT_MIN,
                                INT_MAX,
                                intptr_t{1} << 32,
                                (intptr_t{1} << 32) + 5,
                                -(intptr_t{1} << 32)};
    for (intptr_t p : outside) {
        effect.dispatch(vst::effSetProgram, 0, p);
        EXPECT_TRUE(snapshot(effect) == atThree) << "program number " << p;
    }
    // No name for a program that does not exist, and nothing written for it.
    for (int32_t p : {-1, 16, INT_MIN}) {
        std::vector<char> buffer(vst::kMaxProgramNameSize + kGuard, kUntouched);
        EXPECT_EQ(effect.dispatch(vst::effGetProgramNameIndexed, p, 0, buffer.data()), 0) << p;
        EXPECT_EQ(buffer, std::vector<char>(buffer.size(), kUntouched)) << p;
    }

    // Leaving a program and coming back restores what it held.
    effect.setProgram(9);
    effect.setProgram(3);
    EXPECT_TRUE(snapshot(effect) == atThree);
}

// A name longer than the 24-byte record is cut to 23 characters and disturbs nothing around it,
// in the first program and in the last one (whose record ends the array).
TEST_P(HostBoundary, LongProgramNamesAreCut) {
    std::string longName;
    while (longName.size() < 100) longName += "Very long preset name ";
    const std::string exact = "Exactly twenty-three ch";
    const std::string oneTooMany = exact + "!";
    ASSERT_EQ(exact.size(), 23u);
    for (int32_t p : {0, 15}) {
        auto plugin = fresh();
        const host::Instance& effect = *plugin;
        const int32_t neighbour = p == 0 ? 1 : 14;
        effect.setProgram(neighbour);
        const Snapshot neighbourBefore = snapshot(effect);
        const std::string neighbourName = effect.programName();

        effect.setProgram(p);
        const Snapshot before = snapshot(effect);
        effect.setProgramName(longName);
        EXPECT_EQ(boundedText(effect, vst::effGetProgramName, 0, vst::kMaxProgramNameSize),
                  longName.substr(0, 23));
        effect.setProgramName(oneTooMany);
        EXPECT_EQ(effect.programName(), exact);
        effect.setProgramName("Short");
        EXPECT_EQ(effect.programName(), "Short");
        effect.setProgramName(exact);
        EXPECT_EQ(effect.programName(), exact);
        EXPECT_TRUE(snapshot(effect) == before) << "program " << p;

        effect.setProgram(neighbour);
        EXPECT_TRUE(snapshot(effect) == neighbourBefore) << "program " << neighbour;
        EXPECT_EQ(effect.programName(), neighbourName);
        const auto input = testSignal(4096);
        EXPECT_EQ(badSample(test::run(effect, input.left, input.right), clampsOutput(product())),
                  "");
    }
}

// A name cut to fit ends after its last whole UTF-8 character, whatever the character's length,
// so a host never shows half of one; a name of one-byte Latin-1 letters keeps its bytes.
TEST_P(HostBoundary, CutProgramNamesEndOnAWholeCharacter) {
    const auto times = [](const std::string& text, int count) {
        std::string repeated;
        for (int i = 0; i < count; ++i) repeated += text;
        return repeated;
    };
    const std::string twoBytes = "\xC3\x84", threeBytes = "\xE2\x82\xAC",
                      fourBytes = "\xF0\x9F\x8E\x9B";  // Ä, €, a control knob
    const struct {
        std::string name, kept;
    } cases[] = {
        {times(twoBytes, 12), times(twoBytes, 11)},                // the lead byte would be left
        {"a" + times(threeBytes, 8), "a" + times(threeBytes, 7)},  // a lead byte alone
        {times(threeBytes, 8), times(threeBytes, 7)},              // lead and one more
        {times(fourBytes, 6), times(fourBytes, 5)},
        {"a" + times(twoBytes, 11), "a" + times(twoBytes, 11)},  // exactly 23 bytes: kept whole
        // Latin-1 letters, whose bytes may look like a UTF-8 sequence's first.
        {times("\xC4", 30), times("\xC4", 23)},
        {"R\xE9sum\xE9 des sons du caf\xE9s", "R\xE9sum\xE9 des sons du caf\xE9"},
    };
    auto plugin = fresh();
    const host::Instance& effect = *plugin;
    for (int32_t p : {0, 15}) {
        effect.setProgram(p);
        for (const auto& c : cases) {
            effect.setProgramName(c.name);
            EXPECT_EQ(boundedText(effect, vst::effGetProgramName, 0, vst::kMaxProgramNameSize),
                      c.kept)
                << "program " << p << ", name of " << c.name.size() << " bytes";
        }
    }
}

// A host that fills a char[24] with strncpy or memcpy hands over 24 bytes and no zero. Each name
// here ends right before a page that may not be read, so a single byte read past the 24 ends
// the process (and AddressSanitizer names it); the name kept is cut where a character ends.
TEST_P(HostBoundary, NamesOfTwentyFourBytesWithoutAZeroAreReadNoFurther) {
    const long page = sysconf(_SC_PAGESIZE);
    void* pages =
        mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    ASSERT_EQ(mprotect(static_cast<char*>(pages) + page, page, PROT_NONE), 0);
    char* const name = static_cast<char*>(pages) + page - vst::kMaxProgramNameSize;

    const struct {
        std::string bytes, kept;  // the 24 bytes; the name read back
    } cases[] = {
        // The last bytes begin a 3-byte character (lead alone, lead and one more), a 4-byte one,
        // a 2-byte one; then whole characters up to the end; then Latin-1 and plain ASCII.
        {"a" + std::string(22, 'b') + "\xE2", "a" + std::string(22, 'b')},
        {std::string(22, 'b') + "\xE2\x82", std::string(22, 'b')},
        {std::string(21, 'b') + "\xF0\x9F\x8E", std::string(21, 'b')},
        {std::string(22, 'b') + "\xF0\x9F", std::string(22, 'b')},
        {std::string(23, 'b') + "\xC3", std::string(23, 'b')},
        {std::string(21, 'b') + "\xE2\x82\xAC", std::string(21, 'b')},
        {std::string(22, 'b') + "\xC3\x84", std::string(22, 'b')},
        {std::string(24, '\xC4'), std::string(23, '\xC4')},
        {std::string(24, 'n'), std::string(23, 'n')},
    };
    auto plugin = fresh();
    for (const auto& c : cases) {
        ASSERT_EQ(c.bytes.size(), vst::kMaxProgramNameSize);
        std::memcpy(name, c.bytes.data(), vst::kMaxProgramNameSize);
        plugin->dispatch(vst::effSetProgramName, 0, 0, name);
        EXPECT_EQ(boundedText(*plugin, vst::effGetProgramName, 0, vst::kMaxProgramNameSize),
                  c.kept);
    }
    munmap(pages, 2 * page);
}

// Null callback: some scanners pass none. A version answer of 0 means no host.
TEST_P(HostBoundary, EntryPointRefusesAMissingHost) {
    std::string error;
    auto library = host::PluginLibrary::open(test::pluginPath(product()), error);
    ASSERT_TRUE(library) << error;
    EXPECT_EQ(library->entry()(nullptr), nullptr);

    static std::atomic<int> calls{0};
    calls = 0;
    auto noHost = [](vst::AEffect*, int32_t, int32_t, intptr_t, void*, float) -> intptr_t {
        ++calls;
        return 0;
    };
    EXPECT_EQ(library->entry()(noHost), nullptr);
    EXPECT_EQ(calls, 1) << "only the version query reaches a host that answers 0";
}

QUELVAR_FOR_EVERY_PLUGIN(HostBoundary);
