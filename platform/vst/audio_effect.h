// Our VST 2.4 effect base classes. An effect derives from AudioEffectX and overrides what it
// needs; the record a host sees (AEffect) is owned here and routed to the object by
// host_boundary.cpp, which is also where everything a host sends is checked.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/vst/aeffect.h"

namespace vst {

class AEffEditor;

class AudioEffect {
public:
    AudioEffect(HostCallback host, int32_t numPrograms, int32_t numParams);
    virtual ~AudioEffect();  // deletes the editor

    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    AEffect* getAeffect() { return &record; }
    AEffEditor* getEditor() const { return editor; }
    void setEditor(AEffEditor* newEditor);

    // --- called by the host (through the boundary), overridden by effects -------------------
    // Host's loading thread (effOpen), once after the entry point made the effect.
    virtual void open() {}
    // Host's loading or UI thread (effClose), just before the effect is deleted.
    virtual void close() {}
    // A host thread (effMainsChanged off), while no block is running.
    virtual void suspend() {}
    // A host thread (effMainsChanged on), before blocks start again.
    virtual void resume() {}
    // A host thread, normally while suspended: a finite positive rate.
    virtual void setSampleRate(float rate) { sampleRate = rate; }
    // A host thread, normally while suspended: the largest block the host will send (>= 1).
    virtual void setBlockSize(int32_t size) { blockSize = size; }
    // Audio thread, once per block: every channel buffer present, frames > 0, maybe in place.
    virtual void processReplacing(float** inputs, float** outputs, int32_t frames) = 0;

    // Any thread (automation, program changes, the editor), also during a block.
    virtual void setParameter(int32_t index, float value);
    // Any thread: the stored value, 0 to 1.
    virtual float getParameter(int32_t index);
    // The editor, on the UI thread: setParameter, then the host's audioMasterAutomate.
    virtual void setParameterAutomated(int32_t index, float value);
    // Any host thread, the three texts of a valid index into a scratch of 256 bytes.
    virtual void getParameterLabel(int32_t index, char* text);
    virtual void getParameterDisplay(int32_t index, char* text);
    virtual void getParameterName(int32_t index, char* text);

    // Any host thread, a valid program number, also during a block.
    virtual void setProgram(int32_t program) { curProgram = program; }
    // Any host thread.
    virtual int32_t getProgram() { return curProgram; }
    // Any host thread: the current program's name, cut to 23 characters and its zero.
    virtual void setProgramName(char* name);
    // Any host thread, into a scratch of 256 bytes.
    virtual void getProgramName(char* name);

    // --- set by the effect's constructor ------------------------------------------------------
    void setUniqueID(int32_t id) { record.uniqueID = id; }
    void setNumInputs(int32_t inputs) { record.numInputs = inputs; }
    void setNumOutputs(int32_t outputs) { record.numOutputs = outputs; }
    // Any thread, also while another stores it or a host reads it: one atomic store.
    void setInitialDelay(int32_t delay) {
        __atomic_store_n(&record.initialDelay, delay, __ATOMIC_SEQ_CST);
    }
    void canProcessReplacing(bool state = true);
    void noTail(bool state = true);

    // --- requests to the host -----------------------------------------------------------------
    intptr_t callHost(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float opt = 0.0f);
    int32_t getMasterVersion();

    float getSampleRate() const { return sampleRate; }
    int32_t getBlockSize() const { return blockSize; }
    int32_t getNumParams() const { return record.numParams; }
    int32_t getNumPrograms() const { return record.numPrograms; }

    // Decibel text of a linear gain, "-oo" for silence, cut to maxSize bytes with its zero.
    static void dB2string(float gain, char* text, int32_t maxSize);

protected:
    HostCallback hostCallback;
    AEffEditor* editor = nullptr;
    float sampleRate = 44100.0f;
    int32_t blockSize = 1024;
    std::atomic<int32_t> curProgram{0};  // read and changed by any thread
    AEffect record{};
};

class AudioEffectX : public AudioEffect {
public:
    using AudioEffect::AudioEffect;

    // Any host thread, the identity texts into a scratch of 256 bytes; true when written.
    virtual bool getEffectName(char*) { return false; }
    virtual bool getVendorString(char*) { return false; }
    virtual bool getProductString(char*) { return false; }
    // Any host thread.
    virtual int32_t getVendorVersion() { return 0; }
    // Any host thread, a valid program number, into a scratch of 256 bytes.
    virtual bool getProgramNameIndexed(int32_t, int32_t, char*) { return false; }
    // Any host thread: 1 yes, -1 no, 0 unknown.
    virtual intptr_t canDo(const char*) { return 0; }

    // Tells the host that the latency or the I/O changed; it reads the record again.
    bool ioChanged();
    bool beginEdit(int32_t index);
    bool endEdit(int32_t index);
};

}  // namespace vst

// Each plug-in defines this once: it builds the effect the host gets for one instance.
vst::AudioEffect* createEffectInstance(vst::HostCallback host);
