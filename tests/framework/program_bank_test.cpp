// The shared program bank: each program keeps its own values, a program is replayed in the
// order its record keeps the fields (not in index order), the effect hears each change with
// the value it replaces, indices and programs outside the bank change nothing, and a delay that
// follows a parameter follows the value that stands when two threads set it at once.
#include "framework/program_bank.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using QuelvarEffects::ParameterInfo;
using QuelvarEffects::ProgramBankEffect;

// The record keeps parameter 1 before parameter 0.
struct Record {
    float second = 0.25f;
    float first = 0.5f;
};

void Percent(float v, char* text) { std::snprintf(text, 24, "%d", static_cast<int>(v * 100.0f)); }

const ParameterInfo<Record> kTable[2] = {
    {"First", "%", &Record::first, Percent},
    {"Second", "", &Record::second, Percent},
};

struct Change {
    int32_t index;
    float previous, value;
    bool operator==(const Change& o) const {
        return index == o.index && previous == o.previous && value == o.value;
    }
};

class Effect : public ProgramBankEffect<Record, 2> {
public:
    Effect() : ProgramBankEffect(nullptr, kTable, "Test") {}
    void process(float**, float**, int32_t) override {}
    std::vector<Change> changes;

    // Runs once, inside the next delay report, between reading the value and storing its delay.
    std::function<void()> duringDelayReport;
    int32_t delay() { return getAeffect()->initialDelay; }

protected:
    void RestartStream() override {}
    void ParameterChanged(int32_t index, float previous, float value) override {
        changes.push_back({index, previous, value});
        if (index == 0)
            ReportDelayOf(0, [this](float v) {
                if (duringDelayReport) std::exchange(duringDelayReport, nullptr)();
                return static_cast<int32_t>(v * 100.0f + 0.5f);
            });
    }
};

std::string Text(void (vst::AudioEffect::*get)(int32_t, char*), Effect& effect, int32_t index) {
    char text[64] = "untouched";
    (effect.*get)(index, text);
    return text;
}

TEST(ProgramBank, ProgramsKeepTheirValuesAndReplayInRecordOrder) {
    Effect effect;
    EXPECT_EQ(effect.getParameter(0), 0.5f);  // live values start as program 0's
    EXPECT_EQ(effect.getParameter(1), 0.25f);
    effect.setParameter(0, 0.75f);
    effect.setProgram(3);
    EXPECT_EQ(effect.getParameter(0), 0.5f);
    effect.changes.clear();
    effect.setProgram(0);
    EXPECT_EQ(effect.getParameter(0), 0.75f);
    const std::vector<Change> replay = {{1, 0.25f, 0.25f}, {0, 0.5f, 0.75f}};
    EXPECT_EQ(effect.changes, replay);
    EXPECT_EQ(Text(&vst::AudioEffect::getParameterDisplay, effect, 0), "75");
}

TEST(ProgramBank, OutsideTheBankNothingChanges) {
    Effect effect;
    effect.setProgram(2);
    effect.setParameter(1, 0.5f);
    for (int32_t bad : {-1, 16, 1 << 30}) {
        effect.setProgram(bad);
        effect.setParameter(bad, 1.0f);
        EXPECT_EQ(effect.getProgram(), 2);
        EXPECT_EQ(effect.getParameter(bad), 0.0f);
        EXPECT_EQ(Text(&vst::AudioEffect::getParameterName, effect, bad), "");
        EXPECT_EQ(Text(&vst::AudioEffect::getParameterLabel, effect, bad), "");
        EXPECT_EQ(Text(&vst::AudioEffect::getParameterDisplay, effect, bad), "");
    }
    EXPECT_EQ(effect.getParameter(1), 0.5f);
    EXPECT_EQ(effect.changes.size(), 3u);  // program 2's replay and the one change
}

// A name given to the effect itself, not through a host's call, is cut where the stored name
// is: after the last whole character that fits, with one-byte (Latin-1) letters kept as bytes.
TEST(ProgramBank, StoredNamesAreCutWhereACharacterEnds) {
    Effect effect;
    std::string umlauts;  // Ä in UTF-8, 24 bytes
    for (int i = 0; i < 12; ++i) umlauts += "\xC3\x84";
    const std::pair<std::string, std::string> cases[] = {
        {umlauts, umlauts.substr(0, 22)}, {std::string(30, '\xC4'), std::string(23, '\xC4')}};
    for (const auto& [name, kept] : cases) {
        std::vector<char> given(name.begin(), name.end());
        given.push_back(0);
        effect.setProgramName(given.data());
        char text[64] = {};
        effect.getProgramName(text);
        EXPECT_EQ(std::string(text), kept);
    }
}

// Another thread sets the value between this thread's reading it and storing its delay: this
// thread's store comes last, yet the delay left is that of the other thread's value.
TEST(ProgramBank, DelayFollowsTheValueThatStandsAcrossThreads) {
    Effect effect;
    effect.duringDelayReport = [&effect] {
        std::thread([&effect] { effect.setParameter(0, 0.9f); }).join();
    };
    effect.setParameter(0, 0.2f);
    EXPECT_EQ(effect.getParameter(0), 0.9f);
    EXPECT_EQ(effect.delay(), 90);
}

}  // namespace
