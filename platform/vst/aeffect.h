// The VST 2.4 binary interface as a Linux host sees it: the effect record, the callback
// signatures and the opcode numbers. Written from the published layout; both our plug-ins and
// our own host include it, so the two always agree on every offset.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vst {

// Declared ahead so that the callback types below can name the record before its definition.
struct AEffect;

using HostCallback = intptr_t (*)(AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                                  void* ptr, float opt);
using DispatcherProc = intptr_t (*)(AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                                    void* ptr, float opt);
using ProcessProc = void (*)(AEffect* effect, float** inputs, float** outputs, int32_t frames);
using ProcessDoubleProc = void (*)(AEffect* effect, double** inputs, double** outputs,
                                   int32_t frames);
using SetParameterProc = void (*)(AEffect* effect, int32_t index, float value);
using GetParameterProc = float (*)(AEffect* effect, int32_t index);

// Every record's magic field must hold this value; AudioEffect's constructor writes it there.
constexpr int32_t kEffectMagic = 0x56737450;  // 'VstP'
constexpr int32_t kVstVersion = 2400;

// Text sizes the interface promises, terminating zero included.
constexpr size_t kMaxProgramNameSize = 24;
constexpr size_t kMaxParameterTextSize = 24;
constexpr size_t kMaxEffectNameSize = 32;
constexpr size_t kMaxVendorStringSize = 64;
constexpr size_t kMaxProductStringSize = 64;

// The field order and widths are the binary contract with hosts, so no field may be added, removed
// or moved; only the bytes in future are spare.
struct AEffect {
    // The four bytes after magic are padding, which puts dispatcher at offset 8.
    int32_t magic;
    DispatcherProc dispatcher;
    ProcessProc process;  // the old accumulating form
    SetParameterProc setParameter;
    GetParameterProc getParameter;
    int32_t numPrograms;
    int32_t numParams;
    int32_t numInputs;
    int32_t numOutputs;
    // Padding follows flags too, up to offset 64 where resvd1 begins.
    int32_t flags;
    intptr_t resvd1;
    intptr_t resvd2;
    int32_t initialDelay;
    int32_t realQualities;
    int32_t offQualities;
    float ioRatio;
    void* object;
    void* user;
    int32_t uniqueID;
    int32_t version;
    ProcessProc processReplacing;
    ProcessDoubleProc processDoubleReplacing;
    // The 56 bytes take the record from offset 136 up to its 192 bytes.
    char future[56];
};

// These asserts take pointers and intptr_t to be 8 bytes wide, so a build with other sizes stops
// here. Worked example: numPrograms = 8 + 4 × 8 = 40, and object = initialDelay 80 + 4 × 4 = 96.
static_assert(offsetof(AEffect, dispatcher) == 8, "AEffect layout");
static_assert(offsetof(AEffect, numPrograms) == 40, "AEffect layout");
static_assert(offsetof(AEffect, flags) == 56, "AEffect layout");
static_assert(offsetof(AEffect, initialDelay) == 80, "AEffect layout");
static_assert(offsetof(AEffect, object) == 96, "AEffect layout");
static_assert(offsetof(AEffect, uniqueID) == 112, "AEffect layout");
static_assert(offsetof(AEffect, processReplacing) == 120, "AEffect layout");
static_assert(sizeof(AEffect) == 192, "AEffect layout");

// These are bits of AEffect::flags and are combined with OR; AudioEffect's setters each set or
// clear one of them.
enum EffectFlags : int32_t {
    kFlagHasEditor = 1 << 0,
    kFlagCanReplace = 1 << 4,
    kFlagProgramChunks = 1 << 5,
    kFlagIsSynth = 1 << 8,
    kFlagNoSoundInStop = 1 << 9,
    kFlagCanDoubleReplace = 1 << 12,
};

// Requests a host sends through the dispatcher.
enum EffectOpcode : int32_t {
    // The numbers are fixed by the interface and have gaps, for instance nothing at 9, so none may
    // be renumbered or filled in.
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    effMainsChanged = 12,
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditIdle = 19,
    effGetChunk = 23,
    effSetChunk = 24,
    effProcessEvents = 25,
    effCanBeAutomated = 26,
    effString2Parameter = 27,
    effGetProgramNameIndexed = 29,
    effGetInputProperties = 33,
    effGetOutputProperties = 34,
    effGetPlugCategory = 35,
    effSetSpeakerArrangement = 42,
    effSetBypass = 44,
    effGetEffectName = 45,
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effVendorSpecific = 50,
    effCanDo = 51,
    effGetTailSize = 52,
    effGetParameterProperties = 56,
    effGetVstVersion = 58,
    effStartProcess = 71,
    effStopProcess = 72,
    effSetProcessPrecision = 77,
};

// Requests a plug-in sends through the host callback.
enum HostOpcode : int32_t {
    // The same rule holds here: the values are fixed and not a sequence.
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterGetTime = 7,
    audioMasterIOChanged = 13,
    audioMasterSizeWindow = 15,
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterGetCurrentProcessLevel = 23,
    audioMasterGetVendorString = 32,
    audioMasterGetProductString = 33,
    audioMasterCanDo = 37,
    audioMasterUpdateDisplay = 42,
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44,
};

constexpr int32_t kPlugCategoryEffect = 1;

// Editor rectangle, in the interface's order.
struct ERect {
    // Fields come top, left, bottom, right, not x and y, and each is 16 bits, so no edge can go
    // past 32767.
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

}  // namespace vst
