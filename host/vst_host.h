// Our host side of the VST 2.4 interface: loads a plug-in .so the way a real host does and
// wraps one effect instance with the calls a host makes. Used by the command-line host, the
// tests and the benchmarks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/vst/aeffect.h"

namespace quelvar {
namespace host {

// A loaded plug-in file. Instances must be closed before the library goes.
class PluginLibrary {
public:
    // Returns null and sets `error` when the file is missing or is not a VST 2.4 plug-in.
    // `path` is a file's path, never a library name: one without a slash is in the current folder.
    static std::unique_ptr<PluginLibrary> open(const std::string& path, std::string& error);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    using EntryPoint = vst::AEffect* (*)(vst::HostCallback);
    EntryPoint entry() const { return entryPoint; }
    const std::string& path() const { return filePath; }

private:
    PluginLibrary(void* handle, EntryPoint entryPoint, std::string path);
    void* handle;
    EntryPoint entryPoint;
    std::string filePath;
};

// What an instance told its host through the callback.
struct HostEvents {
    struct Automation {
        int32_t index;
        float value;
    };
    std::vector<Automation> automations;
    std::vector<int32_t> delayAtIoChanged;  // the reported latency when the host was told
    int beginEdits = 0;
    int endEdits = 0;
    // Automations and edit brackets in the order they came (opcode, index, value).
    struct EditorCall {
        int32_t opcode;
        int32_t index;
        float value;
    };
    std::vector<EditorCall> editorCalls;
};

// The callback our host gives every plug-in: a 2.4 host at 44.1 kHz that records what it is told.
intptr_t hostCallback(vst::AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                      void* ptr, float opt);

class Instance {
public:
    // Creates an effect through the library's entry point; null when the plug-in declines.
    static std::unique_ptr<Instance> create(const PluginLibrary& library);
    // Wraps a record made some other way (an effect built directly in a test).
    explicit Instance(vst::AEffect* record);
    ~Instance();  // closes the effect
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    vst::AEffect* record() const { return effect; }
    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float opt = 0.0f) const;

    std::string effectName() const;
    std::string vendorString() const;
    std::string productString() const;
    int32_t numParams() const { return effect->numParams; }
    int32_t numPrograms() const { return effect->numPrograms; }
    // The plug-in may change it on any of its threads while this one reads it.
    int32_t initialDelay() const {
        return __atomic_load_n(&effect->initialDelay, __ATOMIC_SEQ_CST);
    }
    int32_t uniqueId() const { return effect->uniqueID; }

    std::string parameterName(int32_t index) const;
    std::string parameterLabel(int32_t index) const;
    std::string parameterDisplay(int32_t index) const;
    float getParameter(int32_t index) const;
    void setParameter(int32_t index, float value) const;

    int32_t program() const;
    void setProgram(int32_t program) const;
    std::string programName() const;
    void setProgramName(const std::string& name) const;
    // Every program's name, read by switching programs; the current program is restored.
    std::vector<std::string> programNames() const;

    void setSampleRate(float rate) const;
    void setBlockSize(int32_t size) const;
    void resume() const;
    void suspend() const;
    // The usual start: rate, block size, then resume.
    void start(float rate, int32_t blockSize) const;

    void processReplacing(float** inputs, float** outputs, int32_t frames) const;
    // The old accumulating call: adds the processed block to what `outputs` already hold.
    void processAccumulating(float** inputs, float** outputs, int32_t frames) const;
    // Runs whole stereo signals through the effect in host blocks of `blockSize` samples.
    void processStereo(const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                       int64_t frames, int32_t blockSize) const;

    HostEvents events() const;

    // A host that acts on the window's calls (a begin or end of an edit, an automation) from
    // inside them, as hosts that pump their event loop there do: `hook` runs on the calling
    // thread after each such call is recorded. Set it while no window is open.
    using EditorCallHook = std::function<void(int32_t opcode, int32_t index)>;
    void onEditorCall(EditorCallHook hook) { editorCallHook = std::move(hook); }

private:
    friend intptr_t hostCallback(vst::AEffect*, int32_t, int32_t, intptr_t, void*, float);
    void record(int32_t opcode, int32_t index, float opt);

    vst::AEffect* effect;
    mutable std::mutex eventLock;
    HostEvents hostEvents;
    EditorCallHook editorCallHook;
};

}  // namespace host
}  // namespace quelvar
