// What a host sends is checked before an effect sees it, and what an effect writes never runs
// past a host's buffer. A small effect that writes over-long texts and records its calls shows
// both, for texts and values our real effects never produce.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/vst_host.h"
#include "platform/vst/audio_effect.h"

namespace {

// A stereo effect that records each setting it receives and writes over-long texts, so a test can
// tell what the host passed on from what it stopped.
class RecordingEffect : public vst::AudioEffectX {
public:
    // Going by the indices the tests treat as out of range, the effect has 16 programs (0 to 15)
    // and 3 parameters (0 to 2).
    explicit RecordingEffect(vst::HostCallback host) : AudioEffectX(host, 16, 3) {
        setNumInputs(2);
        setNumOutputs(2);
        canProcessReplacing(true);
    }

    void setParameter(int32_t index, float value) override { sets.push_back({index, value}); }
    // Gives a non-zero value for every index from 0 up, for example 1.0 for index 3, so a zero
    // read back for such an index means the call was not passed on.
    float getParameter(int32_t index) override { return 0.25f * static_cast<float>(index + 1); }
    void setProgram(int32_t program) override {
        programs.push_back(program);
        curProgram = program;
    }
    void setProgramName(char* name) override { lastProgramName = name; }
    // Each text getter copies all of longText and its terminator, whatever the size of the buffer
    // it is given, so a text reaches the host's size only if it is cut on the way.
    void getProgramName(char* name) override { std::strcpy(name, longText.c_str()); }
    void getParameterName(int32_t, char* text) override { std::strcpy(text, longText.c_str()); }
    void getParameterDisplay(int32_t, char* text) override { std::strcpy(text, longText.c_str()); }
    bool getEffectName(char* name) override {
        std::strcpy(name, longText.c_str());
        return true;
    }
    bool getVendorString(char* text) override {
        std::strcpy(text, longText.c_str());
        return true;
    }
    void setSampleRate(float rate) override { rates.push_back(rate); }
    void setBlockSize(int32_t size) override { sizes.push_back(size); }
    // Doubles both channels and counts the block, so a block that was passed on shows both in the
    // samples and in the count.
    void processReplacing(float** inputs, float** outputs, int32_t frames) override {
        ++blocks;
        for (int c = 0; c < 2; ++c)
            for (int32_t i = 0; i < frames; ++i) outputs[c][i] = 2.0f * inputs[c][i];
    }

    // At 120 bytes, longer than the largest host buffer the tests check, which holds 63 bytes and
    // a terminator.
    std::string longText = std::string(120, 'n');
    std::vector<std::pair<int32_t, float>> sets;
    std::vector<int32_t> programs;
    std::vector<float> rates;
    std::vector<int32_t> sizes;
    std::string lastProgramName;
    int blocks = 0;
};

// The effect is declared first so that it already exists when the host instance is built from its
// record.
struct Boundary : ::testing::Test {
    RecordingEffect* effect = new RecordingEffect(quelvar::host::hostCallback);
    quelvar::host::Instance host{effect->getAeffect()};
};

}  // namespace

// Each expected length is one less than the host's buffer for that text, leaving room for the
// terminator.
TEST_F(Boundary, TextsAreCutToWhatTheHostBufferHolds) {
    const struct {
        int32_t opcode;
        size_t longest;
    } cases[] = {{vst::effGetProgramName, 23},
                 {vst::effGetParamName, 23},
                 {vst::effGetParamDisplay, 23},
                 {vst::effGetEffectName, 31},
                 {vst::effGetVendorString, 63}};
    for (const auto& c : cases) {
        char buffer[200];
        std::memset(buffer, 'x', sizeof buffer);
        host.dispatch(c.opcode, 0, 0, buffer);
        EXPECT_EQ(std::strlen(buffer), c.longest) << c.opcode;
        // The terminator sits at buffer[longest], so the byte after it must still hold the 'x'
        // fill.
        EXPECT_EQ(buffer[c.longest + 1], 'x') << "written past the text, opcode " << c.opcode;
    }
    host.setProgramName(std::string(300, 'p'));
    EXPECT_EQ(effect->lastProgramName, std::string(23, 'p'));
}

// Every text cut for a host ends on a whole character, whatever the buffer's size; text in a
// one-byte code keeps all the bytes that fit.
TEST_F(Boundary, CutTextsEndOnAWholeCharacter) {
    // A cut at a whole character keeps a multiple of three bytes: 23 bytes of room keep 21 (seven
    // euros), 31 keep 30 and 63 keep all 63.
    std::string euros;  // three bytes each
    for (int i = 0; i < 40; ++i) euros += "\xE2\x82\xAC";
    const struct {
        int32_t opcode;
        size_t euroBytes, latinBytes;
    } cases[] = {{vst::effGetProgramName, 21, 23},
                 {vst::effGetParamName, 21, 23},
                 {vst::effGetEffectName, 30, 31},
                 {vst::effGetVendorString, 63, 63}};
    for (const auto& c : cases) {
        for (const bool latin : {false, true}) {
            effect->longText = latin ? std::string(120, '\xC4') : euros;
            char buffer[200];
            host.dispatch(c.opcode, 0, 0, buffer);
            const size_t kept = latin ? c.latinBytes : c.euroBytes;
            EXPECT_EQ(std::string(buffer), effect->longText.substr(0, kept)) << c.opcode;
        }
    }
}

// Index 3 is one past the last parameter and program 16 one past the last program; the extremes
// check that the range test does not wrap.
TEST_F(Boundary, OutOfRangeIndicesProgramsRatesAndSizesChangeNothing) {
    for (int32_t index : {-1, 3, INT_MIN, INT_MAX}) {
        host.setParameter(index, 0.5f);
        EXPECT_EQ(host.getParameter(index), 0.0f);
        EXPECT_EQ(host.parameterName(index), "");
        EXPECT_EQ(host.parameterDisplay(index), "");
        EXPECT_EQ(host.dispatch(vst::effCanBeAutomated, index), 0);
    }
    EXPECT_TRUE(effect->sets.empty());
    // A valid index gets through, which shows the recording itself works.
    host.setParameter(2, 0.5f);
    ASSERT_EQ(effect->sets.size(), 1u);

    // One shifted left by 40 does not fit in 32 bits, so it must not be cut down to a valid
    // program.
    for (intptr_t program : {intptr_t{-1}, intptr_t{16}, intptr_t{INT_MIN}, intptr_t{1} << 40})
        host.dispatch(vst::effSetProgram, 0, program);
    EXPECT_TRUE(effect->programs.empty());
    host.setProgram(15);
    EXPECT_EQ(effect->programs, std::vector<int32_t>{15});

    // Zero, negative, NaN and infinite rates are all refused before the effect sees them.
    for (float rate : {0.0f, -44100.0f, std::nanf(""), INFINITY}) host.setSampleRate(rate);
    EXPECT_TRUE(effect->rates.empty());
    host.setSampleRate(48000.0f);
    EXPECT_EQ(effect->rates, std::vector<float>{48000.0f});

    for (intptr_t size : {intptr_t{0}, intptr_t{-5}, intptr_t{1} << 40})
        host.dispatch(vst::effSetBlockSize, 0, size);
    EXPECT_TRUE(effect->sizes.empty());
}

TEST_F(Boundary, EmptyBlocksAndMissingBuffersAreNotProcessed) {
    float left[4] = {1, 1, 1, 1}, right[4] = {1, 1, 1, 1};
    float* io[2] = {left, right};
    // Zero and negative frame counts, a missing input channel and missing outputs must each be
    // stopped before the effect runs.
    host.processReplacing(io, io, 0);
    host.processReplacing(io, io, -1);
    float* missing[2] = {left, nullptr};
    host.processReplacing(missing, io, 4);
    host.processReplacing(io, nullptr, 4);
    EXPECT_EQ(effect->blocks, 0);
    host.processReplacing(io, io, 4);
    EXPECT_EQ(effect->blocks, 1);
    // The processing is in place here, so a sample of 1 comes back doubled.
    EXPECT_EQ(left[3], 2.0f);
}

// Old hosts call the accumulating process: the effect's output is added to what is there.
TEST_F(Boundary, AccumulatingProcessAddsTheOutput) {
    std::vector<float> in(1000, 0.5f), outLeft(1000, 1.0f), outRight(1000, -1.0f);
    float* inputs[2] = {in.data(), in.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    // The effect doubles the 0.5 input to 1.0; added to 1.0 on the left this gives 2.0, and added
    // to -1.0 on the right it gives 0.
    effect->getAeffect()->process(effect->getAeffect(), inputs, outputs, 1000);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(outLeft[i], 2.0f) << i;
        ASSERT_EQ(outRight[i], 0.0f) << i;
    }
}

// The host's floating-point mode comes back as it was, whatever the effect needed inside.
TEST_F(Boundary, HostFloatingPointModeIsRestored) {
    // The first input sample is subnormal, the kind of value an effect may set the floating-point
    // unit to flush.
    float left[4] = {1e-40f, 1, 1, 1}, right[4] = {};
    float* io[2] = {left, right};
    // Volatile keeps the product computed at run time, under the mode in force at that moment.
    volatile float tiny = 1e-38f;
    const float before = tiny * 1e-3f;
    host.processReplacing(io, io, 4);
    EXPECT_EQ(tiny * 1e-3f, before);
    // A subnormal result of 1e-41 that is not zero shows the host's mode keeps subnormals, so a
    // flush mode left behind by the effect would turn the later product into 0.
    EXPECT_NE(before, 0.0f);
}
