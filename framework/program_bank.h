// The host-facing half of an effect whose parameters are plain unit values kept in a bank of
// programs: what each parameter is called and shows, where a program keeps it, the sixteen
// programs and their names, and the values every thread reads. An effect supplies one table and
// its own DSP; the program calls, the name and display texts and the index checks are written
// here once.
//
// Threads. Every program keeps its values in one place, and the current program's values are
// that program's, not a copy: a value is stored into the program that is current at that moment
// in one atomic step, so a value set while a program change happens lands whole in the program
// left or in the program taken, and what the host reads is always the current program's.
// Nothing here locks or waits, so the audio thread, host threads and the window's UI thread may
// all set and read values and change programs at once. Names are read and renamed whole on any
// host thread (ProgramName); no block reads them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>

#include "framework/input_copying_effect.h"
#include "framework/parameter_table.h"
#include "framework/program_name.h"

namespace QuelvarEffects {

constexpr int32_t kBankPrograms = 16;

template <class Program, int32_t kParams>
class ProgramBankEffect : public InputCopyingEffect {
public:
    using Table = ParameterInfo<Program>[kParams];

    // A stereo effect that processes in place of its output and has no tail. Every program
    // starts as a default Program named "Init"; program 0 is current, so a new instance
    // reports and tells no host anything before it is asked.
    ProgramBankEffect(vst::HostCallback host, const Table& parameters, const char* effectName)
        : InputCopyingEffect(host, kBankPrograms, kParams, effectName), table(parameters) {
        setNumInputs(2);
        setNumOutputs(2);
        canProcessReplacing(true);
        noTail(true);
        const Program record;
        for (auto& name : names) name.Store("Init");
        for (auto& program : programs)
            for (int32_t i = 0; i < kParams; ++i) program.set(i, record.*table[i].field);
        // The order the record keeps its fields in, which is the order a program is replayed.
        for (int32_t i = 0; i < kParams; ++i) replayOrder[i] = i;
        std::sort(replayOrder, replayOrder + kParams, [&](int32_t a, int32_t b) {
            return std::less<const float*>()(&(record.*table[a].field), &(record.*table[b].field));
        });
    }

    // Any thread, also during a block: stores the value in the current program, then lets the
    // effect react. Indices outside the table are ignored.
    void setParameter(int32_t index, float value) override {
        if (!valid(index)) return;
        if (const ReplayStep* step = replayStep();
            step && step->bank == this && step->index == index) {
            // The program being replayed already holds its value; storing it again could only
            // overwrite a value another thread set since.
            ParameterChanged(index, programs[step->from][index], value);
            return;
        }
        const float previous = programs[curProgram.load()].exchange(index, value);
        ParameterChanged(index, previous, value);
    }

    // Any thread.
    float getParameter(int32_t index) override { return valid(index) ? value(index) : 0.0f; }

    // Any thread. The program is current at once; its values then pass through the virtual
    // setParameter, so an editor sees each of them, in the order the program record keeps them
    // (an effect puts first the field whose change must come before the others').
    void setProgram(int32_t program) override {
        if (program < 0 || program >= kBankPrograms) return;
        const int32_t from = curProgram.exchange(program);
        for (int32_t index : replayOrder) {
            ReplayStep step{this, index, from, replayStep()};
            replayStep() = &step;
            setParameter(index, programs[program][index]);
            replayStep() = step.outer;
        }
    }

    // Any host thread, also while another renames: the current program's name.
    void setProgramName(char* name) override { names[curProgram.load()].Store(name); }
    void getProgramName(char* name) override {
        const int32_t program = curProgram.load();
        ShowProgramName(names[program], program, name);
    }

    // Host threads; an index outside the table gives an empty text.
    void getParameterName(int32_t index, char* text) override {
        std::strcpy(text, valid(index) ? table[index].name : "");
    }
    void getParameterLabel(int32_t index, char* text) override {
        std::strcpy(text, valid(index) ? table[index].label : "");
    }
    void getParameterDisplay(int32_t index, char* text) override {
        *text = 0;
        if (valid(index)) table[index].display(value(index), text);
    }

protected:
    // Any thread, right after setParameter stored a value (an unchanged one too, and each value
    // of a program change, with the value the program left held). Effects whose reported delay
    // follows a parameter tell the host here; nothing here may touch the stream, which a block
    // may be reading. Two threads may be here at once.
    virtual void ParameterChanged(int32_t /*index*/, float /*previous*/, float /*value*/) {}

    // Any thread: the reported delay follows parameter `index`, then the host is told. A value
    // another thread stores meanwhile is followed too, so whichever thread stores the delay
    // last, the host is left with the delay of the value that stands.
    template <class DelayOf>
    void ReportDelayOf(int32_t index, DelayOf delayOf) {
        float shown;
        do {
            shown = value(index);
            setInitialDelay(delayOf(shown));
        } while (!SameValue(value(index), shown));
        ioChanged();
    }

    // Any thread: the current program's value.
    float value(int32_t index) const { return programs[curProgram.load()][index]; }
    // Audio thread, for a block: the values of the program current when it asked.
    const LiveValues<kParams>& values() const { return programs[curProgram.load()]; }

private:
    // The value of `index` that setProgram is passing through setParameter on this thread.
    struct ReplayStep {
        const ProgramBankEffect* bank;
        int32_t index;
        int32_t from;  // the program current before
        ReplayStep* outer;
    };
    static ReplayStep*& replayStep() {
        static thread_local ReplayStep* step = nullptr;
        return step;
    }

    static bool valid(int32_t index) { return index >= 0 && index < kParams; }
    // Equal, or both not a number: a stored NaN (only an effect used without its editor class
    // can hold one) must not keep the delay loop going.
    static bool SameValue(float a, float b) { return a == b || (a != a && b != b); }

    const Table& table;
    LiveValues<kParams> programs[kBankPrograms];
    ProgramName names[kBankPrograms];
    int32_t replayOrder[kParams];
};

}  // namespace QuelvarEffects
