// Our VST 2.4 effect base classes. An effect derives from AudioEffectX and overrides what it
// needs; the record a host sees (AEffect) is owned here and routed to the object by
// host_boundary.cpp, which is also where everything a host sends is checked.
#pragma once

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
    virtual void open() {}
    virtual void close() {}
    virtual void suspend() {}
    virtual void resume() {}
    virtual void setSampleRate(float rate) { sampleRate = rate; }
    virtual void setBlockSize(int32_t size) { blockSize = size; }
    virtual void processReplacing(float** inputs, float** outputs, int32_t frames) = 0;

    virtual void setParameter(int32_t index, float value);
    virtual float getParameter(int32_t index);
    virtual void setParameterAutomated(int32_t index, float value);
    virtual void getParameterLabel(int32_t index, char* text);
    virtual void getParameterDisplay(int32_t index, char* text);
    virtual void getParameterName(int32_t index, char* text);

    virtual void setProgram(int32_t program) { curProgram = program; }
    virtual int32_t getProgram() { return curProgram; }
    virtual void setProgramName(char* name);
    virtual void getProgramName(char* name);

    // --- set by the effect's constructor ------------------------------------------------------
    void setUniqueID(int32_t id) { record.uniqueID = id; }
    void setNumInputs(int32_t inputs) { record.numInputs = inputs; }
    void setNumOutputs(int32_t outputs) { record.numOutputs = outputs; }
    void setInitialDelay(int32_t delay) { record.initialDelay = delay; }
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
    int32_t curProgram = 0;
    AEffect record{};
};

class AudioEffectX : public AudioEffect {
public:
    using AudioEffect::AudioEffect;

    virtual bool getEffectName(char*) { return false; }
    virtual bool getVendorString(char*) { return false; }
    virtual bool getProductString(char*) { return false; }
    virtual int32_t getVendorVersion() { return 0; }
    virtual bool getProgramNameIndexed(int32_t, int32_t, char*) { return false; }
    virtual intptr_t canDo(const char*) { return 0; }

    // Tells the host that the latency or the I/O changed; it reads the record again.
    bool ioChanged();
    bool beginEdit(int32_t index);
    bool endEdit(int32_t index);
};

}  // namespace vst

// Each plug-in defines this once: it builds the effect the host gets for one instance.
vst::AudioEffect* createEffectInstance(vst::HostCallback host);
