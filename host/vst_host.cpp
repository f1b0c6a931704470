/*
 * Loads a VST 2.4 plug-in library and wraps each effect it creates in an Instance that forwards
 * host calls to the effect's dispatcher and process functions. PluginLibrary owns the dlopen
 * handle and the entry point. Instance::create calls that entry point with hostCallback. The
 * Instance then stores itself in the effect's user field, so callbacks reach record. Automation,
 * begin/end edit and IO-changed callbacks are collected under a mutex, and events returns a copy
 * of them. The library must outlive every Instance made from it, since the effect's code lives in
 * it.
 */
#include "host/vst_host.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace quelvar {
namespace host {

std::unique_ptr<PluginLibrary> PluginLibrary::open(const std::string& path, std::string& error) {
    struct stat info {};
    // Missing files are reported before dlopen, whose message would be less plain.
    if (stat(path.c_str(), &info) != 0) {
        error = "no such file: " + path;
        return nullptr;
    }
    // A plug-in argument names a file. Given without a slash, dlopen would take it as a library
    // name and search the loader's folders instead, and could load another library so named.
    const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    // RTLD_LOCAL, as hosts load plug-ins: nothing of one plug-in is visible to another.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = "not a loadable plug-in: " + path + (why ? std::string(" (") + why + ")" : "");
        return nullptr;
    }
    void* symbol = dlsym(handle, "VSTPluginMain");
    // An entry point named main is accepted when VSTPluginMain is absent.
    if (!symbol) symbol = dlsym(handle, "main");
    if (!symbol) {
        // The handle is closed here because no PluginLibrary will own it.
        dlclose(handle);
        error = "not a VST 2.4 plug-in (no VSTPluginMain): " + path;
        return nullptr;
    }
    return std::unique_ptr<PluginLibrary>(
        new PluginLibrary(handle, reinterpret_cast<EntryPoint>(symbol), path));
}

PluginLibrary::PluginLibrary(void* h, EntryPoint e, std::string p)
    : handle(h), entryPoint(e), filePath(std::move(p)) {}

PluginLibrary::~PluginLibrary() { dlclose(handle); }

// Answers the few host queries an effect asks about and records the editor and IO callbacks. Any
// other opcode returns 0.
intptr_t hostCallback(vst::AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                      void* ptr, float opt) {
    (void)value;
    switch (opcode) {
    case vst::audioMasterVersion: return vst::kVstVersion;
    case vst::audioMasterGetSampleRate: return 44100;
    case vst::audioMasterGetVendorString:
        // The destination buffer is the effect's own, and its size is not checked here.
        if (ptr) std::strcpy(static_cast<char*>(ptr), "Quelvar");
        return 1;
    case vst::audioMasterGetProductString:
        if (ptr) std::strcpy(static_cast<char*>(ptr), "quelvar-host");
        return 1;
    case vst::audioMasterAutomate:
    case vst::audioMasterIOChanged:
    case vst::audioMasterBeginEdit:
    case vst::audioMasterEndEdit:
        // The user field is set only after the entry point returns, so callbacks made while the
        // effect is being created go unrecorded.
        if (effect && effect->user) {
            auto* instance = static_cast<Instance*>(effect->user);
            instance->record(opcode, index, opt);
            // IO-changed events are recorded but never passed on to the editor hook.
            if (opcode != vst::audioMasterIOChanged && instance->editorCallHook)
                instance->editorCallHook(opcode, index);
        }
        return 1;
    default: return 0;
    }
}

std::unique_ptr<Instance> Instance::create(const PluginLibrary& library) {
    vst::AEffect* effect = library.entry()(hostCallback);
    // A null record or a wrong magic value means the symbol did not produce a VST effect.
    if (!effect || effect->magic != vst::kEffectMagic) return nullptr;
    return std::unique_ptr<Instance>(new Instance(effect));
}

Instance::Instance(vst::AEffect* record) : effect(record) {
    // This is set before effOpen, so callbacks made during open already reach this Instance.
    effect->user = this;
    dispatch(vst::effOpen);
}

Instance::~Instance() { dispatch(vst::effClose); }

void Instance::record(int32_t opcode, int32_t index, float opt) {
    std::lock_guard<std::mutex> hold(eventLock);
    if (opcode == vst::audioMasterAutomate) hostEvents.automations.push_back({index, opt});
    // The delay is read at the moment of the callback, which captures the latency the effect
    // reports right after it changes.
    if (opcode == vst::audioMasterIOChanged) hostEvents.delayAtIoChanged.push_back(initialDelay());
    if (opcode == vst::audioMasterBeginEdit) ++hostEvents.beginEdits;
    if (opcode == vst::audioMasterEndEdit) ++hostEvents.endEdits;
    // Every opcode except IO-changed is also kept in call order, next to its dedicated counter.
    if (opcode != vst::audioMasterIOChanged) hostEvents.editorCalls.push_back({opcode, index, opt});
}

HostEvents Instance::events() const {
    std::lock_guard<std::mutex> hold(eventLock);
    // A copy is returned under the lock, so the caller's snapshot does not change with later
    // callbacks.
    return hostEvents;
}

intptr_t Instance::dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                            float opt) const {
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

namespace {

// Hosts give generous text buffers; ours are larger than any the interface allows.
template <class Call>
std::string text(Call call) {
    char buffer[256] = {};
    call(buffer);
    // Forces a terminator even if the effect filled all 256 bytes without one.
    buffer[sizeof buffer - 1] = 0;
    return buffer;
}

}  // namespace

std::string Instance::effectName() const {
    return text([&](char* b) { dispatch(vst::effGetEffectName, 0, 0, b); });
}
std::string Instance::vendorString() const {
    return text([&](char* b) { dispatch(vst::effGetVendorString, 0, 0, b); });
}
std::string Instance::productString() const {
    return text([&](char* b) { dispatch(vst::effGetProductString, 0, 0, b); });
}
std::string Instance::parameterName(int32_t index) const {
    return text([&](char* b) { dispatch(vst::effGetParamName, index, 0, b); });
}
std::string Instance::parameterLabel(int32_t index) const {
    return text([&](char* b) { dispatch(vst::effGetParamLabel, index, 0, b); });
}
std::string Instance::parameterDisplay(int32_t index) const {
    return text([&](char* b) { dispatch(vst::effGetParamDisplay, index, 0, b); });
}
std::string Instance::programName() const {
    return text([&](char* b) { dispatch(vst::effGetProgramName, 0, 0, b); });
}

float Instance::getParameter(int32_t index) const { return effect->getParameter(effect, index); }
void Instance::setParameter(int32_t index, float value) const {
    effect->setParameter(effect, index, value);
}

int32_t Instance::program() const { return static_cast<int32_t>(dispatch(vst::effGetProgram)); }
void Instance::setProgram(int32_t program) const { dispatch(vst::effSetProgram, 0, program); }
void Instance::setProgramName(const std::string& name) const {
    // Adds a null terminator so the effect gets a C string.
    std::vector<char> copy(name.begin(), name.end());
    copy.push_back(0);
    dispatch(vst::effSetProgramName, 0, 0, copy.data());
}

// Lists names by switching to each program in turn and then restoring the current one, so the
// effect's program changes while this runs.
std::vector<std::string> Instance::programNames() const {
    const int32_t current = program();
    std::vector<std::string> names;
    for (int32_t p = 0; p < numPrograms(); ++p) {
        setProgram(p);
        names.push_back(programName());
    }
    setProgram(current);
    return names;
}

void Instance::setSampleRate(float rate) const {
    dispatch(vst::effSetSampleRate, 0, 0, nullptr, rate);
}
void Instance::setBlockSize(int32_t size) const { dispatch(vst::effSetBlockSize, 0, size); }
void Instance::resume() const { dispatch(vst::effMainsChanged, 0, 1); }
void Instance::suspend() const { dispatch(vst::effMainsChanged, 0, 0); }

// Rate and block size are set before resume, the order hosts use while the effect is suspended.
void Instance::start(float rate, int32_t blockSize) const {
    setSampleRate(rate);
    setBlockSize(blockSize);
    resume();
}

void Instance::processReplacing(float** inputs, float** outputs, int32_t frames) const {
    effect->processReplacing(effect, inputs, outputs, frames);
}

// The effect's process call adds into outputs, so they must hold meaningful data first.
void Instance::processAccumulating(float** inputs, float** outputs, int32_t frames) const {
    effect->process(effect, inputs, outputs, frames);
}

void Instance::processStereo(const float* inLeft, const float* inRight, float* outLeft,
                             float* outRight, int64_t frames, int32_t blockSize) const {
    // Splits the buffer into host-sized blocks. For example, 1000 frames at a block size of 512
    // become calls of 512 and 488.
    for (int64_t done = 0; done < frames;) {
        const int32_t length = static_cast<int32_t>(std::min<int64_t>(blockSize, frames - done));
        // The interface takes non-const input pointers, and the input arrays are passed without
        // being copied.
        float* in[2] = {const_cast<float*>(inLeft + done), const_cast<float*>(inRight + done)};
        float* out[2] = {outLeft + done, outRight + done};
        processReplacing(in, out, length);
        done += length;
    }
}

}  // namespace host
}  // namespace quelvar
