// The host-facing half of an effect whose parameters are plain unit values kept in a bank of
// programs: what each parameter is called and shows, where a program keeps it, the sixteen
// programs and their names, and the live values every thread reads. An effect supplies one
// table and its own DSP; the program calls, the name and display texts and the index checks
// are written here once.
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
    // starts as a default Program named "Init"; the live values start as program 0's, so a new
    // instance reports and tells no host anything before it is asked.
    ProgramBankEffect(vst::HostCallback host, const Table& parameters, const char* effectName)
        : InputCopyingEffect(host, kBankPrograms, kParams, effectName), table(parameters) {
        setNumInputs(2);
        setNumOutputs(2);
        canProcessReplacing(true);
        noTail(true);
        for (auto& name : names) StoreProgramName(name, "Init");
        for (int32_t i = 0; i < kParams; ++i) live.set(i, programs[0].*table[i].field);
        // The order the record keeps its fields in, which is the order a program is replayed.
        for (int32_t i = 0; i < kParams; ++i) replayOrder[i] = i;
        const Program& record = programs[0];
        std::sort(replayOrder, replayOrder + kParams, [&](int32_t a, int32_t b) {
            return std::less<const float*>()(&(record.*table[a].field), &(record.*table[b].field));
        });
    }

    // Any host thread, also during a block: stores the value in the current program and the
    // live values, then lets the effect react. Indices outside the table are ignored.
    void setParameter(int32_t index, float value) override {
        if (!valid(index)) return;
        const float previous = live[index];
        programs[curProgram].*table[index].field = value;
        live.set(index, value);
        ParameterChanged(index, previous, value);
    }

    // Any thread.
    float getParameter(int32_t index) override { return valid(index) ? live[index] : 0.0f; }

    // Host thread. The program's values pass through the virtual setParameter, so an editor
    // sees each of them, in the order the program record keeps them (an effect puts first the
    // field whose change must come before the others').
    void setProgram(int32_t program) override {
        if (program < 0 || program >= kBankPrograms) return;
        curProgram = program;
        for (int32_t index : replayOrder)
            setParameter(index, programs[program].*table[index].field);
    }

    // Host thread.
    void setProgramName(char* name) override { StoreProgramName(names[curProgram], name); }
    void getProgramName(char* name) override {
        ShowProgramName(names[curProgram], curProgram, name);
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
        if (valid(index)) table[index].display(live[index], text);
    }

protected:
    // Any host thread, right after setParameter stored a value (an unchanged one too, and each
    // value of a program change). Effects whose reported delay follows a parameter tell the
    // host here; nothing here may touch the stream, which a block may be reading.
    virtual void ParameterChanged(int32_t /*index*/, float /*previous*/, float /*value*/) {}

    float value(int32_t index) const { return live[index]; }
    const LiveValues<kParams>& values() const { return live; }

private:
    static bool valid(int32_t index) { return index >= 0 && index < kParams; }

    const Table& table;
    Program programs[kBankPrograms];
    char names[kBankPrograms][kProgramNameSize];
    LiveValues<kParams> live;
    int32_t replayOrder[kParams];
};

}  // namespace QuelvarEffects
